/*
 * Stores the sync state as one compact JSON object beside the data file, and computes the
 * per-reminder hash that tells a changed reminder from one last agreed with the server. Reading is
 * lenient: a missing or unreadable file gives an empty state, and missing fields give empty texts
 * or zero. Writing goes through QSaveFile, so the file is replaced whole or not at all.
 */
#include "sync/SyncState.h"

#include "calendar/CalendarExport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <stdexcept>

namespace nudgeon {

std::filesystem::path SyncStateFileFor(const std::filesystem::path& dataFile)
{
    std::filesystem::path file = dataFile;
    // Appends to the whole name rather than replacing the extension: "lists.dat" gives
    // "lists.dat.sync".
    file += ".sync";
    return file;
}

SyncState ReadSyncState(const std::filesystem::path& file)
{
    QFile in(QString::fromStdString(file.string()));
    SyncState state;
    if (!in.open(QIODevice::ReadOnly))
        return state;
    // Text that is not a JSON object yields an empty object, so bad content also gives an empty
    // state rather than an error.
    const QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    state.Account = root.value("account").toString();
    state.Calendar = root.value("calendar").toString();
    state.Token = root.value("token").toString();
    const QJsonObject entries = root.value("entries").toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        state.Entries.insert(it.key(),
                             {entry.value("href").toString(), entry.value("etag").toString(),
                              entry.value("hash").toString(), entry.value("changedAt").toDouble()});
    }
    return state;
}

void WriteSyncState(const std::filesystem::path& file, const SyncState& state)
{
    QJsonObject entries;
    for (auto it = state.Entries.begin(); it != state.Entries.end(); ++it)
        entries.insert(it.key(), QJsonObject{{"href", it->Href},
                                             {"etag", it->Etag},
                                             {"hash", it->Hash},
                                             {"changedAt", it->ChangedAt}});
    const QJsonObject root{{"account", state.Account},
                           {"calendar", state.Calendar},
                           {"token", state.Token},
                           {"entries", entries}};
    QSaveFile out(QString::fromStdString(file.string()));
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed write leaves
    // the previous state file as it was; the thrown message carries QSaveFile's error text.
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 || !out.commit())
        throw std::runtime_error("Unable to write to " + file.string() + ": " +
                                 out.errorString().toStdString());
}

QString ReminderHash(const TReminder& reminder)
{
    const bool repeating = reminder.Kind == rkRepeating;
    // Fields are joined with "|" in a fixed order. A repeating reminder hashes its start, days,
    // interval and end, any other its alarm time, so a field its kind does not use never changes
    // the hash. Status counts only as done or not done. Changing this order or format makes no
    // stored hash match, so every reminder looks changed at the next sync.
    const std::string fields =
        std::to_string(reminder.Kind) + "|" + std::to_string(reminder.EventType) + "|" +
        reminder.Description + "|" + reminder.SoundFile + "|" +
        (reminder.Status == rsDone ? "done" : "") + "|" + (reminder.ReservedFlag ? "1" : "0") +
        "|" +
        (repeating ? ExactNumber(reminder.StartTime) + "|" + reminder.DaysSpec + "|" +
                         std::to_string(reminder.RepeatEvery) + "|" +
                         (reminder.HasUntil ? "1" : "0") + "|" + ExactNumber(reminder.EndTime)
                   : ExactNumber(reminder.AlarmTime));
    // SHA-1 as lowercase hex, 40 characters.
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(fields), QCryptographicHash::Sha1)
            .toHex());
}

} // namespace nudgeon
