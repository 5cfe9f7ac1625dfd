#include "ui/ScriptMode.h"

#include "calendar/CalendarScript.h"
#include "store/DataFileStore.h"
#include "store/ProgramDir.h"
#include "sync/SyncCommand.h"
#include "sync/SyncEngine.h"
#include "ui/SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>
#include <iostream>

namespace nudgeon {
namespace {

// Script commands that find the data file taken by another script command try again for
// up to ten seconds.
constexpr int LockAttempts = 100;
constexpr unsigned long LockRetryMs = 100;

bool ChangesTheLists(const ScriptCommand& command)
{
    // An export only gives UIDs, which it can do without while the file cannot be saved.
    return command.Verb != ScriptVerb::List && command.Verb != ScriptVerb::Next &&
           command.Verb != ScriptVerb::Export &&
           !(command.Verb == ScriptVerb::Import && command.DryRun);
}

// No copy runs, and this one holds the locks a copy would take: the data file is its own.
int RunOnTheDataFile(const ScriptCommand& command)
{
    DataFileStore store(DataFileIn(ProgramDir()),
                        [](const std::string& problem) { std::cerr << problem << "\n"; });
    ReminderList oneTime;
    ReminderList repeating;
    try {
        store.LoadFromDisk(oneTime, repeating);
    } catch (const std::exception& error) {
        std::cerr << "nudgeon: " << error.what() << "\n";
        return ScriptFailed;
    }
    if (ChangesTheLists(command) && !store.SaveRefusal().empty()) {
        std::cerr << "nudgeon: " << store.SaveRefusal() << "\n";
        return ScriptFailed;
    }
    ReminderGridRows oneTimeRows;
    ReminderGridRows repeatingRows;
    oneTimeRows.AssignReminders(std::move(oneTime));
    repeatingRows.AssignReminders(std::move(repeating));
    ReminderCommands commands(oneTimeRows, repeatingRows, [&] {
        store.SaveToDisk(oneTimeRows.Reminders(), repeatingRows.Reminders());
    });
    store.Saved = [&] {
        try {
            NoteChangesForSync(SyncStateFileFor(store.Path()), oneTimeRows.Reminders(),
                               repeatingRows.Reminders(), Now());
        } catch (const std::exception&) {
            // Without the note a conflict is judged by when the next sync found the change.
        }
    };
    try {
        const ScriptResult result =
            command.Verb == ScriptVerb::Sync
                ? RunSyncCommand(command, commands, oneTimeRows, repeatingRows,
                                 DataFileIn(ProgramDir()), SettingsPath())
                : RunAnyScriptCommand(command, commands, oneTimeRows, repeatingRows, Now());
        (result.ExitCode == ScriptOk ? std::cout : std::cerr) << result.Output;
        return result.ExitCode;
    } catch (const std::exception& error) {
        // The save failed: the file is as it was.
        std::cerr << "nudgeon: " << error.what() << "\n";
        return ScriptFailed;
    }
}

} // namespace

int RunScriptMode(const std::vector<std::string>& words)
{
    const ScriptParse parse = ParseScriptCommand(words, Now());
    if (!parse.Command) {
        std::cerr << "nudgeon: " << parse.Error << "\n";
        return ScriptBadInput;
    }
    if (parse.Command->Verb == ScriptVerb::Help) {
        std::cout << ScriptUsage();
        return ScriptOk;
    }
    if (parse.Command->Verb == ScriptVerb::Version) {
        std::cout << "Nudgeon " << NUDGEON_VERSION << "\n";
        return ScriptOk;
    }
    QStringList handed;
    for (const std::string& word : words)
        handed << QString::fromStdString(word);
    // The running copy has a folder of its own: it gets the file's whole path.
    const ScriptVerb verb = parse.Command->Verb;
    if (verb == ScriptVerb::Import || verb == ScriptVerb::Export)
        for (qsizetype i = 1; i < handed.size(); ++i)
            if (!handed[i].startsWith("--"))
                handed[i] = QString::fromStdString(parse.Command->File);
    std::optional<TPreviousInstance::ScriptReply> reply;
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        const TPreviousInstance instance(QCoreApplication::applicationFilePath(), {},
                                         QString::fromStdString(ProgramDir().string()));
        if (!instance.PreviousFound)
            return RunOnTheDataFile(*parse.Command);
        reply = instance.SendScript(handed);
        if (!reply || reply->Listening)
            break;
        // Another script command holds the data file for a moment.
        QThread::msleep(LockRetryMs);
    }
    if (!reply || !reply->Listening) {
        std::cerr << "nudgeon: the running Nudgeon did not answer in time; a dialog or a "
                     "reminder's window may be waiting there\n";
        return ScriptFailed;
    }
    (reply->ExitCode == ScriptOk ? std::cout : std::cerr) << reply->Output.toStdString();
    return reply->ExitCode;
}

} // namespace nudgeon
