// The command line of the real program: a table of commands against a data folder with no
// copy running, and the same with one running, which carries them out and saves at once.
#include "AppProcess.h"
#include "store/DataFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace nudgeon::test {
namespace {

// Describes one command and what it must leave behind. RunTable runs the steps in order on one
// data folder, so each step sees the file that the steps before it left.
struct Step {
    QStringList words;
    // This is 0 on success. The table also expects 1 for an unknown id or for a repeating reminder
    // marked done, and 2 for input that doesn't parse.
    int exitCode;
    // Expected at the start of the output (exit 0) or of the errors (otherwise).
    QString text;
    // The one-time list's texts in the data file afterwards, with their statuses.
    QStringList file;
};

class ScriptEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        // UseNoonClock gave no clock, so the fake clock can't be used.
        if (!clock)
            GTEST_SKIP() << "libfaketime is needed";
    }

    // Starts the program copy's nudgeon binary without waiting. The caller owns the returned
    // process and hands it to Finish, which deletes it. The environment is ProgramEnvironment for
    // the runtime folder, with each entry of program.Extra set on top, overriding any variable of
    // the same name.
    QProcess* StartCommand(const QStringList& words, const QString& folder = {})
    {
        auto* process = new QProcess;
        // When a folder is given, relative file names in the command resolve against it; the
        // export and import steps below rely on this.
        if (!folder.isEmpty())
            process->setWorkingDirectory(folder);
        QProcessEnvironment environment = ProgramEnvironment(runtime.path(), {});
        for (const QString& name : program.Extra.keys())
            environment.insert(name, program.Extra.value(name));
        process->setProcessEnvironment(environment);
        process->start(program.FilePath("nudgeon"), words);
        return process;
    }
    static CommandRun Finish(QProcess* process)
    {
        // Waits up to 60 s, then collects the exit code, output and errors before deleting the
        // process.
        process->waitForFinished(60000);
        CommandRun run{process->exitCode(), QString::fromUtf8(process->readAllStandardOutput()),
                       QString::fromUtf8(process->readAllStandardError())};
        delete process;
        return run;
    }
    CommandRun Run(const QStringList& words, const QString& folder = {})
    {
        return Finish(StartCommand(words, folder));
    }

    // Returns the one-time list in file order, each text with " (done)" appended when its status
    // is rsDone, e.g. {"Tea (done)", "Call Bob"}; repeating reminders never appear.
    QStringList FileTexts()
    {
        QStringList texts;
        for (const auto& reminder : ReadDataFile(program.FilePath("Nudgeon.dat")).oneTime)
            texts << QString::fromStdString(reminder->Description) +
                         (reminder->Status == rsDone ? " (done)" : "");
        return texts;
    }

    void RunTable()
    {
        // The file keeps the list in alarm order. Tea, at 15:00 on the clock's day, lands ahead of
        // Call Bob in 2030, and snoozing Call Bob by a day leaves that order.
        const std::vector<Step> steps{
            {{"add", "Call Bob", "--at", "2030-01-02 09:00"},
             0,
             "Added reminder 1: Call Bob, 2030-01-02 09:00",
             {"Call Bob"}},
            {{"add", "Tea", "--at", "15:00", "--event", "show"},
             0,
             "Added reminder 2: Tea",
             {"Tea", "Call Bob"}},
            {{"add-repeating", "Stand-up", "--days", "mon,wed,fri", "--time", "09:00"},
             0,
             "Added reminder 3: Stand-up, On Days: MWF at 09:00",
             {"Tea", "Call Bob"}},
            {{"list"},
             0,
             "2\tTea\tToday at 3:00pm\tPending\n1\tCall Bob\tJan 02, 2030 9:00am",
             {"Tea", "Call Bob"}},
            {{"list", "--repeating", "--json"},
             0,
             "[\n  {\"id\": 3, \"text\": \"Stand-up\"",
             {"Tea", "Call Bob"}},
            {{"done", "2"}, 0, "Marked reminder 2: Tea done", {"Tea (done)", "Call Bob"}},
            {{"snooze", "1", "--for", "1d"},
             0,
             "Reminder 1: Call Bob fires again at ",
             {"Tea (done)", "Call Bob"}},
            {{"add", "Tea", "--at", "2026-02-31 18:00"},
             2,
             "nudgeon: --at \"2026-02-31 18:00\": no such date",
             {"Tea (done)", "Call Bob"}},
            {{"delete", "99"}, 1, "No reminder 99", {"Tea (done)", "Call Bob"}},
            {{"done", "3"}, 1, "Reminder 3: Stand-up repeats", {"Tea (done)", "Call Bob"}},
            {{"purge", "--done"}, 0, "Deleted 1 reminders marked Done", {"Call Bob"}},
            {{"delete", "3"}, 0, "Deleted reminder 3: Stand-up", {"Call Bob"}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.words.join(' ').toStdString());
            // Taken before the run, so that a failing step can show the file was not rewritten.
            const QString before = VersionOf(program.FilePath("Nudgeon.dat"));
            const CommandRun run = Run(step.words);
            EXPECT_EQ(run.ExitCode, step.exitCode) << run.Errors.toStdString();
            // Successful steps are checked against standard output, and failing ones against
            // standard error.
            const QString& text = step.exitCode == 0 ? run.Output : run.Errors;
            EXPECT_TRUE(text.startsWith(step.text)) << text.toStdString();
            EXPECT_EQ(FileTexts(), step.file);
            // Bad input and a missing reminder write nothing.
            if (step.exitCode != 0) {
                EXPECT_EQ(VersionOf(program.FilePath("Nudgeon.dat")), before);
            }
        }
    }

    RuntimeDir runtime;
    ProgramCopy program;
    // Declared after program, so it is initialised with the built copy. It is empty when the fake
    // clock can't be had, which SetUp turns into a skip.
    std::optional<NoonClock> clock = UseNoonClock(program);
};

