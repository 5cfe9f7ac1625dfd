// The main window and the command line: script commands handed over by later copies.
#include "calendar/CalendarScript.h"
#include "sync/SyncEngine.h"
#include "ui/MainWindow.h"
#include "ui/ScriptBus.h"

#include <QApplication>
#include <QTimer>

namespace nudgeon {
namespace {

// How often a script command waiting for a dialog or a reminder's window looks again.
constexpr int ScriptRetryMs = 250;

} // namespace

void TMainForm::ServeScripts()
{
    if (justOne_ != nullptr) {
        justOne_->RunScript = [this](const QStringList& words,
                                     std::function<void(int, const QString&)> reply) {
            RunScript(words, [reply](const ScriptResult& result) {
                reply(result.ExitCode, QString::fromStdString(result.Output));
            });
        };
    }
    scriptBus_ = new ScriptBus(
        [this](const QStringList& words, std::function<void(const ScriptResult&)> reply) {
            RunScript(words, reply);
        },
        this);
    // Without a session bus the command line still reaches the program.
    const bool onBus = scriptBus_->Register();
    if (onBus)
        engine_->Fired = [this](const TReminder& reminder) {
            emit scriptBus_->ReminderFired(reminder.Id,
                                           QString::fromStdString(reminder.Description));
        };
    dataStore_.Saved = [this, onBus] {
        // While a sync runs, its thread keeps the state file; the change is found by it or
        // the next one.
        try {
            if (!syncing_)
                NoteChangesForSync(SyncStateFileFor(dataStore_.Path()),
                                   AlarmGrid->Rows().Reminders(),
                                   RepeatingAlarmGrid->Rows().Reminders(), Now());
        } catch (const std::exception&) {
            // Without the note a conflict is judged by when the next sync found the change.
        }
        if (onBus)
            emit scriptBus_->ListsChanged();
        SyncSoon();
    };
}

void TMainForm::RunScript(const QStringList& words,
                          const std::function<void(const ScriptResult& result)>& reply)
{
    // A dialog, an editor or a reminder's window holds rows it will come back to: the command
    // waits until it has closed.
    if (QApplication::activeModalWidget() != nullptr || engine_->Ticking()) {
        QTimer::singleShot(ScriptRetryMs, this, [this, words, reply] { RunScript(words, reply); });
        return;
    }
    std::vector<std::string> arguments;
    for (const QString& word : words)
        arguments.push_back(word.toStdString());
    const ScriptParse parse = ParseScriptCommand(arguments, Now());
    if (!parse.Command) {
        reply({ScriptBadInput, parse.Error + "\n", 0});
        return;
    }
    if (parse.Command->Verb == ScriptVerb::Sync) {
        SyncNow(*parse.Command, reply);
        return;
    }
    const ScriptResult result = RunAnyScriptCommand(*parse.Command, *commands_, AlarmGrid->Rows(),
                                                    RepeatingAlarmGrid->Rows(), Now());
    AlarmGrid->RowsChanged();
    RepeatingAlarmGrid->RowsChanged();
    SetButtons();
    reply(result);
}

} // namespace nudgeon
