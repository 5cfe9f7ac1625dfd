// The Windows side of the store's file services, run under Windows or Wine.
#include "StoreTestSupport.h"
#include "store/DataFile.h"
#include "store/PathText.h"
#include "store/PlatformFiles.h"
#include "store/ProgramDir.h"
#include "store/Settings.h"
#include "store/StoreErrors.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace nudgeon {
namespace {

using test::Hex;
using test::ReadFileBytes;
using test::ToHex;
using test::WriteFileBytes;

// Greek and Japanese: no single ANSI code page holds both, so a narrow path could not name it.
constexpr const char* ForeignName = "Nudgeon Ω 日本";

// Sorted UTF-8 names let a test compare a whole folder, including any leftover temporary file,
// against one vector.
std::vector<std::string> EntriesOf(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(PathToUtf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// Each test starts with an empty folder and empty reminder lists. Saving the empty lists gives the
// shortest data file.
class WindowsFilesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path file = dir / "Nudgeon.dat";
    ReminderList oneTime;
    ReminderList repeating;
    // This receives the date that LoadFromDisk reports; these tests never check it.
    TDateTime lastDate = 0;
};

TEST_F(WindowsFilesTest, UnicodePathsGoThroughUtf8BothWays)
{
    const std::filesystem::path path = PathFromUtf8(ForeignName);
    EXPECT_EQ(path.wstring(), L"Nudgeon \u03A9 \u65E5\u672C");
    EXPECT_EQ(PathToUtf8(path), ForeignName);
}

// One reminder is saved and loaded, and the settings are written and read, all in a folder with a
// non-ASCII name. The folder must then hold exactly the two expected files.
TEST_F(WindowsFilesTest, TheDataAndSettingsFilesLiveInAFolderWithAnyName)
{
    const std::filesystem::path folder = dir.Path() / PathFromUtf8(ForeignName);
    std::filesystem::create_directory(folder);
    const auto data = DataFileIn(folder);
    // The .5 fraction of the day number puts the time at noon.
    oneTime.push_back(TReminder::CreateOneTime(rkOneTime, 36540.5, "Dentist", "", etShowOnly));
    SaveToDisk(data, oneTime, repeating);
    // The list already holds the saved reminder, and the test expects one entry after loading, so
    // the load must replace the list rather than add to it.
    LoadFromDisk(data, oneTime, repeating, lastDate);
    ASSERT_EQ(oneTime.size(), 1u);
    EXPECT_EQ(oneTime[0]->Description, "Dentist");

    const auto settings = SettingsFileIn(folder);
    UseTray = true;
    WriteSettings(settings);
    UseTray = false;
    ReadSettings(settings);
    EXPECT_TRUE(UseTray);
    // Reset so that later tests in this process see the default.
    UseTray = false;
    // The sorted names also show that no temporary file was left beside the two.
    EXPECT_EQ(EntriesOf(folder), (std::vector<std::string>{"Nudgeon.INI", "Nudgeon.dat"}));

    // The message names the path in the program's own UTF-8.
    const auto missing = folder / "missing" / "Nudgeon.dat";
    try {
        SaveToDisk(missing, oneTime, repeating);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file " + PathToUtf8(missing) + ": " + test::MissingFolderCause());
        // The foreign name must appear as its UTF-8 bytes, not as a lossy narrow conversion.
        EXPECT_NE(std::string(error.what()).find(ForeignName), std::string::npos);
    }
}

// Line ends and the end-of-file mark (1A) are data like any other byte.
TEST_F(WindowsFilesTest, FilesAreReadAndWrittenByteForByte)
{
    // A CR LF, a bare LF and the 1A mark inside the text would be changed or cut short by any
    // text-mode translation.
    const std::string description = "line one\r\nline two\nthree\x1A"
                                    "four";
    oneTime.push_back(TReminder::CreateOneTime(rkOneTime, 36540.5, description, "", etShowOnly));
    SaveToDisk(file, oneTime, repeating);
    const std::string bytes = ReadFileBytes(file);
    // The expected record is the byte 06, a one-byte length, then the text as it is. The
    // description is 29 bytes, so its length fits in one byte.
    const std::string record = Hex("06") + static_cast<char>(description.size()) + description;
    EXPECT_NE(bytes.find(record), std::string::npos) << ToHex(bytes);
    // A doubled CR would show that LF was widened to CR LF on write.
    EXPECT_EQ(bytes.find("\r\r"), std::string::npos);

    LoadFromDisk(file, oneTime, repeating, lastDate);
    ASSERT_EQ(oneTime.size(), 1u);
    EXPECT_EQ(oneTime[0]->Description, description);

    const auto settings = dir / "Nudgeon.INI";
    // The 1A mark inside the wave path must not end the read, or the Tray key after it would be
    // lost.
    WriteFileBytes(settings, "[Sounds]\nWaveFile=a\x1A"
                             "b.wav\n[Tray]\nUse=1\n");
    ReadSettings(settings);
    EXPECT_EQ(DefaultWaveFile, "a\x1A"
                               "b.wav");
    EXPECT_TRUE(UseTray);
    UseTray = false;
    WriteSettings(settings);
    // The rewritten settings must use LF line ends, with no CR anywhere.
    EXPECT_EQ(ReadFileBytes(settings).find('\r'), std::string::npos);
    // Cleared so the odd path does not carry into other tests.
    DefaultWaveFile.clear();
}

TEST_F(WindowsFilesTest, ASaveReplacesAnExistingFileAndKeepsItHidden)
{
    WriteFileBytes(file, "old contents");
    // The hidden attribute is set first, so the save must carry it over to the replaced file.
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    SaveToDisk(file, oneTime, repeating);
    // The bytes are compared as hex so that a failure shows which bytes differ; they are the save
    // of two empty lists.
    EXPECT_EQ(ToHex(ReadFileBytes(file)),
              ToHex(Hex("01 03 9A 02 05 00 00 00 00 00 00 00 80 00 40 00 01 00 01 00")));
    EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    // The replace leaves no temporary file behind.
    EXPECT_EQ(EntriesOf(dir.Path()), std::vector<std::string>{"Nudgeon.dat"});
}

TEST_F(WindowsFilesTest, AFileHeldOpenByAnotherProgramIsLeftAsItWas)
{
    WriteFileBytes(file, "old contents");
    // Opened without delete sharing, so it cannot be replaced while open.
    const HANDLE holder = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // The save must fail with EWriteError instead of deleting or truncating the held file.
    EXPECT_THROW(SaveToDisk(file, oneTime, repeating), EWriteError);
    CloseHandle(holder);
    // The old bytes and the single name show that the failed save changed nothing and left no
    // partial file.
    EXPECT_EQ(ReadFileBytes(file), "old contents");
    EXPECT_EQ(EntriesOf(dir.Path()), std::vector<std::string>{"Nudgeon.dat"});

    // Once the handle is closed, the same save succeeds.
    SaveToDisk(file, oneTime, repeating);
    EXPECT_NE(ReadFileBytes(file), "old contents");
}

// The folder must still be empty after a successful check, so whatever the check creates must also
// be removed.
TEST_F(WindowsFilesTest, OnlyADirectoryThatTakesANewFileIsWritable)
{
    EXPECT_TRUE(IsWritableDirectory(dir.Path()));
    EXPECT_TRUE(EntriesOf(dir.Path()).empty());
    EXPECT_FALSE(IsWritableDirectory(dir / "missing"));
    WriteFileBytes(file, "");
    // A path that names a file is not a writable directory.
    EXPECT_FALSE(IsWritableDirectory(file));
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    // Records whether the variable existed and its old value, so the destructor can restore it or
    // remove it.
    ScopedVariable(const wchar_t* name, const wchar_t* value) : name_(name)
    {
        wchar_t buffer[32768];
        const DWORD length = GetEnvironmentVariableW(name, buffer, 32768);
        // A return of 0 means the variable is absent, and a value of 32768 or more would mean the
        // buffer was too small. Only a value that fit is saved.
        if (length > 0 && length < 32768)
            saved_ = std::wstring(buffer, length);
        had_ = length > 0;
        SetEnvironmentVariableW(name, value);
    }
    // Passing nullptr deletes the variable when it did not exist before.
    ~ScopedVariable() { SetEnvironmentVariableW(name_, had_ ? saved_.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const wchar_t* name_;
    std::wstring saved_;
    bool had_ = false;
};

TEST_F(WindowsFilesTest, TheUsersFolderIsNudgeonInTheRoamingApplicationData)
{
    const std::filesystem::path appData = dir.Path() / PathFromUtf8("Roaming Ω");
    {
        const ScopedVariable variable(L"APPDATA", appData.c_str());
        // With APPDATA set, the folder is Nudgeon under it, even when that path is not ASCII.
        EXPECT_EQ(PerUserDataDirectory(), appData / "Nudgeon");
    }
    // Without the variable the shell still knows the folder.
    const ScopedVariable unset(L"APPDATA", nullptr);
    const std::filesystem::path fallback = PerUserDataDirectory();
    EXPECT_TRUE(fallback.is_absolute()) << PathToUtf8(fallback);
    EXPECT_EQ(fallback.filename(), "Nudgeon");
}

TEST_F(WindowsFilesTest, TheExecutableIsNamedByItsFullWindowsPath)
{
    const std::filesystem::path executable = ExecutablePath();
    EXPECT_TRUE(executable.is_absolute());
    EXPECT_TRUE(executable.has_root_name()) << PathToUtf8(executable);
    EXPECT_EQ(executable.extension(), ".exe");
    EXPECT_TRUE(std::filesystem::is_regular_file(executable));
}

} // namespace
} // namespace nudgeon