TEST_F(ScriptEndToEnd, CommandsEditTheDataFileWhenNoCopyRuns)
{
    RunTable();
}

// FileTexts runs after each step while the copy is still up, so a step passes only once the copy
// has written its change to the file.
TEST_F(ScriptEndToEnd, CommandsAreCarriedOutByTheRunningCopy)
{
    program.Start(runtime.path());
    ASSERT_TRUE(program.WaitUntilRunning()) << program.Output().toStdString();
    RunTable();
    // The running copy's lists are those the file holds, and stay so when it ends.
    EXPECT_TRUE(program.Terminate());
    // Call Bob is what the table's last step left.
    EXPECT_EQ(FileTexts(), QStringList{"Call Bob"});
}

TEST_F(ScriptEndToEnd, FiveAddsAtOnceEachLandOnceWithOrWithoutARunningCopy)
{
    // The file and its ids file are removed before each round, so both rounds start with ids from
    // 1.
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "not running");
        QFile::remove(program.FilePath("Nudgeon.dat"));
        QFile::remove(program.FilePath("Nudgeon.dat.ids"));
        if (running) {
            program.Start(runtime.path());
            ASSERT_TRUE(program.WaitUntilRunning()) << program.Output().toStdString();
        }
        std::vector<QProcess*> adds;
        // All five commands start before any is waited on, so they run at once against the same
        // data folder or running copy.
        for (int i = 1; i <= 5; ++i)
            adds.push_back(StartCommand(
                {"add", QString("Reminder %1").arg(i), "--in", QString("%1h").arg(i)}));
        for (QProcess* add : adds) {
            const CommandRun run = Finish(add);
            EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
        }
        if (running) {
            EXPECT_TRUE(program.Terminate());
        }
        EXPECT_EQ(FileTexts(), (QStringList{"Reminder 1", "Reminder 2", "Reminder 3", "Reminder 4",
                                            "Reminder 5"}));
        const CommandRun list = Run({"list"});
        QStringList ids;
        // The id is the first tab-separated field of each list line. Sorting drops the alarm
        // order, so only the set of ids is compared.
        for (const QString& line : list.Output.split('\n', Qt::SkipEmptyParts))
            ids << line.section('\t', 0, 0);
        ids.sort();
        EXPECT_EQ(ids, (QStringList{"1", "2", "3", "4", "5"})) << list.Output.toStdString();
    }
}

