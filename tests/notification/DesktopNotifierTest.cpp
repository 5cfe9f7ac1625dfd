/*
 * Tests TFreedesktopNotifier against a fake org.freedesktop.Notifications service, registered on a
 * private dbus-daemon that each test starts. The fake records every Notify and CloseNotification
 * call and reports capabilities the test sets. Emit plays the service's ActionInvoked and
 * NotificationClosed signals. The tests check what an announcement sends, which signals become
 * answers, and what ShownId holds when withdrawals come before, between or after the service's
 * replies, or when there is no service or bus at all.
 */
#include "notification/DesktopNotifier.h"

#include "schedule/TickServices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace nudgeon {

// A notification service on a private bus that records what it is asked.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call {
        QString appName;
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
    };
    std::vector<Call> Notified;
    std::vector<uint> Closed;
    // Notify pre-increments, so the first new notification is numbered 42.
    uint nextId = 41;
    QStringList Capabilities{"body", "actions"};

public slots:
    QStringList GetCapabilities() { return Capabilities; }
    uint Notify(const QString& appName, uint replacesId, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int expireTimeout)
    {
        Notified.push_back({appName, replacesId, summary, body, actions, hints, expireTimeout});
        // A nonzero replacesId keeps its number; otherwise a fresh one is handed out.
        return replacesId != 0 ? replacesId : ++nextId;
    }
    void CloseNotification(uint id) { Closed.push_back(id); }
};

namespace {

class DesktopNotifierTest : public testing::Test {
protected:
    QProcess daemon;
    QString address;
    FakeNotificationService service;

    void SetUp() override
    {
        // The test is skipped, not failed, where no daemon can be started.
        const QString program = QStandardPaths::findExecutable("dbus-daemon");
        if (program.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // --print-address=1 writes the bus address to standard output, read here as the first
        // line.
        daemon.start(program, {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(daemon.waitForReadyRead(10000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
    }
    void TearDown() override
    {
        // Qt hands back the existing connection for a name, so both named connections are dropped
        // for the next test to start fresh.
        QDBusConnection::disconnectFromBus("service");
        QDBusConnection::disconnectFromBus("client");
        daemon.kill();
        daemon.waitForFinished();
    }

    void StartService()
    {
        // Emit sends through this same "service" connection by name.
        QDBusConnection bus = QDBusConnection::connectToBus(address, "service");
        ASSERT_TRUE(bus.isConnected());
        // ExportAllSlots makes the fake's public slots callable over the bus.
        ASSERT_TRUE(bus.registerObject("/org/freedesktop/Notifications", &service,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService("org.freedesktop.Notifications"));
    }
    QDBusConnection Client() { return QDBusConnection::connectToBus(address, "client"); }
    // What the service sends when the user answers in a notification or dismisses it.
    void Emit(const QString& name, const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                                         "org.freedesktop.Notifications", name);
        signal.setArguments(arguments);
        QDBusConnection("service").send(signal);
    }
    static DesktopAnnouncement Firing(const QString& text, bool deleteOffered = true)
    {
        return {text, "Due at 9:00am", true, true, 10, deleteOffered};
    }
};

TEST_F(DesktopNotifierTest, AnAnnouncementStaysUntilItIsWithdrawn)
{
    StartService();
    TFreedesktopNotifier notifier(Client());
    notifier.Announce({"Call Bob", "Call <Bob> & Ann", true, false, 10, false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.ShownId() != 0; }, 5000));

    ASSERT_EQ(service.Notified.size(), 1u);
    const auto& call = service.Notified[0];
    EXPECT_EQ(call.appName, "Nudgeon!");
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.summary, "Call Bob");
    // The body is escaped as markup; the summary is sent as it is.
    EXPECT_EQ(call.body, "Call &lt;Bob&gt; &amp; Ann");
    EXPECT_TRUE(call.actions.isEmpty());
    // Urgency 2 is the specification's critical level.
    EXPECT_EQ(call.hints.value("urgency").toInt(), 2);
    // An expire timeout of 0 asks the service never to expire the notification.
    EXPECT_EQ(call.expireTimeout, 0);
    // The first number from the fake: nextId 41 pre-incremented.
    EXPECT_EQ(notifier.ShownId(), 42u);

    notifier.Withdraw();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.Closed.empty(); }, 5000));
    EXPECT_EQ(service.Closed, std::vector<uint>{42});
    EXPECT_EQ(notifier.ShownId(), 0u);
}

TEST_F(DesktopNotifierTest, ButtonsAreOfferedOnlyWhereTheServiceShowsThem)
{
    const struct {
        QStringList capabilities;
        bool deleteOffered;
        QStringList actions;
        int urgency;
    } cases[] = {
        {{"body", "actions"},
         true,
         {"default", "Show", "snooze", "Snooze 10 minutes", "done", "Done", "delete", "Delete"},
         2},
        {{"body", "actions"},
         false,
         {"default", "Show", "snooze", "Snooze 10 minutes", "done", "Done"},
         1},
        {{"body"}, true, {}, 2},
    };
    StartService();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capabilities.join(' ').toStdString());
        // Set before each notifier is made, since each one asks for capabilities once.
        service.Capabilities = c.capabilities;
        service.Notified.clear();
        // Each notifier asks the service once.
        TFreedesktopNotifier notifier(Client());
        DesktopAnnouncement firing = Firing("Call Bob", c.deleteOffered);
        firing.Critical = c.urgency == 2;
        notifier.Announce(firing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.ShownId() != 0; }, 5000));
        ASSERT_EQ(service.Notified.size(), 1u);
        EXPECT_EQ(service.Notified[0].actions, c.actions);
        EXPECT_EQ(service.Notified[0].hints.value("urgency").toInt(), c.urgency);
        // Drops the client so the next notifier gets a fresh connection.
        QDBusConnection::disconnectFromBus("client");
    }
}

