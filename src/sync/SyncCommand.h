// `nudgeon sync`: the settings it keeps, the password it finds, and one sync of both lists.
#pragma once

#include "script/ScriptRunner.h"
#include "sync/CalDavClient.h"

#include <filesystem>
#include <optional>

namespace nudgeon {

// [Sync] Server, User, Calendar in the settings file; the password is never kept there.
struct SyncSettings {
    std::string Server;
    std::string User;
    std::string Calendar = "Nudgeon";
    // [Sync] IntervalMinutes: how often the running program syncs by itself; 0 never (it
    // still syncs at its start and after each change).
    int IntervalMinutes = 15;
    bool Configured() const { return !Server.empty() && !User.empty(); }
};
SyncSettings ReadSyncSettings(const std::filesystem::path& settingsFile);
void WriteSyncSettings(const std::filesystem::path& settingsFile, const SyncSettings& settings);

// The stored settings with the command's --server, --user and --calendar, which are stored.
SyncSettings SyncSettingsFor(const ScriptCommand& command,
                             const std::filesystem::path& settingsFile);

// How long the running program waits before it tries again after `failures` failed syncs in a
// row: half a minute, doubled with each failure, never longer than the interval (or an hour).
int SyncRetryDelayMs(int failures, int intervalMinutes);

// The account to sync with, or the message that says what is missing.
struct AccountLookup {
    std::optional<CalDavAccount> Account;
    std::string Problem;
};
AccountLookup SyncAccount(const SyncSettings& settings);

// One sync, waiting for the server: the command line's, when no copy of the program runs.
// Stores the command's --server, --user and --calendar first.
ScriptResult RunSyncCommand(const ScriptCommand& command, ReminderCommands& commands,
                            const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                            const std::filesystem::path& dataFile,
                            const std::filesystem::path& settingsFile);

} // namespace nudgeon
