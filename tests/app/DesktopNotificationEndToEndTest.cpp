// The desktop's notification of a firing reminder in the real program, on a private session
// bus with python-dbusmock's notification service: what is sent, and what its answers do to
// the lists and the data file.
#include "AppProcess.h"
#include "DBusMock.h"
#include "store/DataFile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace nudgeon::test {
namespace {

const QString Notifications = "org.freedesktop.Notifications";

// The centres of the words of the lowest line of dark text in an area of a picture; words
// closer than a wide gap are one.
QList<QPoint> WordsOfLowestLine(const QImage& picture, const QRect& area)
{
    // Inside the border the window draws around itself.
    const QRect inside = area.adjusted(6, 6, -6, -6).intersected(picture.rect());
    const auto dark = [&](int x, int y) {
        return qGray(picture.pixel(x, y)) < 110;
    };
    const auto rowHasText = [&](int y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (dark(x, y))
                return true;
        return false;
    };
    // Scans upwards from the bottom to the lowest row with a dark pixel. Then the top grows while
    // the row above also has text, which gives the band of the lowest line.
    int bottom = inside.bottom();
    while (bottom > inside.top() && !rowHasText(bottom))
        --bottom;
    int top = bottom;
    while (top > inside.top() && rowHasText(top - 1))
        --top;
    constexpr int WideGap = 12;
    QList<QPoint> words;
    int start = -1;
    int last = -WideGap - 1;
    // The scan runs WideGap + 1 columns past the right edge, where nothing counts as dark, so a
    // word touching the edge is still closed. With dark columns 100–140 and 150–160, the 9-column
    // gap merges them, and at x = 173 the word closes with its centre at 130.
    for (int x = inside.left(); x <= inside.right() + WideGap + 1; ++x) {
        bool any = false;
        for (int y = top; y <= bottom && x <= inside.right(); ++y)
            any = any || dark(x, y);
        if (any) {
            if (start < 0)
                start = x;
            last = x;
        } else if (start >= 0 && x - last > WideGap) {
            words << QPoint((start + last) / 2, (top + bottom) / 2);
            start = -1;
        }
    }
    return words;
}

class DesktopNotificationEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        // Without libfaketime the reminders' due times relative to now are not fixed, so the test
        // is skipped.
        if (!clock)
            GTEST_SKIP() << "libfaketime is needed";
    }

    // Writes the data file and the settings, and starts the program on the offscreen platform.
    void Start(const ReminderList& oneTime, const std::string& settings)
    {
        // The data file and the settings exist before the program starts, so it reads both at
        // start-up.
        SaveToDisk(dataFile.toStdString(), oneTime, {});
        std::ofstream(program.FilePath("Nudgeon.INI").toStdString()) << settings;
        program.Start(runtime.path());
    }
    std::unique_ptr<TReminder> Due(int minutesAgo, const std::string& text,
                                   TEventType type = etShowOnly)
    {
        // The alarm time lies minutesAgo minutes before the fixed clock's now, so the reminder is
        // already due at start.
        return TReminder::CreateOneTime(rkOneTime, clock->Now() - minutesAgo / 1440.0, text, "",
                                        type);
    }
    bool WaitForNotifications(DBusMock& service, int count)
    {
        // Waits up to 30 seconds until the service has logged at least count Notify calls.
        return WaitFor([&] { return service.Calls("Notify").size() >= count; }, 30000,
                       &program.Process());
    }
    const TReminder* Find(const StoredLists& lists, const std::string& text)
    {
        for (const auto& reminder : lists.oneTime)
            if (reminder->Description == text)
                return reminder.get();
        return nullptr;
    }

    RuntimeDir runtime;
    ProgramCopy program;
    // Declared after program because its initializer uses program.
    std::optional<NoonClock> clock = UseNoonClock(program);
    QString dataFile = program.FilePath("Nudgeon.dat");
};

