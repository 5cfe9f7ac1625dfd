// What the last sync left: the calendar, its sync token, and for each reminder its event's
// href and ETag and the reminder as last agreed with the server (a hash of its fields). Kept
// in a file of its own beside the data file ("<data file>.sync"); the data file does not change.
#pragma once

#include "model/Reminder.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <filesystem>

namespace nudgeon {

struct SyncEntry {
    QString Href;
    QString Etag;
    // The reminder's fields when server and lists last agreed.
    QString Hash;
    // When a local change since then was first seen (local time), 0 for none.
    TDateTime ChangedAt = 0;
};

struct SyncState {
    // Whose calendar this is: a state made for another account or calendar starts afresh.
    QString Account;
    QString Calendar;
    QString Token;
    QMap<QString, SyncEntry> Entries; // by UID
};

std::filesystem::path SyncStateFileFor(const std::filesystem::path& dataFile);
// A missing or unreadable file gives an empty state.
SyncState ReadSyncState(const std::filesystem::path& file);
// Replaces the file whole or not at all; throws with the cause when it cannot.
void WriteSyncState(const std::filesystem::path& file, const SyncState& state);

// The fields that travel to the server, as one text's hash: what tells whether a reminder
// changed since the last sync.
QString ReminderHash(const TReminder& reminder);

} // namespace nudgeon