TEST_F(DesktopNotifierTest, AnActionAnswersOnlyTheNotificationOfTheFiringShownNow)
{
    const struct {
        const char* action;
        std::vector<int> answers;
    } cases[] = {
        {"snooze", {-10}},         {"done", {AnswerDone}}, {"delete", {AnswerDelete}},
        {"default", {AnswerNone}}, {"something-else", {}},
    };
    StartService();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        TFreedesktopNotifier notifier(Client());
        std::vector<int> answers;
        notifier.Answered = [&](int answer) {
            answers.push_back(answer);
        };
        notifier.Announce(Firing("Call Bob"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.ShownId() != 0; }, 5000));
        const uint first = notifier.ShownId();
        // The next firing gets a notification of its own; the first one's buttons are dead.
        notifier.Announce(Firing("Water the plants"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.ShownId() != 0; }, 5000));
        const uint second = notifier.ShownId();
        EXPECT_NE(first, second);
        EXPECT_EQ(service.Notified.back().replacesId, 0u);
        Emit("ActionInvoked", {first, QString("done")});
        // Number 7 was never handed to this notifier.
        Emit("ActionInvoked", {uint(7), QString("done")}); // from an earlier run
        Emit("ActionInvoked", {second, QString(c.action)});
        // Signals of one sender arrive in order: a Done after it shows that the ones before
        // are in. An answer ends the notification, so a Done after one answers nothing.
        Emit("ActionInvoked", {second, QString("done")});
        std::vector<int> expected = c.answers;
        // A body click and an unknown action leave the notification open, so the trailing Done is
        // answered too. "default", for example, gives {AnswerNone, AnswerDone}.
        if (c.answers.empty() || c.answers[0] == AnswerNone)
            expected.push_back(AnswerDone);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == expected.size(); }, 5000));
        EXPECT_EQ(answers, expected);
        QDBusConnection::disconnectFromBus("client");
    }
}

