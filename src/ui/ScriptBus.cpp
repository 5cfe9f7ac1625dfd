/*
 * ScriptBus puts reminder commands on the session D-Bus. Each exported slot turns its arguments
 * into a list of command words and hands that list, through Run, to the runner given at
 * construction. Run marks the call's reply as delayed and sends the real reply from the runner's
 * callback, so the slots' own return values of 0 or an empty string never reach the caller.
 * Register must succeed before any call can arrive.
 */
#include "ui/ScriptBus.h"

#include "notification/DesktopNotifier.h"

#include <QDBusConnection>

namespace nudgeon {
ScriptBus::ScriptBus(Runner run, QObject* parent) : QObject(parent), run_(std::move(run)) {}

bool ScriptBus::Register()
{
    QDBusConnection bus = SessionBusIfRunning();
    // Registration fails when the bus is not connected or when another process already owns
    // ServiceName; Register then returns false and no object is exported.
    if (!bus.isConnected() || !bus.registerService(ServiceName))
        return false;
    return bus.registerObject(ObjectPath, this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
}

uint ScriptBus::AddReminder(const QString& text, const QString& when, const QString& sound,
                            const QString& event, const QDBusMessage& message)
{
    QStringList words{"add", text};
    // A leading "+" marks a relative time: "+30m" becomes "--in 30m", and anything else is passed
    // on as "--at".
    if (when.startsWith('+'))
        words << "--in" << when.mid(1);
    else
        words << "--at" << when;
    if (!sound.isEmpty())
        words << "--sound" << sound;
    if (!event.isEmpty())
        words << "--event" << event;
    // Passing true makes the reply carry the new reminder's id instead of the command's output.
    Run(words, message, true);
    return 0;
}

uint ScriptBus::AddRepeatingReminder(const QString& text, const QStringList& rule,
                                     const QDBusMessage& message)
{
    // The rule words are appended exactly as the caller sent them.
    Run(QStringList{"add-repeating", text} + rule, message, true);
    return 0;
}

QString ScriptBus::List(bool repeating, const QDBusMessage& message)
{
    QStringList words{"list", "--json"};
    if (repeating)
        words << "--repeating";
    Run(words, message, false);
    return {};
}

QString ScriptBus::Next(int count, const QDBusMessage& message)
{
    Run({"next", QString::number(count), "--json"}, message, false);
    return {};
}

QString ScriptBus::Answer(uint id, const QString& answer, const QDBusMessage& message)
{
    // For example, "snooze 10m" runs "snooze <id> --for 10m", and "done" runs "done <id>". Any
    // other answer, such as "later" or an empty string, runs a bare "answer" command and leaves
    // the reply to the runner's result.
    QStringList words = answer.split(' ', Qt::SkipEmptyParts);
    const QString verb = words.value(0);
    if (verb == "snooze" && words.size() == 2)
        Run({"snooze", QString::number(id), "--for", words[1]}, message, false);
    else if (words.size() == 1 && (verb == "done" || verb == "delete" || verb == "snooze"))
        Run({verb, QString::number(id)}, message, false);
    else
        Run({"answer"}, message, false);
    return {};
}

QString ScriptBus::Purge(const QString& status, const QDBusMessage& message)
{
    // The status becomes a flag, so "done" becomes "--done".
    Run({"purge", "--" + status}, message, false);
    return {};
}

void ScriptBus::Run(const QStringList& words, const QDBusMessage& message, bool replyWithId)
{
    // The reply must be marked as delayed before run_ is called, because the callback may run
    // later and build its reply from the captured copy of the message.
    message.setDelayedReply(true);
    run_(words, [message, replyWithId](const ScriptResult& result) {
        const QString output = QString::fromStdString(result.Output).trimmed();
        QDBusMessage reply;
        // Bad input maps to InvalidArgs and any other failure to Failed, each carrying the trimmed
        // output. A success replies with the id as a uint or with the untrimmed output text.
        if (result.ExitCode == ScriptBadInput)
            reply = message.createErrorReply(QDBusError::InvalidArgs, output);
        else if (result.ExitCode != ScriptOk)
            reply = message.createErrorReply(QDBusError::Failed, output);
        else if (replyWithId)
            reply = message.createReply(QVariant::fromValue(uint(result.Id)));
        else
            reply = message.createReply(QString::fromStdString(result.Output));
        // The reply is sent on the default session bus connection rather than a connection kept
        // from Register.
        QDBusConnection::sessionBus().send(reply);
    });
}

} // namespace nudgeon
