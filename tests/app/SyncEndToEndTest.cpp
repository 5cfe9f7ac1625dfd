// Two data folders of the real program kept in step through a real CalDAV server (Radicale
// and xandikos, started by the test), with another client editing the same events.
#include "AppProcess.h"
#include "CalDavServer.h"
#include "store/DataFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nudgeon::test {
namespace {

// tests/app/fault_proxy.py between the program and the server, told how to fail through a
// file it reads before each request.
class FaultProxy {
public:
    explicit FaultProxy(const QString& target)
    {
        port_ = FreeLocalPort();
        process_.start("/usr/bin/python3",
                       {QString(NUDGEON_TESTS_DIR) + "/app/fault_proxy.py", QString::number(port_),
                        target, control_.filePath("mode")});
        process_.waitForReadyRead(15000);
    }
    ~FaultProxy()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    bool IsReady() const { return process_.state() == QProcess::Running; }
    QString Url() const { return QString("http://127.0.0.1:%1/").arg(port_); }
    void Fail(const QString& mode)
    {
        QFile file(control_.filePath("mode"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(mode.toUtf8());
    }

private:
    QTemporaryDir control_;
    QProcess process_;
    int port_ = 0;
};

class SyncEndToEnd : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start()) << GetParam() << " is needed: " << server.Log().toStdString();
    }