TEST_F(DesktopNotifierTest, ADismissedNotificationAnswersNothing)
{
    StartService();
    TFreedesktopNotifier notifier(Client());
    int answers = 0;
    notifier.Answered = [&](int) {
        ++answers;
    };
    notifier.Announce(Firing("Call Bob"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.ShownId() != 0; }, 5000));
    const uint id = notifier.ShownId();
    // Reason 2 is the specification's dismissal by the user.
    Emit("NotificationClosed", {id, uint(2)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.ShownId() == 0; }, 5000));
    // An action for the dismissed number must be ignored.
    Emit("ActionInvoked", {id, QString("done")});
    // The next firing's click on its body comes after it, in order.
    notifier.Announce(Firing("Water the plants"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.ShownId() != 0; }, 5000));
    const uint next = notifier.ShownId();
    Emit("ActionInvoked", {next, QString("default")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 5000));
    // Exactly one answer: the Done for the dismissed notification counted for nothing.
    EXPECT_EQ(answers, 1);
    // The dismissed one is gone already: only the shown one is closed.
    notifier.Withdraw();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.Closed.empty(); }, 5000));
    EXPECT_EQ(service.Closed, std::vector<uint>{next});
}

TEST_F(DesktopNotifierTest, AWithdrawalBeforeTheServiceAnswersShowsNothingOrClosesIt)
{
    StartService();
    TFreedesktopNotifier notifier(Client());
    // Withdrawn while the service is asked what it can show: nothing is sent.
    notifier.Announce(Firing("Call Bob"));
    // Withdrawn while the capability query is still out.
    notifier.Withdraw();
    notifier.Announce(Firing("Call Bob"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.ShownId() != 0; }, 5000));
    // Only the second announcement reached Notify.
    EXPECT_EQ(service.Notified.size(), 1u);
    // Closes 42, the number already shown.
    notifier.Withdraw();
    // Withdrawn before the service answered with its number: closed once the number comes.
    notifier.Announce(Firing("Water the plants"));
    // Withdrawn while Notify's reply is still out; 43 is closed once it arrives.
    notifier.Withdraw();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.Closed.size() == 2; }, 5000));
    EXPECT_EQ(service.Closed, (std::vector<uint>{42, 43}));
    EXPECT_EQ(notifier.ShownId(), 0u);
}

// Qt keeps the session bus it reached first for the life of the process, so both cases share one
// test: had the first reached for a bus, the second would find that dead one.
TEST_F(DesktopNotifierTest, TheSessionBusIsReachedOnlyWhenTheSessionHasOne)
{
    const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir emptyRuntime;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // An empty runtime directory, so no session bus can be found there either.
    qputenv("XDG_RUNTIME_DIR", emptyRuntime.path().toUtf8());
    {
        // The default constructor reaches for the session bus.
        TFreedesktopNotifier notifier;
        notifier.Announce(Firing("Call Bob"));
        notifier.Withdraw();
        EXPECT_EQ(notifier.ShownId(), 0u);
    }

    StartService();
    // Only now does the session have a bus, with the service on it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    TFreedesktopNotifier notifier;
    notifier.Announce(Firing("Call Bob"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return notifier.ShownId() != 0; }, 5000));

    qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

TEST_F(DesktopNotifierTest, WithoutAServiceNothingHappensAndNothingBreaks)
{
    // A bus with no notification service registered.
    QDBusConnection client = Client();
    TFreedesktopNotifier notifier(client);
    notifier.Announce(Firing("Call Bob"));
    // The bus answers in order: once this answer is in, so is the error for the announcement.
    EXPECT_FALSE(client.interface()->isServiceRegistered("org.freedesktop.Notifications"));
    // Delivers the error reply to the notifier.
    QCoreApplication::processEvents();
    EXPECT_EQ(notifier.ShownId(), 0u);
    notifier.Withdraw();

    // A bus that cannot be reached: announcing and withdrawing must still do nothing.
    TFreedesktopNotifier unconnected(
        QDBusConnection::connectToBus("unix:path=/nonexistent", "none"));
    unconnected.Announce(Firing("Call Bob"));
    unconnected.Withdraw();
    EXPECT_EQ(unconnected.ShownId(), 0u);
    QDBusConnection::disconnectFromBus("none");
}

} // namespace
} // namespace nudgeon

#include "DesktopNotifierTest.moc"
