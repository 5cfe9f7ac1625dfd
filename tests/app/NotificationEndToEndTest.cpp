#include "AppProcess.h"
#include "store/DataFile.h"
#include "support/PictureChecks.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace nudgeon::test {
namespace {

const QString NotificationTitle = "Reminder Notification";
// Button centres in the notification window: its client area starts below its one-pixel
// border and its 20-pixel caption, and the panel 56 pixels down in it.
const QPoint Client(1, 21);
const QPoint TenMinutesButton = Client + QPoint(8 + 94 + 43, 56 + 28 + 12);
const QPoint OkButton = Client + QPoint(8 + 3 * 94 + 43, 56 + 146 + 12);

// Waits until the data file shows what `done` looks for; answers are saved as they are given.
template <typename Predicate> bool WaitForFile(const QString& file, Predicate done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 15000) {
        const StoredLists lists = ReadDataFile(file);
        if (done(lists))
            return true;
        QThread::msleep(200);
    }
    return false;
}

TEST(NotificationEndToEnd, SnoozeAndOkReachTheListsAndTheFile)
{
    XvfbServer server;
    ASSERT_TRUE(server.IsRunning());
    RuntimeDir runtime;
    ProgramCopy program;
    const QString dataFile = program.FilePath("Nudgeon.dat");
    const std::optional<NoonClock> clock = UseNoonClock(program);
    if (!clock)
        GTEST_SKIP() << "libfaketime is needed";
    const TDateTime start = clock->Now();
    const TDateTime inAMinute = start + 60.0 / SecondsPerDay;
    ReminderList oneTime;
    oneTime.push_back(
        TReminder::CreateOneTime(rkOneTime, start, "Due now: stretch", "", etShowOnly));
    oneTime.push_back(
        TReminder::CreateOneTime(rkOneTime, inAMinute, "Due in a minute", "", etShowOnly));
    SaveToDisk(dataFile.toStdString(), oneTime, {});

    program.Start(runtime.path(), server.Display());
    QString window = WaitForWindow(NotificationTitle, server.Display(), 60000);
    ASSERT_FALSE(window.isEmpty()) << program.Report(server.Display());
    ExpectWindowDrawn("notification.png", window, server.Display());

    ClickAt(WindowPosition(window, server.Display()) + TenMinutesButton, server.Display());
    const TDateTime answered = clock->Now();
    ASSERT_TRUE(WaitForWindowGone(NotificationTitle, server.Display()));
    // Snoozed ten minutes from the answer, the first reminder moves behind the second.
    ASSERT_TRUE(WaitForFile(dataFile, [&](const StoredLists& lists) {
        return lists.oneTime.size() == 2 && lists.oneTime[1]->Description == "Due now: stretch";
    }));
    const StoredLists snoozed = ReadDataFile(dataFile);
    EXPECT_NEAR(snoozed.oneTime[1]->AlarmTime, AddMinutes(10, answered), 5.0 / SecondsPerDay);
    EXPECT_EQ(snoozed.oneTime[1]->Status, rsPending);
    EXPECT_EQ(snoozed.oneTime[0]->Status, rsPending);

    // The second comes due a minute after the start; Ok marks it done.
    window = WaitForWindow(NotificationTitle, server.Display(), 90000);
    ASSERT_FALSE(window.isEmpty()) << program.Report(server.Display());
    EXPECT_GE(clock->Now(), inAMinute);
    ClickAt(WindowPosition(window, server.Display()) + OkButton, server.Display());
    ASSERT_TRUE(WaitForFile(dataFile, [&](const StoredLists& lists) {
        return lists.oneTime.size() == 2 && lists.oneTime[0]->Status == rsDone;
    }));

    EXPECT_TRUE(program.Terminate());
    const StoredLists final = ReadDataFile(dataFile);
    ASSERT_EQ(final.oneTime.size(), 2u);
    EXPECT_EQ(final.oneTime[0]->Description, "Due in a minute");
    EXPECT_EQ(final.oneTime[0]->Status, rsDone);
    EXPECT_EQ(final.oneTime[1]->Description, "Due now: stretch");
    EXPECT_EQ(final.oneTime[1]->Status, rsPending);
}

// Minimised, the window would hide a due reminder while the clock waits for its answer. The
// window manager frames it with no title bar of its own, so no box to minimise, maximise or
// close it; its own caption shows the title and moves it, and it stays above other windows.
TEST(NotificationEndToEnd, OffersNoBoxToHideItAndStaysOnTop)
{
    XvfbServer server({QSize(1024, 768), true, false});
    ASSERT_TRUE(server.IsRunning()) << "Xvfb and openbox are needed";
    RuntimeDir runtime;
    ProgramCopy program;
    ReminderList oneTime;
    oneTime.push_back(TReminder::CreateOneTime(rkOneTime, Now(), "Due now", "", etShowOnly));
    SaveToDisk(program.FilePath("Nudgeon.dat").toStdString(), oneTime, {});

    program.Start(runtime.path(), server.Display());
    const QString window = WaitForWindow(NotificationTitle, server.Display(), 60000);
    ASSERT_FALSE(window.isEmpty()) << program.Report(server.Display());
    EXPECT_TRUE(WaitFor(
        [&] {
            return WindowProperty(window, "_NET_FRAME_EXTENTS", server.Display())
                .endsWith("= 0, 0, 0, 0");
        },
        5000))
        << WindowProperty(window, "_NET_FRAME_EXTENTS", server.Display()).toStdString();
    EXPECT_TRUE(
        WindowProperty(window, "_NET_WM_STATE", server.Display()).contains("_NET_WM_STATE_ABOVE"));
    // Its own caption shows the title: more than the caption's colour is drawn there.
    const QImage picture(Screenshot("notification-caption.png", server.Display()));
    const QRect captionStrip(WindowGeometry(window, server.Display()).topLeft() + QPoint(1, 1),
                             QSize(384, 20));
    EXPECT_GE(ColoursIn(picture, captionStrip), 2);

    // Dragged by its caption, it moves: the pointer goes down on the caption and travels
    // in steps, as a hand's does, so the window manager has taken the move over on the way.
    const QPoint before = WindowPosition(window, server.Display());
    const QPoint grip = before + QPoint(100, 10);
    RunCommand("xdotool",
               {"mousemove", "--sync", QString::number(grip.x()), QString::number(grip.y()),
                "mousedown", "1"},
               server.Display());
    for (int step = 1; step <= 15; ++step) {
        RunCommand("xdotool",
                   {"mousemove", "--sync", QString::number(grip.x() - 10 * step),
                    QString::number(grip.y() + 8 * step)},
                   server.Display());
        QThread::msleep(40);
    }
    RunCommand("xdotool", {"mouseup", "1"}, server.Display());
    // Where the move began after the first step, the window followed the rest of the way.
    const auto moved = [&] {
        const QPoint by = WindowPosition(window, server.Display()) - before;
        return by.x() <= -100 && by.x() >= -150 && by.y() >= 80 && by.y() <= 120;
    };
    EXPECT_TRUE(WaitFor(moved, 5000)) << WindowPosition(window, server.Display()).x() << ","
                                      << WindowPosition(window, server.Display()).y();

    // Asked to minimise all the same (as a taskbar or a key of the desktop would), it stays.
    RunCommand("xdotool", {"windowminimize", window}, server.Display());
    EXPECT_FALSE(WaitForWindowGone(NotificationTitle, server.Display(), 2000));
    EXPECT_TRUE(program.Terminate());
}
} // namespace
} // namespace nudgeon::test
