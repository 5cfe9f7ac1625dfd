/*
 * Checks how ReadSettings and WriteSettings move the program-wide settings values to and from an
 * INI file. Before each test every value is set to something other than what a missing file gives,
 * so a test sees only what reading put there. TearDown reads a file that does not exist, which
 * leaves the defaults for later tests. The table tests write one file per case, reset the values,
 * then read it. Other tests check the text and section order of a fresh file, that foreign
 * sections survive a write, the error from a refused write, and that SettingsFileIn finds a file
 * whose name differs only in case.
 */
#include "store/Settings.h"

#include "StoreTestSupport.h"
#include "store/ProgramDir.h"
#include "store/StoreErrors.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace nudgeon {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

class SettingsTest : public ::testing::Test {
protected:
    // If reading skipped a key, the value would stay non-default and fail any test that expects
    // the default.
    void SetUp() override { SetAllToNonDefaults(); }
    void TearDown() override
    {
        // Leave the program-wide values as a fresh program has them.
        ReadSettings(dir / "none.INI");
    }
    // Each value differs from what a missing file yields, for example etNothing against
    // etShowAndPlay and 7 against a snooze of 5. A key that reading ignores therefore shows up as
    // a mismatch.
    static void SetAllToNonDefaults()
    {
        DefaultWaveFile = "/x.wav";
        UseTray = true;
        TimeoutSeconds = 99;
        TimeoutAction = -99;
        DefaultEventType = etNothing;
        UseHints = false;
        AnimateTrayIcon = true;
        ShowMissedReminders = false;
        GraceMinutes = 99;
        DesktopNotificationMode = DesktopNotifications::Never;
        DesktopSnoozeMinutes = 7;
    }

    test::TempDir dir;
    // Each test gets a fresh, empty TempDir, so this file does not exist until a test writes it.
    std::filesystem::path file = dir / "Nudgeon.INI";
};

TEST_F(SettingsTest, NoFileGivesTheDefaults)
{
    // The directory is empty, so this reads a missing file.
    ReadSettings(file);
    EXPECT_EQ(DefaultWaveFile, "");
    EXPECT_FALSE(UseTray);
    EXPECT_EQ(TimeoutSeconds, 0);
    EXPECT_EQ(TimeoutAction, 0);
    EXPECT_EQ(DefaultEventType, etShowAndPlay);
    EXPECT_TRUE(UseHints);
    EXPECT_FALSE(AnimateTrayIcon);
}

