/*
 * Seeds a data file with two one-time reminders due tomorrow and one repeating reminder. It then
 * starts the program on a virtual X display and compares the drawn main window with a stored
 * picture. Next it quits through the File menu and reads the file back with LoadFromDisk.
 * VersionOf is taken before the start and after the exit, to show that the file was written again
 * rather than left as seeded.
 */
#include "AppProcess.h"
#include "store/DataFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace nudgeon::test {
namespace {

TEST(MainWindowEndToEnd, ShowsTheListsAndSavesAtExitFromTheFileMenu)
{
    XvfbServer server;
    ASSERT_TRUE(server.IsRunning());
    RuntimeDir runtime;

    ProgramCopy program;
    // Day fractions: tomorrow + 0.375 is 9:00 (0.375 × 24) and tomorrow + 0.75 is 18:00, so the
    // first reminder pushed is also the earlier one.
    const TDateTime tomorrow = Today() + 1;
    ReminderList oneTime;
    oneTime.push_back(
        TReminder::CreateOneTime(rkOneTime, tomorrow + 0.375, "Dentist & lunch", "", etShowOnly));
    oneTime.push_back(
        TReminder::CreateOneTime(rkOneTime, tomorrow + 0.75, "Call home", "", etShowOnly));
    ReminderList repeating;
    repeating.push_back(TReminder::CreateRepeating(rkRepeating, 0.5, false, 0, "0123456", 0,
                                                   "Lunch break", "", etShowOnly));
    const QString dataFile = program.FilePath("Nudgeon.dat");
    SaveToDisk(dataFile.toStdString(), oneTime, repeating);
    const QString before = VersionOf(dataFile);

    program.Start(runtime.path(), server.Display());
    const QString window = WaitForWindow("Nudgeon!", server.Display());
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(program.WaitUntilRunning());

    ExpectWindowDrawn("main-window.png", window, server.Display());
    // The running program notes the moment beside its data file, for the next start.
    EXPECT_TRUE(WaitFor([&] { return program.Exists("Nudgeon.dat.lastseen"); }, 10000));

    // Open the File menu with a click on its title, then choose E&xit by its key.
    ClickAt(WindowPosition(window, server.Display()) + QPoint(12, 8), server.Display());
    // The open menu is a second window of the process; waiting for it keeps the x key from going
    // to the main window instead.
    ASSERT_TRUE(WaitForWindowCount(program.Process().processId(), 2, server.Display()));
    RunCommand("xdotool", {"key", "x"}, server.Display());

    ASSERT_TRUE(program.Process().waitForFinished(15000));
    EXPECT_EQ(program.Process().exitCode(), 0);
    EXPECT_NE(VersionOf(dataFile), before); // written anew
    ReminderList readOneTime, readRepeating;
    TDateTime lastDate = 0;
    LoadFromDisk(dataFile.toStdString(), readOneTime, readRepeating, lastDate);
    ASSERT_EQ(readOneTime.size(), 2u);
    // The earlier of the two reminders is still first after the save.
    EXPECT_EQ(readOneTime[0]->Description, "Dentist & lunch");
    ASSERT_EQ(readRepeating.size(), 1u);
}

} // namespace
} // namespace nudgeon::test
