// The few file and process services of the store that differ between operating systems.
#pragma once

#include "store/ByteStreams.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace nudgeon {

// A new file written beside its target that takes the target's place only once it is complete
// and on the disk, so a failed or interrupted save leaves the old file as it was.
class ReplacingFile : public ByteSink {
public:
    // Throws EFCreateError with the path of the file to be replaced and the system's cause
    // when the new file cannot be created, or when something other than a regular file (a
    // folder, a pipe) stands at the target. The new file has the permissions of modeFrom (by
    // default the target itself, when it exists) from the moment it is created.
    explicit ReplacingFile(std::filesystem::path target, std::filesystem::path modeFrom = {});
    // Without Commit() the new file is removed and the target stays untouched.
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Throws EWriteError, with the system's cause, when a byte cannot be written (a full
    // disk, for one).
    void Write(const std::uint8_t* data, std::size_t size) override;
    // Puts the file on the disk and in the target's place, with the target's permissions.
    // Throws EWriteError; the target is then unchanged.
    void Commit();

private:
    void CloseHandle();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::intptr_t handle_ = -1;
    bool committed_ = false;
};

// The system's description of the last error of a file operation ("No space left on device").
std::string LastSystemError();

// What stands at a path that a reader is about to open.
struct FileStanding {
    bool Missing = false;
    // Why what is there cannot be read as a file: the system's cause, or "not a regular file"
    // for a folder or a pipe (which would keep a reader waiting for ever). Empty for a regular
    // file and for a missing one.
    std::string Problem;
};

inline FileStanding StandingOf(const std::filesystem::path& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return {true, {}};
    if (error)
        return {false, error.message()};
    if (status.type() != std::filesystem::file_type::regular)
        return {false, "not a regular file"};
    return {};
}

// The running program's file; empty when the system cannot tell.
std::filesystem::path ExecutablePath();
// Whether files can be created in the directory.
bool IsWritableDirectory(const std::filesystem::path& directory);
// The directory the program keeps its files in for this user when its own directory cannot
// be written (not created here).
std::filesystem::path PerUserDataDirectory();
// Creates the directory, and the ones above it that are missing, when it is not there; the
// directory itself only its owner may enter (0700), since it holds the user's reminders. An
// existing directory keeps its permissions. Failures are left to the first save to report.
void CreatePrivateDirectory(const std::filesystem::path& directory);

// The program's text (UTF-8) of a text's bytes in the data or settings file, and the bytes a
// text is written there as. The files hold texts in the system's code page: UTF-8 here, with
// Windows-1252 read from files made on Windows; the ANSI code page on Windows.
std::string SystemTextToUtf8(std::string_view bytes);
std::string Utf8ToSystemText(std::string_view text);

} // namespace nudgeon