// Seconds=0x3C and $3C both read as 60, and a bare 0x or text gives the default 0. A boolean key
// reads 0 as false and -1 as true. Text such as yes leaves the default, which is true for Hints
// and false for AnimateIcon.
TEST_F(SettingsTest, ValuesReadAsWrittenOrFallBackToTheDefault)
{
    const struct {
        const char* lines;
        std::int32_t seconds;
        bool hints;
        bool animate;
    } cases[] = {
        {"[Timeout]\nSeconds=0x3C\n", 60, true, false},
        {"[Timeout]\nSeconds=$3C\n", 60, true, false},
        {"[Timeout]\nSeconds=0x\n", 0, true, false},
        {"[Timeout]\nSeconds=abc\n", 0, true, false},
        {"[Timeout]\nSeconds=-5\n", -5, true, false},
        {"[Misc]\nHints=2\n", 0, true, false},
        {"[Misc]\nHints=0\n", 0, false, false},
        {"[Misc]\nHints=yes\n", 0, true, false},
        {"[Misc]\nAnimateIcon=yes\n", 0, true, false},
        {"[Misc]\nAnimateIcon=-1\n", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        WriteFileBytes(file, c.lines);
        // Each file sets only one key, so the reset keeps one case's value from carrying into the
        // next.
        SetAllToNonDefaults();
        ReadSettings(file);
        EXPECT_EQ(TimeoutSeconds, c.seconds);
        EXPECT_EQ(UseHints, c.hints);
        EXPECT_EQ(AnimateTrayIcon, c.animate);
    }
}

// LateMinutes defaults to 10 and is kept in range: 3 reads as 10, 100000 reads as 1440, and text
// gives 10. The last case shows that the older sections leave both values at their defaults.
TEST_F(SettingsTest, MissedReminderKeysReadWithinTheirRange)
{
    const struct {
        const char* lines;
        bool show;
        std::int32_t grace;
    } cases[] = {
        {"", true, 10},
        {"[Missed]\nShow=0\nLateMinutes=45\n", false, 45},
        {"[Missed]\nLateMinutes=3\n", true, 10},
        {"[Missed]\nLateMinutes=100000\n", true, 1440},
        {"[Missed]\nLateMinutes=soon\n", true, 10},
        // The older keys say nothing about it.
        {"[Misc]\nHints=0\n[Timeout]\nSeconds=60\n", true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        WriteFileBytes(file, c.lines);
        SetAllToNonDefaults();
        ReadSettings(file);
        EXPECT_EQ(ShowMissedReminders, c.show);
        EXPECT_EQ(GraceMinutes, c.grace);
    }
}

// Notifications 1 and 2 map to WhenWindowHidden and Never, and 3 or -1 fall back to Always.
// SnoozeMinutes takes 60 and 10080, but 7 or text give the default 5.
TEST_F(SettingsTest, DesktopNotificationKeysReadAsOneOfTheirChoices)
{
    const struct {
        const char* lines;
        DesktopNotifications mode;
        std::int32_t snooze;
    } cases[] = {
        {"", DesktopNotifications::Always, 5},
        {"[Desktop]\nNotifications=1\nSnoozeMinutes=60\n", DesktopNotifications::WhenWindowHidden,
         60},
        {"[Desktop]\nNotifications=2\nSnoozeMinutes=10080\n", DesktopNotifications::Never, 10080},
        {"[Desktop]\nNotifications=3\nSnoozeMinutes=7\n", DesktopNotifications::Always, 5},
        {"[Desktop]\nNotifications=-1\nSnoozeMinutes=later\n", DesktopNotifications::Always, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        WriteFileBytes(file, c.lines);
        SetAllToNonDefaults();
        ReadSettings(file);
        EXPECT_EQ(DesktopNotificationMode, c.mode);
        EXPECT_EQ(DesktopSnoozeMinutes, c.snooze);
    }
}

// 258 is 256 + 2, so its low byte 2 is expected to read as etPlayOnly.
TEST_F(SettingsTest, TheEventTypeTakesTheLowEightBits)
{
    WriteFileBytes(file, "[Events]\nType=258\n");
    ReadSettings(file);
    EXPECT_EQ(DefaultEventType, etPlayOnly);
}

// Reading the missing file first sets the defaults, so the written text shows each default and the
// fixed section order. The file uses LF line ends only.
TEST_F(SettingsTest, DefaultsMakeANewFileInTheTablesOrder)
{
    ReadSettings(file);
    WriteSettings(file);
    EXPECT_EQ(ReadFileBytes(file), "[Sounds]\nWaveFile=\n"
                                   "[Tray]\nUse=0\n"
                                   "[Timeout]\nSeconds=0\nAction=0\n"
                                   "[Events]\nType=0\n"
                                   "[Misc]\nHints=1\nAnimateIcon=0\n"
                                   "[Desktop]\nNotifications=0\nSnoozeMinutes=5\n"
                                   "[Missed]\nShow=1\nLateMinutes=10\n");
}

// The file starts with a foreign section and an unknown key in Misc. The wave path holds UTF-8
// bytes, to show that they pass through unchanged.
TEST_F(SettingsTest, WrittenValuesReadBackAndOtherSectionsStay)
{
    WriteFileBytes(file, "[TMainForm_Placement]\nLeft=10\n[Misc]\nHints=1\nExtra=keep\n");
    DefaultWaveFile = "/home/me/Sounds/\xC3\xA9t\xC3\xA9.wav";
    UseTray = true;
    TimeoutSeconds = 45;
    TimeoutAction = -10;
    DefaultEventType = etShowOnly;
    UseHints = false;
    AnimateTrayIcon = true;
    WriteSettings(file);

    // Resetting before the read proves the values come back from the file, not from memory.
    SetAllToNonDefaults();
    DefaultWaveFile.clear();
    ReadSettings(file);
    EXPECT_EQ(DefaultWaveFile, "/home/me/Sounds/\xC3\xA9t\xC3\xA9.wav");
    EXPECT_TRUE(UseTray);
    EXPECT_EQ(TimeoutSeconds, 45);
    EXPECT_EQ(TimeoutAction, -10);
    EXPECT_EQ(DefaultEventType, etShowOnly);
    EXPECT_FALSE(UseHints);
    EXPECT_TRUE(AnimateTrayIcon);
    const std::string text = ReadFileBytes(file);
    // Sections and keys outside the settings table are kept by the write.
    EXPECT_NE(text.find("[TMainForm_Placement]\nLeft=10\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Extra=keep\n"), std::string::npos) << text;
}

TEST_F(SettingsTest, ARefusedWriteReachesTheCaller)
{
    // The folder named missing is never created, so the write has to fail.
    const auto unreachable = dir / "missing" / "Nudgeon.INI";
    try {
        WriteSettings(unreachable);
        ADD_FAILURE() << "the write was not refused";
    } catch (const EIniFileError& error) {
        // The message joins fixed text, the path as given and the system's own cause for a missing
        // folder.
        EXPECT_EQ(std::string(error.what()),
                  "Unable to write to " + unreachable.string() + ": " + test::MissingFolderCause());
    }
}

TEST_F(SettingsTest, BothSpellingsOfTheFileNameReachTheOneFile)
{
    WriteFileBytes(dir / "NUDGEON.INI", "[Tray]\nUse=1\n");
    ReadSettings(SettingsFileIn(dir.Path()));
    EXPECT_TRUE(UseTray);
    UseTray = false;
    // The write goes to the file SettingsFileIn found, so no second, mixed-case file appears
    // beside it.
    WriteSettings(SettingsFileIn(dir.Path()));
    // Still one file, under the name it had.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"NUDGEON.INI"});
    EXPECT_NE(ReadFileBytes(dir / "NUDGEON.INI").find("Use=0"), std::string::npos);
}

} // namespace
} // namespace nudgeon