TEST_F(ScriptEndToEnd, CalendarsGoOutAndComeBackWithOrWithoutARunningCopy)
{
    ASSERT_EQ(Run({"add", "Call Bob", "--at", "2030-01-02 09:00", "--event", "show"}).ExitCode, 0);
    ASSERT_EQ(Run({"add", "Tea", "--at", "2030-01-03 15:30"}).ExitCode, 0);
    ASSERT_EQ(Run({"add-repeating", "Stand-up", "--days", "mon,wed,fri", "--time", "09:00",
                   "--every", "15", "--until", "10:00"})
                  .ExitCode,
              0);
    // Takes both listings before the export; after importing into an emptied folder they must come
    // out the same.
    const QString lists = Run({"list"}).Output + Run({"list", "--repeating"}).Output;

    // A name relative to the folder the command runs in.
    QTemporaryDir work;
    const CommandRun exported = Run({"export", "reminders.ics"}, work.path());
    EXPECT_EQ(exported.ExitCode, 0) << exported.Errors.toStdString();
    EXPECT_EQ(exported.Output, "Exported 3 reminders to " + work.filePath("reminders.ics") + "\n");

    // Into an empty data folder, through the running copy.
    for (const char* name : {"Nudgeon.dat", "Nudgeon.dat.ids", "Nudgeon.dat.uids"})
        QFile::remove(program.FilePath(name));
    // The data folder is empty now, so the import goes through the running copy and has to add all
    // three reminders.
    program.Start(runtime.path());
    ASSERT_TRUE(program.WaitUntilRunning()) << program.Output().toStdString();
    CommandRun imported = Run({"import", "reminders.ics"}, work.path());
    EXPECT_EQ(imported.ExitCode, 0) << imported.Errors.toStdString();
    EXPECT_EQ(imported.Output, "3 reminders added, 0 updated, 0 unchanged\n");
    EXPECT_EQ(Run({"list"}).Output + Run({"list", "--repeating"}).Output, lists);
    // Importing the same file again matches what it added before: all three are unchanged and none
    // is doubled.
    imported = Run({"import", "reminders.ics"}, work.path());
    EXPECT_EQ(imported.Output, "0 reminders added, 0 updated, 3 unchanged\n");

    // A file that is no calendar changes nothing.
    QFile notes(work.filePath("notes.ics"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Buy milk\n");
    notes.close();
    const QString before = VersionOf(program.FilePath("Nudgeon.dat"));
    const CommandRun refused = Run({"import", "notes.ics"}, work.path());
    // Exit 2, as for the unparsable input in the table.
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_EQ(refused.Errors, work.filePath("notes.ics") +
                                  ", line 1: this is not an iCalendar file (it must begin with "
                                  "BEGIN:VCALENDAR)\nNothing was imported.\n");
    EXPECT_EQ(VersionOf(program.FilePath("Nudgeon.dat")), before);
    EXPECT_TRUE(program.Terminate());

    // And with no copy running, a dry run tells without writing.
    const QString ended = VersionOf(program.FilePath("Nudgeon.dat"));
    // An absolute path is given, so no working folder is set.
    const CommandRun dry = Run({"import", "--dry-run", work.filePath("reminders.ics")});
    EXPECT_EQ(dry.Output, "Importing will give:\n0 reminders added, 0 updated, 3 unchanged\n");
    EXPECT_EQ(VersionOf(program.FilePath("Nudgeon.dat")), ended);
    // Stand-up is not listed here, because FileTexts reads only the one-time list.
    EXPECT_EQ(FileTexts(), (QStringList{"Call Bob", "Tea"}));

    // A repetition no days rule gives comes in for its next occurrence, or not at all.
    QFile fortnightly(work.filePath("fortnightly.ics"));
    ASSERT_TRUE(fortnightly.open(QIODevice::WriteOnly));
    fortnightly.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\n"
                      "UID:fortnight-1\r\nDTSTART:20361229T090000\r\n"
                      "RRULE:FREQ=WEEKLY;INTERVAL=2\r\nSUMMARY:Every other week\r\n"
                      "END:VEVENT\r\nEND:VCALENDAR\r\n");
    fortnightly.close();
    // With --exact-only, the two-week repetition is skipped and nothing is added.
    const CommandRun exact = Run({"import", "--exact-only", "fortnightly.ics"}, work.path());
    EXPECT_EQ(exact.ExitCode, 0) << exact.Errors.toStdString();
    EXPECT_EQ(exact.Output, "0 reminders added, 0 updated, 0 unchanged\n1 skipped:\n"
                            "  line 4 \"Every other week\": it repeats every 2 weeks\n");
    EXPECT_EQ(FileTexts(), (QStringList{"Call Bob", "Tea"}));
    const CommandRun next = Run({"import", "fortnightly.ics"}, work.path());
    EXPECT_TRUE(next.Output.startsWith("1 reminder added")) << next.Output.toStdString();
    // Its occurrences start in late 2036, after both 2030 reminders, so it lands last.
    EXPECT_EQ(FileTexts(), (QStringList{"Call Bob", "Tea", "Every other week"}));
}

TEST_F(ScriptEndToEnd, HelpAndVersionNeedNoDataFile)
{
    const CommandRun help = Run({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Output.startsWith("Usage: nudgeon")) << help.Output.toStdString();
    const CommandRun version = Run({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_TRUE(version.Output.startsWith("Nudgeon 0.")) << version.Output.toStdString();
    // Neither command creates the data file.
    EXPECT_FALSE(QFile::exists(program.FilePath("Nudgeon.dat")));
}

} // namespace
} // namespace nudgeon::test