    CommandRun Run(ProgramCopy& program, const QStringList& words)
    {
        QProcess process;
        // Each machine has a runtime folder of its own, where its running copy is found.
        QProcessEnvironment environment =
            ProgramEnvironment((&program == &laptop ? laptopRuntime : runtime).path(), {});
        environment.insert("NUDGEON_SYNC_PASSWORD", CalDavServer::Password());
        process.setProcessEnvironment(environment);
        process.start(program.FilePath("nudgeon"), words);
        process.waitForFinished(120000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    CommandRun Sync(ProgramCopy& program, const QString& url = {})
    {
        return Run(program, {"sync", "--server", url.isEmpty() ? server.Url() : url, "--user",
                             server.User()});
    }
    int EntriesInState(ProgramCopy& program)
    {
        QFile state(program.FilePath("Nudgeon.dat.sync"));
        return state.open(QIODevice::ReadOnly) ? static_cast<int>(state.readAll().count("\"href\""))
                                               : 0;
    }
    // Both lists as the command line shows them, without the reminders' numbers, which each
    // data folder gives on its own.
    QString Lists(ProgramCopy& program)
    {
        const QString text =
            Run(program, {"list"}).Output + "--\n" + Run(program, {"list", "--repeating"}).Output;
        QStringList lines = text.split('\n');
        for (QString& line : lines)
            line = line.section('\t', 1);
        lines.sort();
        return lines.join('\n');
    }
    void ExpectSynced(const CommandRun& run, int up, int down, int conflicts = 0)
    {
        EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString() << server.Log().toStdString();
        const QRegularExpression counts(QString(": %1 up, %2 down, %3 ")
                                            .arg(up)
                                            .arg(down)
                                            .arg(conflicts == 0
                                                     ? QString("no conflicts")
                                                     : QString("%1 conflict").arg(conflicts)));
        EXPECT_TRUE(run.Output.contains(counts)) << run.Output.toStdString();
    }

    CalDavServer server{GetParam()};
    RuntimeDir runtime;
    RuntimeDir laptopRuntime;
    ProgramCopy desktop;
    ProgramCopy laptop;
};

TEST_P(SyncEndToEnd, AddsAnswersAndDeletesOnOneMachineReachTheOther)
{
    ASSERT_EQ(Run(desktop, {"add", "Call Bob", "--at", "2030-01-02 09:00"}).ExitCode, 0);
    ASSERT_EQ(Run(desktop, {"add", "Tea", "--at", "2030-01-03 15:00", "--event", "show"}).ExitCode,
              0);
    ASSERT_EQ(Run(desktop, {"add-repeating", "Stand-up", "--days", "mon,wed,fri", "--time", "09:30",
                            "--every", "15", "--until", "10:30"})
                  .ExitCode,
              0);
    ExpectSynced(Sync(desktop), 3, 0);
    ExpectSynced(Sync(laptop), 0, 3);
    EXPECT_EQ(Lists(laptop), Lists(desktop));

    // Answers and deletes on the desktop, an add on the laptop.
    ASSERT_EQ(Run(desktop, {"done", "2"}).ExitCode, 0);
    ASSERT_EQ(Run(desktop, {"snooze", "1", "--for", "2h"}).ExitCode, 0);
    ASSERT_EQ(Run(desktop, {"delete", "3"}).ExitCode, 0);
    ASSERT_EQ(Run(laptop, {"add", "Dentist", "--at", "2030-02-01 08:15"}).ExitCode, 0);
    ExpectSynced(Sync(desktop), 3, 0);
    ExpectSynced(Sync(laptop), 1, 3);
    ExpectSynced(Sync(desktop), 0, 1);
    EXPECT_EQ(Lists(laptop), Lists(desktop));
    EXPECT_TRUE(Lists(desktop).contains("Dentist"));
    EXPECT_FALSE(Lists(desktop).contains("Stand-up"));
    EXPECT_TRUE(Lists(laptop).contains("Tea\t")) << Lists(laptop).toStdString();
    EXPECT_TRUE(Lists(laptop).contains("Done"));

    // Both files stay loadable, every reminder once.
    for (ProgramCopy* program : {&desktop, &laptop}) {
        const StoredLists stored = ReadDataFile(program->FilePath("Nudgeon.dat"));
        EXPECT_EQ(stored.oneTime.size(), 3u);
        EXPECT_TRUE(stored.repeating.empty());
    }

    // Nothing changed: nothing moves, and a server with sync tokens is asked once.
    const CommandRun quiet = Sync(desktop);
    ExpectSynced(quiet, 0, 0);
    if (QString(GetParam()) == "radicale") {
        EXPECT_TRUE(quiet.Output.contains("(1 request)")) << quiet.Output.toStdString();
    }
}

TEST_P(SyncEndToEnd, AConflictKeepsTheLaterChangeAndTheOtherBesideIt)
{
    ASSERT_EQ(Run(desktop, {"add", "Call Bob", "--at", "2030-01-02 09:00"}).ExitCode, 0);
    ASSERT_EQ(Run(desktop, {"add", "Water the plants", "--at", "2030-01-04 18:00"}).ExitCode, 0);
    ExpectSynced(Sync(desktop), 2, 0);
    const auto editElsewhere = [&](const QString& old, const QString& now, int minutes) {
        QProcess python;
        python.start("/usr/bin/python3", {QString(NUDGEON_TESTS_DIR) + "/app/edit_event.py",
                                          server.Url(), server.User(), CalDavServer::Password(),
                                          "Nudgeon", old, now, QString::number(minutes)});
        python.waitForFinished(60000);
        return python.exitCode() == 0 ? QString() : QString::fromUtf8(python.readAll());
    };

    // Changed here, then there (an hour later by its stamp): there wins, here is kept aside.
    ASSERT_EQ(Run(desktop, {"snooze", "1", "--for", "1d"}).ExitCode, 0);
    ASSERT_EQ(editElsewhere("Call Bob", "Call Bob at the office", 60), "");
    ExpectSynced(Sync(desktop), 0, 1, 1);
    QString lists = Lists(desktop);
    EXPECT_TRUE(lists.contains("Call Bob at the office\t")) << lists.toStdString();
    EXPECT_TRUE(lists.contains("Call Bob (conflicting copy)\t")) << lists.toStdString();

    // Changed there (an hour ago by its stamp), then here: here wins, there is kept aside.
    ASSERT_EQ(editElsewhere("Water the plants", "Water the garden", -60), "");
    ASSERT_EQ(Run(desktop, {"snooze", "2", "--for", "1d"}).ExitCode, 0);
    ExpectSynced(Sync(desktop), 2, 0, 1);
    lists = Lists(desktop);
    EXPECT_TRUE(lists.contains("Water the plants\t")) << lists.toStdString();
    EXPECT_TRUE(lists.contains("Water the garden (conflicting copy)\t")) << lists.toStdString();

    // The other machine gets every version, each once.
    Sync(desktop);
    Sync(laptop);
    EXPECT_EQ(Lists(laptop), Lists(desktop));
    EXPECT_EQ(ReadDataFile(laptop.FilePath("Nudgeon.dat")).oneTime.size(), 4u);
}

TEST_P(SyncEndToEnd, AServerThatIsDownLosesNothingAndTheNextSyncCatchesUp)
{
    ASSERT_EQ(Run(desktop, {"add", "Call Bob", "--at", "2030-01-02 09:00"}).ExitCode, 0);
    ExpectSynced(Sync(desktop), 1, 0);
    ASSERT_EQ(Run(desktop, {"add", "Tea", "--at", "2030-01-03 15:00"}).ExitCode, 0);
    server.Stop();
    const CommandRun failed = Sync(desktop);
    EXPECT_EQ(failed.ExitCode, 1);
    EXPECT_TRUE(failed.Errors.contains("sync failed")) << failed.Errors.toStdString();
    EXPECT_EQ(ReadDataFile(desktop.FilePath("Nudgeon.dat")).oneTime.size(), 2u);

    ASSERT_TRUE(server.Start());
    ExpectSynced(Sync(desktop), 1, 0);
    ExpectSynced(Sync(laptop), 0, 2);
    EXPECT_EQ(Lists(laptop), Lists(desktop));
}

TEST_P(SyncEndToEnd, TheRunningProgramSyncsByItselfAfterAChangeWithoutHoldingItsWindows)
{
    ASSERT_EQ(Run(desktop, {"add", "Call Bob", "--at", "2030-01-02 09:00"}).ExitCode, 0);
    ExpectSynced(Sync(desktop), 1, 0);
    desktop.Extra.insert("NUDGEON_SYNC_PASSWORD", CalDavServer::Password());
    desktop.Start(runtime.path());
    // The settings file is there already: the program is up once it has noted its window's
    // place in it.
    ASSERT_TRUE(WaitFor(
        [&] {
            QFile settings(desktop.FilePath("Nudgeon.INI"));
            return settings.open(QIODevice::ReadOnly) &&
                   settings.readAll().contains("[TMainForm_Placement]");
        },
        30000, &desktop.Process()))
        << desktop.Output().toStdString();

    // A change made in the running program goes up by itself a few seconds later.
    ASSERT_EQ(Run(desktop, {"add", "Tea", "--at", "2030-01-03 15:00"}).ExitCode, 0);
    CommandRun pulled;
    EXPECT_TRUE(WaitFor(
        [&] {
            pulled = Sync(laptop);
            return Lists(laptop).contains("Tea\t");
        },
        60000))
        << pulled.Output.toStdString() << pulled.Errors.toStdString() << "\nprogram:\n"
        << desktop.Output().toStdString() << "\nserver:\n"
        << server.Log().toStdString();

    // What the laptop changes comes down with a sync asked of the running program; the
    // command waits for the server while the program's windows go on.
    ASSERT_EQ(Run(laptop, {"delete", "1"}).ExitCode, 0);
    ExpectSynced(Sync(laptop), 1, 0);
    const CommandRun handed = Run(desktop, {"sync"});
    EXPECT_EQ(handed.ExitCode, 0) << handed.Errors.toStdString();
    EXPECT_TRUE(handed.Output.startsWith("Synced with")) << handed.Output.toStdString();
    EXPECT_FALSE(Lists(desktop).contains("Call Bob"));
    Sync(laptop);
    EXPECT_EQ(Lists(desktop), Lists(laptop));

    // With the server gone, the running program says so and keeps everything.
    server.Stop();
    const CommandRun failed = Run(desktop, {"sync"});
    EXPECT_EQ(failed.ExitCode, 1);
    EXPECT_TRUE(failed.Errors.contains("sync failed")) << failed.Errors.toStdString();
    EXPECT_TRUE(desktop.Terminate());
    EXPECT_EQ(ReadDataFile(desktop.FilePath("Nudgeon.dat")).oneTime.size(), 1u);
}

TEST_P(SyncEndToEnd, FailuresOnTheWayAndAKilledSyncLoseAndDuplicateNothing)
{
    FaultProxy proxy(server.Url());
    ASSERT_TRUE(proxy.IsReady());
    for (int i = 1; i <= 6; ++i)
        ASSERT_EQ(Run(desktop, {"add", QString("Reminder %1").arg(i), "--at",
                                QString("2030-01-%1 09:00").arg(i, 2, 10, QChar('0'))})
                      .ExitCode,
                  0);

    // The server answers 503 to everything, then the connection drops half-way through.
    proxy.Fail("503");
    CommandRun failed = Sync(desktop, proxy.Url());
    EXPECT_EQ(failed.ExitCode, 1);
    EXPECT_TRUE(failed.Errors.contains("503")) << failed.Errors.toStdString();
    proxy.Fail("after 9 drop");
    failed = Sync(desktop, proxy.Url());
    EXPECT_EQ(failed.ExitCode, 1) << failed.Output.toStdString();
    const int landed = EntriesInState(desktop);

    // A slow server, and the sync killed while it uploads.
    proxy.Fail("delay 0.4");
    QProcess slow;
    QProcessEnvironment environment = ProgramEnvironment(runtime.path(), {});
    environment.insert("NUDGEON_SYNC_PASSWORD", CalDavServer::Password());
    slow.setProcessEnvironment(environment);
    slow.start(desktop.FilePath("nudgeon"), {"sync"});
    EXPECT_TRUE(WaitFor([&] { return EntriesInState(desktop) > landed; }, 30000));
    slow.kill();
    slow.waitForFinished(5000);
    EXPECT_LT(EntriesInState(desktop), 6) << "killed before the end";

    // Once the way is clear, one sync puts everything right: every reminder there once.
    proxy.Fail("pass");
    const CommandRun done = Sync(desktop, proxy.Url());
    EXPECT_EQ(done.ExitCode, 0) << done.Errors.toStdString();
    EXPECT_EQ(EntriesInState(desktop), 6);
    ExpectSynced(Sync(laptop), 0, 6);
    EXPECT_EQ(Lists(laptop), Lists(desktop));
    EXPECT_EQ(ReadDataFile(laptop.FilePath("Nudgeon.dat")).oneTime.size(), 6u);
    ExpectSynced(Sync(desktop, proxy.Url()), 0, 0);
}

TEST_P(SyncEndToEnd, AWrongPasswordIsToldAndChangesNothing)
{
    if (QString(GetParam()) != "radicale")
        GTEST_SKIP() << "xandikos asks for no password";
    ASSERT_EQ(Run(desktop, {"add", "Call Bob", "--at", "2030-01-02 09:00"}).ExitCode, 0);
    QProcess process;
    QProcessEnvironment environment = ProgramEnvironment(runtime.path(), {});
    environment.insert("NUDGEON_SYNC_PASSWORD", "wrong");
    process.setProcessEnvironment(environment);
    process.start(desktop.FilePath("nudgeon"),
                  {"sync", "--server", server.Url(), "--user", server.User()});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                    .contains("the server refused the user name or password"));
    ExpectSynced(Sync(desktop), 1, 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncEndToEnd, testing::Values("radicale", "xandikos"),
                         [](const testing::TestParamInfo<const char*>& server) {
                             return std::string(server.param);
                         });

} // namespace
} // namespace nudgeon::test
