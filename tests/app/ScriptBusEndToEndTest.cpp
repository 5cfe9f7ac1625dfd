// The running program's scripting interface on a private session bus: a client adds and
// answers reminders, is told when one fires, and another user is refused.
#include "AppProcess.h"
#include "DBusMock.h"
#include "store/DataFile.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace nudgeon::test {
namespace {

// These are the bus name, object path and interface the program serves; SetUp waits for the name
// and subscribes to both signals through this path and interface.
const QString Service = "app.nudgeon.Nudgeon";
const QString Path = "/Reminders";
const QString Interface = "app.nudgeon.Reminders";

// Records the interface's signals.
class SignalLog : public QObject {
    Q_OBJECT

public:
    // Holds one entry per ReminderFired signal, with id and text joined by a space, e.g. "3
    // Stretch".
    QStringList Fired;
    int Changes = 0;

public slots:
    void ReminderFired(uint id, const QString& text)
    {
        Fired << QString("%1 %2").arg(id).arg(text);
    }
    void ListsChanged() { ++Changes; }
};

// Polls until `ready` holds, delivering the bus's signals meanwhile.
bool WaitWithEvents(const std::function<bool()>& ready, int timeoutMs)
{
    // processEvents runs inside each poll so that queued bus signals reach the SignalLog slots
    // while waiting; without it the log would not grow during the wait.
    return WaitFor(
        [&] {
            QCoreApplication::processEvents();
            return ready();
        },
        timeoutMs);
}

// Each test gets its own private bus, runtime folder and program copy; the copy is started in
// SetUp and ended in TearDown.
class ScriptBusEndToEnd : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Signals are delivered by an event loop, which needs the application object.
        static int argc = 1;
        static char name[] = "nudgeon_app_tests";
        static char* argv[] = {name, nullptr};
        // Only one QCoreApplication may exist, and the static local keeps it alive across every
        // test of the suite.
        if (QCoreApplication::instance() == nullptr)
            static QCoreApplication application(argc, argv);
    }

    void SetUp() override
    {
        ASSERT_TRUE(bus.Running()) << "dbus-daemon is needed";
        if (!clock.Available())
            GTEST_SKIP() << "libfaketime is needed";
        // The program is pointed at the private bus, so it registers its name there and not on the
        // user's session bus.
        program.Extra.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        program.Start(runtime.path());
        ASSERT_TRUE(program.WaitUntilRunning()) << program.Output().toStdString();
        // This is a named connection; TearDown drops it by this name, so the next test's SetUp
        // connects anew.
        client = QDBusConnection::connectToBus(bus.Address(), "script-client");
        ASSERT_TRUE(WaitFor(
            [&] { return client.interface()->isServiceRegistered(Service).value(); }, 10000));
        for (const char* name : {"ReminderFired", "ListsChanged"}) {
            // Builds the string Qt's SLOT() macro would give: a leading "1" and then the
            // signature, e.g. "1ReminderFired(uint,QString)" or "1ListsChanged()".
            const QByteArray slot = QByteArray("1") + name +
                                    (QByteArray(name) == "ReminderFired" ? "(uint,QString)" : "()");
            ASSERT_TRUE(client.connect(Service, Path, Interface, name, &log, slot.constData()));
        }
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus("script-client");
        program.Terminate();
    }

    QDBusMessage Call(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, method);
        call.setArguments(arguments);
        // Blocks for up to 30 s. The result is either the reply or an error message, and the tests
        // tell these apart by type() or errorName().
        return client.call(call, QDBus::Block, 30000);
    }

    PrivateBus bus;
    RuntimeDir runtime;
    ProgramCopy program;
    // Members are built in declaration order, so program already exists when clock is given it.
    MovableClock clock{program};
    QDBusConnection client{QString()};
    SignalLog log;
};

TEST_F(ScriptBusEndToEnd, AClientAddsListsAndAnswersRemindersAndHearsThemFire)
{
    const QDBusMessage added = Call("AddReminder", {"Call Bob", "2030-01-02 09:00", "", "show"});
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    // In the fresh data folder ids start at 1, so the repeating add that follows gets 2.
    EXPECT_EQ(added.arguments().value(0).toUInt(), 1u);
    const QDBusMessage repeating = Call(
        "AddRepeatingReminder", {"Stand-up", QStringList{"--days", "mon,fri", "--time", "09:00"}});
    EXPECT_EQ(repeating.arguments().value(0).toUInt(), 2u)
        << repeating.errorMessage().toStdString();
    const QDBusMessage list = Call("List", {false});
    EXPECT_TRUE(list.arguments().value(0).toString().contains("\"text\": \"Call Bob\""))
        << list.arguments().value(0).toString().toStdString();

    // A date that does not exist is refused as InvalidArgs rather than accepted.
    const QDBusMessage bad = Call("AddReminder", {"Tea", "2026-02-31 18:00", "", ""});
    EXPECT_EQ(bad.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_TRUE(bad.errorMessage().contains("no such date")) << bad.errorMessage().toStdString();
    EXPECT_EQ(Call("Answer", {99u, "done"}).errorName(), "org.freedesktop.DBus.Error.Failed");

    const QDBusMessage done = Call("Answer", {1u, "done"});
    EXPECT_EQ(done.arguments().value(0).toString(), "Marked reminder 1: Call Bob done\n");
    EXPECT_EQ(ReadDataFile(program.FilePath("Nudgeon.dat")).oneTime.at(0)->Status, rsDone);
    // Signals arrive asynchronously, so the count is polled rather than read straight after the
    // calls.
    EXPECT_TRUE(WaitWithEvents([&] { return log.Changes >= 3; }, 5000)) << log.Changes;

    // A reminder due in two minutes fires when the clock gets there.
    const QDBusMessage soon = Call("AddReminder", {"Stretch", "+2m", "", "show"});
    ASSERT_EQ(soon.type(), QDBusMessage::ReplyMessage) << soon.errorMessage().toStdString();
    // 125 s is 5 s past the two minutes.
    clock.PutForward(125);
    EXPECT_TRUE(WaitWithEvents([&] { return !log.Fired.isEmpty(); }, 20000));
    EXPECT_EQ(log.Fired,
              QStringList{QString("%1 Stretch").arg(soon.arguments().value(0).toUInt())});
}

// The session bus admits only its own user: another user's client cannot even connect, so
// it reaches neither the name nor the lists.
TEST_F(ScriptBusEndToEnd, AnotherUserIsRefused)
{
    // setpriv can only switch to another user's ids when it is run as root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    QProcess other;
    // dbus-send runs as uid and gid 65534 with no extra groups, and asks the owner's bus for
    // Purge.
    other.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "dbus-send",
                            "--bus=" + bus.Address(), "--print-reply", "--dest=" + Service, Path,
                            Interface + ".Purge", "string:done"});
    ASSERT_TRUE(other.waitForFinished(30000));
    EXPECT_NE(other.exitCode(), 0);
    // Refused by the bus itself, not for want of the tool.
    const QString refusal = QString::fromUtf8(other.readAllStandardError());
    EXPECT_TRUE(refusal.contains("Failed to")) << refusal.toStdString();
    QCoreApplication::processEvents();
    // Any signal from a Purge would be delivered here, and none has come.
    EXPECT_EQ(log.Changes, 0);
    EXPECT_FALSE(QFile::exists(program.FilePath("Nudgeon.dat.ids")));
    // The owner is answered.
    EXPECT_EQ(Call("Purge", {"done"}).type(), QDBusMessage::ReplyMessage);
}

} // namespace
} // namespace nudgeon::test

#include "ScriptBusEndToEndTest.moc"
