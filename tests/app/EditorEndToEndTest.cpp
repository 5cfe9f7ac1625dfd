#include "AppProcess.h"
#include "store/DataFile.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nudgeon::test {
namespace {

// The centre of the New button in the main window's client area, under the menu bar.
const QPoint NewButton(30, 34);

TEST(EditorEndToEnd, ANewReminderTypedByTheUserSurvivesARestart)
{
    XvfbServer server;
    ASSERT_TRUE(server.IsRunning());
    RuntimeDir runtime;
    ProgramCopy program;
    const QString dataFile = program.FilePath("Nudgeon.dat");

    program.Start(runtime.path(), server.Display());
    const QString window = WaitForWindow("Nudgeon!", server.Display());
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(program.WaitUntilRunning());
    ClickAt(WindowPosition(window, server.Display()) + NewButton, server.Display());

    const QString editor = WaitForWindow("Reminder Description", server.Display());
    ASSERT_FALSE(editor.isEmpty());
    // The message field has the focus with its text selected; Tab leads to the time.
    RunCommand("xdotool", {"type", "--delay", "20", "Call the dentist"}, server.Display());
    RunCommand("xdotool", {"key", "Tab"}, server.Display());
    RunCommand("xdotool", {"type", "--delay", "20", "11:58 pm"}, server.Display());
    ExpectWindowDrawn("editor-typed.png", editor, server.Display());
    RunCommand("xdotool", {"key", "Return"}, server.Display());
    ASSERT_TRUE(WaitForWindowGone("Reminder Description", server.Display()));

    // The add command writes the data file at once.
    ReminderList saved = ReadDataFile(dataFile).oneTime;
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->Description, "Call the dentist");
    EXPECT_NEAR(saved[0]->AlarmTimeOfDay(), EncodeTime(23, 58), 1e-6);
    ExpectWindowDrawn("main-window-new-reminder.png", window, server.Display());
    ASSERT_TRUE(program.Terminate());

    // Started again, the program shows it and keeps it.
    program.Start(runtime.path(), server.Display());
    const QString restarted = WaitForWindow("Nudgeon!", server.Display());
    ASSERT_FALSE(restarted.isEmpty());
    ASSERT_TRUE(program.WaitUntilRunning());
    ExpectWindowDrawn("main-window-after-restart.png", restarted, server.Display());
    ASSERT_TRUE(program.Terminate());
    saved = ReadDataFile(dataFile).oneTime;
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->Description, "Call the dentist");
}

// Run with the system's clock at 23:57, New proposes five minutes on: tomorrow's date, not a
// time of today that is already past.
TEST(EditorEndToEnd, NewJustBeforeMidnightProposesTomorrow)
{
    XvfbServer server;
    ASSERT_TRUE(server.IsRunning());
    RuntimeDir runtime;
    ProgramCopy program;
    const TDateTime today = Today();
    const DateParts date = DecodeDate(today);
    if (!UseFakeClock(program, QString("@%1-%2-%3 23:57:00")
                                   .arg(date.year)
                                   .arg(date.month, 2, 10, QChar('0'))
                                   .arg(date.day, 2, 10, QChar('0'))))
        GTEST_SKIP() << "libfaketime is needed";
    program.Start(runtime.path(), server.Display());
    const QString window = WaitForWindow("Nudgeon!", server.Display());
    ASSERT_FALSE(window.isEmpty()) << program.Report(server.Display());
    ASSERT_TRUE(program.WaitUntilRunning());
    ClickAt(WindowPosition(window, server.Display()) + NewButton, server.Display());
    ASSERT_FALSE(WaitForWindow("Reminder Description", server.Display()).isEmpty());
    RunCommand("xdotool", {"type", "--delay", "20", "After midnight"}, server.Display());
    RunCommand("xdotool", {"key", "Return"}, server.Display());
    ASSERT_TRUE(WaitForWindowGone("Reminder Description", server.Display()));
    const ReminderList saved = ReadDataFile(program.FilePath("Nudgeon.dat")).oneTime;
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->AlarmDate(), today + 1);
    EXPECT_NEAR(saved[0]->AlarmTimeOfDay(), EncodeTime(0, 2), 1.0 / 86400);
    EXPECT_NE(saved[0]->Status, rsExpired);
    ASSERT_TRUE(program.Terminate());
}

} // namespace
} // namespace nudgeon::test
