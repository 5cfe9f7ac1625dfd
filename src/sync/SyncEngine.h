// Two-way sync of both lists with a CalDAV calendar. A sync runs in two steps: first, on a
// copy of the lists and away from the window's thread, everything is settled with the server
// (local changes go up at once); then, in the window's thread, what came down is applied to
// the lists. A firing reminder never waits on the network.
#pragma once

#include "lists/ReminderGridRows.h"
#include "schedule/ReminderCommands.h"
#include "sync/CalDavClient.h"
#include "sync/SyncState.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace nudgeon {

struct SyncPlan {
    struct Change {
        QString Uid;
        // The reminder's hash when the plan was made; empty when it had none here. A reminder
        // changed since is left as it is, and its change goes up with the next sync.
        QString ExpectedHash;
        // Null: the reminder goes.
        std::unique_ptr<TReminder> Reminder;
        // Its state once applied; an empty href drops the entry.
        SyncEntry Entry;
    };
    std::vector<Change> Changes;
    int Up = 0;
    int Down = 0;
    int Conflicts = 0;
    QString Calendar;
    // Requests sent to the server: one when nothing changed and it keeps sync tokens.
    int Requests = 0;
};

// Settles the lists (a copy) with the server. What goes up is stored in `state` and written
// to `stateFile` as the sync goes, so a sync cut short loses nothing and duplicates nothing.
// Throws SyncError when the server cannot be reached or fails; the state is then as far as
// the sync got.
SyncPlan SyncWithServer(const ReminderList& oneTime, const ReminderList& repeating,
                        SyncState& state, const std::filesystem::path& stateFile,
                        CalDavClient& client, const QString& account, TDateTime now);

// Applies what came down to the lists (saved once) and writes the state.
void ApplySyncPlan(SyncPlan& plan, SyncState& state, const std::filesystem::path& stateFile,
                   ReminderCommands& commands, const ReminderGridRows& oneTime,
                   const ReminderGridRows& repeating);

// Notes when each reminder changed since the last sync (after each save of the lists), so a
// conflict is judged by when the change was made, not when the sync found it. Does nothing
// before the first sync.
void NoteChangesForSync(const std::filesystem::path& stateFile, const ReminderList& oneTime,
                        const ReminderList& repeating, TDateTime now);

// "2 up, 1 down, no conflicts".
std::string SyncReportText(const SyncPlan& plan);

// The text a reminder kept from a conflict gets.
inline constexpr const char* ConflictMark = " (conflicting copy)";

} // namespace nudgeon
