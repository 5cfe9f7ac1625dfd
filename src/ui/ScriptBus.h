// The running program's scripting interface on the user's session bus: the command line's
// commands as methods, and signals when a reminder fires and when the lists change.
// docs/app.nudgeon.Reminders.xml describes it.
#pragma once

#include "script/ScriptRunner.h"

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace nudgeon {

class ScriptBus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.nudgeon.Reminders")

public:
    static constexpr const char* ServiceName = "app.nudgeon.Nudgeon";
    static constexpr const char* ObjectPath = "/Reminders";

    // Carries out the words of a command line's command and replies when done.
    using Runner = std::function<void(const QStringList& words,
                                      std::function<void(const ScriptResult& result)> reply)>;

    explicit ScriptBus(Runner run, QObject* parent = nullptr);
    // Takes the name on the session bus; false without one, or when the name is taken.
    bool Register();

public slots:
    // when: "2026-12-24 18:00", "18:00" or "+25m"; event: show, play, both, nothing or empty
    // for both. Returns the new reminder's number.
    uint AddReminder(const QString& text, const QString& when, const QString& sound,
                     const QString& event, const QDBusMessage& message);
    // rule: the command line's options of add-repeating, e.g. {"--days", "mon,fri", "--time",
    // "09:00"}.
    uint AddRepeatingReminder(const QString& text, const QStringList& rule,
                              const QDBusMessage& message);
    // The list as JSON, as `nudgeon list --json` prints it.
    QString List(bool repeating, const QDBusMessage& message);
    // The next firings as JSON, as `nudgeon next N --json` prints them.
    QString Next(int count, const QDBusMessage& message);
    // answer: "done", "delete" or "snooze 10m"; returns what the command line prints.
    QString Answer(uint id, const QString& answer, const QDBusMessage& message);
    // status: "done" or "expired".
    QString Purge(const QString& status, const QDBusMessage& message);

signals:
    void ReminderFired(uint id, const QString& text);
    void ListsChanged();

private:
    // Replies later, with the number of the reminder added or with the command's output; a
    // failure replies with an error carrying the command line's message.
    void Run(const QStringList& words, const QDBusMessage& message, bool replyWithId);

    Runner run_;
};

} // namespace nudgeon