TEST_F(DesktopNotificationEndToEnd, EachFiringIsAnnouncedWithButtonsThatAnswerOnlyItself)
{
    // The mocked service announces body and actions, so the program's notifications carry buttons.
    DBusMock service("notification_daemon", Notifications, false,
                     R"({"capabilities": "body actions"})");
    ASSERT_TRUE(service.Ready()) << "dbus-daemon and python3-dbusmock are needed";
    program.Extra.insert("DBUS_SESSION_BUS_ADDRESS", service.Address());
    ReminderList oneTime;
    oneTime.push_back(Due(5, "Snooze me", etShowAndPlay));
    oneTime.push_back(Due(4, "Finish me"));
    oneTime.push_back(Due(3, "Delete me"));
    oneTime.push_back(Due(2, "Dismiss me"));
    // Unanswered, the window answers Ok by itself after ten seconds: long after an answer in
    // the notification comes.
    Start(oneTime, "[Desktop]\nSnoozeMinutes=30\n[Timeout]\nSeconds=10\nAction=1\n");
    const auto invoke = [&](uint id, const QString& action) {
        return service.EmitSignal(Notifications, "ActionInvoked", "us", {id, action});
    };

    ASSERT_TRUE(WaitForNotifications(service, 1)) << program.Output().toStdString();
    const QString first = service.Calls("Notify").value(0);
    EXPECT_TRUE(first.contains(R"("Nudgeon!" 0 "appointment-soon" "Snooze me" "Due at )"))
        << first.toStdString();
    EXPECT_TRUE(first.contains(R"(["default", "Show", "snooze", "Snooze 30 minutes", "done", )"
                               R"("Done", "delete", "Delete"])"))
        << first.toStdString();
    // The first reminder, a show-and-play one, is sent with urgency 2. The show-only ones below
    // are sent with 1.
    EXPECT_TRUE(first.contains(R"("urgency": 2)")) << first.toStdString();
    // The time is taken just before the snooze answer, and the check below allows 10 seconds
    // around 30 minutes after it.
    const TDateTime snoozedAt = clock->Now();
    ASSERT_TRUE(invoke(1, "snooze"));

    // The others in the order they fire (a snoozed row moves, and the row it leaves waits for
    // the next scan); the service numbers its notifications from 1.
    for (uint id = 2; id <= 4; ++id) {
        // The notifications may come in a different order, so each one is matched by its text and
        // answered as that reminder requires.
        ASSERT_TRUE(WaitForNotifications(service, static_cast<int>(id)))
            << program.Output().toStdString();
        const QString sent = service.Calls("Notify").value(static_cast<int>(id) - 1);
        EXPECT_TRUE(sent.contains(R"("urgency": 1)")) << sent.toStdString();
        if (sent.contains(R"("Finish me")")) {
            ASSERT_TRUE(invoke(id, "done"));
        } else if (sent.contains(R"("Delete me")")) {
            ASSERT_TRUE(invoke(id, "delete"));
        } else {
            // Dismissed, and a stale answer for the first: nothing; the time-out answers.
            ASSERT_TRUE(service.EmitSignal(Notifications, "NotificationClosed", "uu", {id, 2u}));
            ASSERT_TRUE(invoke(1, "done"));
        }
    }
    // The test waits until the window's time-out has marked "Dismiss me" Done in the data file.
    ASSERT_TRUE(WaitFor(
        [&] {
            const StoredLists lists = ReadDataFile(dataFile);
            const TReminder* dismissed = Find(lists, "Dismiss me");
            return dismissed != nullptr && dismissed->Status == rsDone;
        },
        30000))
        << program.Output().toStdString() << service.Calls("Notify").join('\n').toStdString();
    EXPECT_TRUE(program.Terminate());
    const StoredLists lists = ReadDataFile(dataFile);
    // Three reminders remain because "Delete me" was removed.
    ASSERT_EQ(lists.oneTime.size(), 3u);
    const TReminder* snoozed = Find(lists, "Snooze me");
    ASSERT_NE(snoozed, nullptr);
    EXPECT_NE(snoozed->Status, rsDone);
    EXPECT_NEAR(snoozed->AlarmTime, AddMinutes(30, snoozedAt), 10.0 / SecondsPerDay);
    ASSERT_NE(Find(lists, "Finish me"), nullptr);
    EXPECT_EQ(Find(lists, "Finish me")->Status, rsDone);
    EXPECT_EQ(Find(lists, "Delete me"), nullptr);
    // Answered in the window, the first three's notifications were answered already; the
    // dismissed one is gone: nothing is left to close.
    EXPECT_TRUE(service.Calls("CloseNotification").isEmpty())
        << service.Calls("CloseNotification").join('\n').toStdString();
}

TEST_F(DesktopNotificationEndToEnd, AnAnswerInTheWindowClosesTheNotificationAndNoButtonsWithout)
{
    // With only body announced, the program sends no actions. The logged call shows an empty
    // action list, " [] {".
    DBusMock service("notification_daemon", Notifications, false, R"({"capabilities": "body"})");
    ASSERT_TRUE(service.Ready()) << "dbus-daemon and python3-dbusmock are needed";
    program.Extra.insert("DBUS_SESSION_BUS_ADDRESS", service.Address());
    ReminderList oneTime;
    oneTime.push_back(Due(1, "Call Bob"));
    Start(oneTime, "[Timeout]\nSeconds=1\nAction=1\n");
    ASSERT_TRUE(WaitForNotifications(service, 1)) << program.Output().toStdString();
    EXPECT_TRUE(service.Calls("Notify").value(0).contains(R"("Call Bob" "Due at )"));
    EXPECT_TRUE(service.Calls("Notify").value(0).contains(" [] {"))
        << service.Calls("Notify").value(0).toStdString();
    // The one-second time-out answers in the window, and that answer must close notification 1
    // exactly once.
    ASSERT_TRUE(WaitFor([&] { return service.Calls("CloseNotification").size() == 1; }, 30000));
    EXPECT_TRUE(service.Calls("CloseNotification").value(0).endsWith("CloseNotification 1"));
    EXPECT_TRUE(program.Terminate());
    EXPECT_EQ(ReadDataFile(dataFile).oneTime.at(0)->Status, rsDone);
}

TEST_F(DesktopNotificationEndToEnd, NeverInThePreferencesSendsNothing)
{
    DBusMock service("notification_daemon", Notifications, false,
                     R"({"capabilities": "body actions"})");
    ASSERT_TRUE(service.Ready()) << "dbus-daemon and python3-dbusmock are needed";
    program.Extra.insert("DBUS_SESSION_BUS_ADDRESS", service.Address());
    ReminderList oneTime;
    oneTime.push_back(Due(1, "Call Bob"));
    // Notifications=2 is the preference this test names Never. The window still answers through
    // the one-second time-out.
    Start(oneTime, "[Desktop]\nNotifications=2\n[Timeout]\nSeconds=1\nAction=1\n");
    ASSERT_TRUE(WaitFor(
        [&] {
            const StoredLists lists = ReadDataFile(dataFile);
            return lists.oneTime.size() == 1 && lists.oneTime[0]->Status == rsDone;
        },
        30000, &program.Process()))
        << program.Output().toStdString();
    EXPECT_TRUE(program.Terminate());
    EXPECT_TRUE(service.Calls("Notify").isEmpty())
        << service.Calls("Notify").join('\n').toStdString();
}

TEST_F(DesktopNotificationEndToEnd, WithoutABusTheWindowAloneAnswersAndTheLogSaysWhyOnce)
{
    // An empty bus address leaves the program with no session bus to send notifications on.
    program.Extra.insert("DBUS_SESSION_BUS_ADDRESS", "");
    ReminderList oneTime;
    oneTime.push_back(Due(2, "First"));
    oneTime.push_back(Due(1, "Second"));
    Start(oneTime, "[Timeout]\nSeconds=1\nAction=1\n");
    ASSERT_TRUE(WaitFor(
        [&] {
            const StoredLists lists = ReadDataFile(dataFile);
            return lists.oneTime.size() == 2 && lists.oneTime[0]->Status == rsDone &&
                   lists.oneTime[1]->Status == rsDone;
        },
        30000, &program.Process()))
        << program.Output().toStdString();
    EXPECT_TRUE(program.Terminate());
    // Two reminders fire, but the reason is logged only once.
    EXPECT_EQ(program.Output().count("not shown as desktop notifications"), 1)
        << program.Output().toStdString();
}

// A real notification service of the desktop's, GNOME's notification-daemon, showing its
// popups on the test's screen: its Done button answers the reminder.
TEST_F(DesktopNotificationEndToEnd, DoneClickedInTheDesktopsPopupMarksTheReminderDone)
{
    const QString daemonProgram = "/usr/lib/notification-daemon/notification-daemon";
    // Needs the notification-daemon program at this path. Without it the test is skipped.
    if (!QFile::exists(daemonProgram))
        GTEST_SKIP() << "notification-daemon is needed";
    XvfbServer server;
    ASSERT_TRUE(server.IsRunning());
    PrivateBus bus;
    ASSERT_TRUE(bus.Running());
    QProcess daemon;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", server.Display());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    daemon.setProcessEnvironment(environment);
    daemon.start(daemonProgram, {});
    ASSERT_TRUE(daemon.waitForStarted());
    // A short-lived connection waits until the daemon owns the notification name and is then
    // dropped, so the program finds the service when it starts.
    QDBusConnection watcher = QDBusConnection::connectToBus(bus.Address(), "popup-test");
    ASSERT_TRUE(
        WaitFor([&] { return watcher.interface()->isServiceRegistered(Notifications).value(); },
                20000, &daemon));
    QDBusConnection::disconnectFromBus("popup-test");

    program.Extra.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    SaveToDisk(dataFile.toStdString(),
               [&] {
                   ReminderList oneTime;
                   oneTime.push_back(Due(1, "Call Bob"));
                   return oneTime;
               }(),
               {});
    program.Start(runtime.path(), server.Display());
    QString popup;
    ASSERT_TRUE(WaitFor(
        [&] {
            // The first visible window of the daemon's process is taken as the popup.
            popup = VisibleWindowsOf(daemon.processId(), server.Display()).value(0);
            return !popup.isEmpty();
        },
        30000))
        << program.Report(server.Display());
    ExpectWindowDrawn("desktop-notification.png", popup, server.Display());
    const QImage picture(Screenshot("desktop-notification.png", server.Display()));
    // Its buttons, lowest in it: Snooze 5 minutes, Done, Delete.
    const QList<QPoint> buttons =
        WordsOfLowestLine(picture, WindowGeometry(popup, server.Display()));
    ASSERT_EQ(buttons.size(), 3);
    ClickAt(buttons[1], server.Display());

    ASSERT_TRUE(WaitFor(
        [&] {
            const StoredLists lists = ReadDataFile(dataFile);
            return lists.oneTime.size() == 1 && lists.oneTime[0]->Status == rsDone;
        },
        15000, &program.Process()))
        << program.Report(server.Display());
    // The reminder's own window closed with the answer.
    EXPECT_TRUE(WaitForWindowGone("Reminder Notification", server.Display()));
    EXPECT_TRUE(program.Terminate());
    // The daemon runs outside any helper object, so the test stops it itself.
    daemon.terminate();
    daemon.waitForFinished(5000);
}

} // namespace
} // namespace nudgeon::test
