// The main window and the command line: script commands handed over by later copies.
#include "script/ScriptRunner.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QTimer>

namespace nudgeon {
namespace {

// How often a script command waiting for a dialog or a reminder's window looks again.
constexpr int ScriptRetryMs = 250;

} // namespace

void TMainForm::ServeScripts()
{
    if (justOne_ == nullptr)
        return;
    justOne_->RunScript = [this](const QStringList& words,
                                 std::function<void(int, const QString&)> reply) {
        RunScript(words, reply);
    };
}

void TMainForm::RunScript(const QStringList& words,
                          const std::function<void(int exitCode, const QString& output)>& reply)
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
        reply(ScriptBadInput, QString::fromStdString(parse.Error + "\n"));
        return;
    }
    const ScriptResult result = RunScriptCommand(*parse.Command, *commands_, AlarmGrid->Rows(),
                                                 RepeatingAlarmGrid->Rows(), Now());
    AlarmGrid->RowsChanged();
    RepeatingAlarmGrid->RowsChanged();
    SetButtons();
    reply(result.ExitCode, QString::fromStdString(result.Output));
}

} // namespace nudgeon
