// Windows implementation of PlatformFiles.h.
#include "store/PathText.h"
#include "store/PlatformFiles.h"
#include "store/StoreErrors.h"
#include "store/WindowsCodePage.h"

#include <string>
#include <system_error>
#include <utility>
#include <windows.h>
// The shell's headers build on windows.h.
#include <knownfolders.h>
#include <shlobj.h>

namespace nudgeon {

namespace {

// When a temporary name is already taken, the next numbered name is tried; after this many
// attempts the last system error is reported.
constexpr int MaxNameAttempts = 100;
// A virus scanner or an indexer may hold a freshly written file for a moment.
constexpr int MaxReplaceAttempts = 10;
// Ten attempts with a 50 ms wait between each let a replace wait about 0.45 s in all before it is
// reported.
constexpr DWORD ReplaceRetryMilliseconds = 50;
constexpr wchar_t ProgramFolderName[] = L"Nudgeon";

HANDLE Handle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

std::wstring EnvironmentVariable(const wchar_t* name)
{
    // The first call returns the size needed, including the terminating zero, or 0 when the
    // variable is missing. The second call returns the length without the zero.
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    // Trimming to that length drops the terminator. A length not below the buffer size means the
    // variable changed between the calls, and the result is then empty.
    value.resize(length < size ? length : 0);
    return value;
}

std::filesystem::path RoamingAppData()
{
    // APPDATA comes first and the known-folder lookup is the fallback. The shell's string is freed
    // whether or not the lookup succeeded.
    if (std::wstring appData = EnvironmentVariable(L"APPDATA"); !appData.empty())
        return appData;
    PWSTR folder = nullptr;
    std::filesystem::path path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)))
        path = folder;
    CoTaskMemFree(folder);
    return path;
}

bool MayClearSoon(DWORD error)
{
    // These errors can come from another process holding the file for a moment; ReplaceWith
    // retries only on them.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

// What the user may have set on the file that a new file would not have.
DWORD KeptAttributes(const std::filesystem::path& file)
{
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    // Only these three attributes are carried over to the new file.
    return attributes &
           (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
}

bool ReplaceWith(const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    // Attempts count from 1, so exactly MaxReplaceAttempts moves are tried. MOVEFILE_WRITE_THROUGH
    // makes each move return only once it is on the disk.
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(temporary.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        if (attempt == MaxReplaceAttempts || !MayClearSoon(GetLastError()))
            return false;
        Sleep(ReplaceRetryMilliseconds);
    }
}

} // namespace

ReplacingFile::ReplacingFile(std::filesystem::path target, std::filesystem::path)
    : target_(std::move(target))
{
    // The path is captured before any link is resolved, so error messages name the path the caller
    // gave.
    const std::string shownPath = PathToUtf8(target_);
    // A link stays a link: the file it names is replaced.
    std::error_code error;
    if (std::filesystem::is_symlink(target_, error)) {
        if (auto resolved = std::filesystem::canonical(target_, error); !error)
            target_ = std::move(resolved);
    }
    // Errors from these checks count as false, so a path that cannot be examined goes on to
    // creation.
    if (std::filesystem::exists(target_, error) &&
        !std::filesystem::is_regular_file(target_, error))
        throw EFCreateError(shownPath, "not a regular file");
    const std::wstring stem =
        target_.filename().wstring() + L".new-" + std::to_wstring(GetCurrentProcessId());
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        temporary_ = target_;
        temporary_.replace_filename(stem + L"-" + std::to_wstring(attempt));
        const HANDLE file = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(file);
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    throw EFCreateError(shownPath, LastSystemError());
}

ReplacingFile::~ReplacingFile()
{
    if (committed_)
        return;
    CloseHandle();
    DeleteFileW(temporary_.c_str());
}

void ReplacingFile::Write(const std::uint8_t* data, std::size_t size)
{
    // WriteFile takes its count as a DWORD, so large buffers go out in chunks of at most 1 GiB.
    constexpr std::size_t MaxChunk = 1 << 30;
    while (size > 0) {
        const auto chunk = static_cast<DWORD>(size < MaxChunk ? size : MaxChunk);
        DWORD written = 0;
        if (!WriteFile(Handle(handle_), data, chunk, &written, nullptr))
            throw EWriteError(LastSystemError());
        // A successful write of zero bytes would otherwise loop for ever.
        if (written == 0)
            throw EWriteError();
        data += written;
        size -= written;
    }
}

void ReplacingFile::Commit()
{
    if (!FlushFileBuffers(Handle(handle_)))
        throw EWriteError(LastSystemError());
    // handle_ is cleared before closing. If the close or the move then fails, the destructor does
    // not close it again but still deletes the temporary file.
    const HANDLE file = Handle(handle_);
    handle_ = -1;
    if (!::CloseHandle(file))
        throw EWriteError(LastSystemError());
    // The new file was created with FILE_ATTRIBUTE_NORMAL, so the user's hidden, system and
    // not-indexed flags are copied onto it before it takes the target's place.
    if (const DWORD kept = KeptAttributes(target_); kept != 0)
        SetFileAttributesW(temporary_.c_str(), kept);
    if (!ReplaceWith(temporary_, target_))
        throw EWriteError(LastSystemError());
    committed_ = true;
}

std::string LastSystemError()
{
    // Reads GetLastError, so it must be called before any other system call can overwrite that
    // value.
    return std::system_category().message(static_cast<int>(GetLastError()));
}

void ReplacingFile::CloseHandle()
{
    if (handle_ != -1)
        ::CloseHandle(Handle(handle_));
    handle_ = -1;
}

std::filesystem::path ExecutablePath()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        // A full buffer means the path may have been cut short.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool IsWritableDirectory(const std::filesystem::path& directory)
{
    // Access rights on Windows are lists that only the attempt itself reads correctly.
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        // The probe is hidden and temporary and is deleted at once. A taken name moves on to the
        // next one, while any other failure means the folder cannot be written.
        const std::filesystem::path probe =
            directory / (L".nudgeon-probe-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                         std::to_wstring(attempt));
        const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
            DeleteFileW(probe.c_str());
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

std::filesystem::path PerUserDataDirectory()
{
    const std::filesystem::path appData = RoamingAppData();
    // An empty result means no per-user folder is known.
    return appData.empty() ? appData : appData / ProgramFolderName;
}

void CreatePrivateDirectory(const std::filesystem::path& directory)
{
    // The user's own profile folder already keeps others out.
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
}

std::string SystemTextToUtf8(std::string_view bytes)
{
    return FileTextToUtf8(bytes, ActiveCodePage());
}

std::string Utf8ToSystemText(std::string_view text)
{
    return Utf8ToFileText(text, ActiveCodePage());
}

} // namespace nudgeon
