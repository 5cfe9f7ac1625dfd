/*
 * Backs the sync command: keeps the [Sync] section of the settings file, finds the password for
 * server and user, and runs one sync. RunSyncCommand chains the steps: SyncSettingsFor merges
 * command-line options into the stored settings, SyncAccount turns them into a CalDavAccount or a
 * message, then the reminders get UIDs, SyncWithServer builds a plan against the server and
 * ApplySyncPlan writes it into the lists and the state file. SyncRetryDelayMs serves the running
 * program's own schedule.
 */
#include "sync/SyncCommand.h"

#include "store/IniFile.h"
#include "store/ReminderUids.h"
#include "sync/SyncEngine.h"
#include "sync/SyncPassword.h"

#include <algorithm>

namespace nudgeon {
namespace {

constexpr std::string_view Section = "Sync";

} // namespace

SyncSettings ReadSyncSettings(const std::filesystem::path& settingsFile)
{
    TIniFile ini(settingsFile);
    SyncSettings settings;
    settings.Server = ini.ReadString(Section, "Server", "");
    settings.User = ini.ReadString(Section, "User", "");
    settings.Calendar = ini.ReadString(Section, "Calendar", settings.Calendar);
    settings.IntervalMinutes =
        std::clamp(ini.ReadInteger(Section, "IntervalMinutes", settings.IntervalMinutes), 0, 1440);
    return settings;
}

void WriteSyncSettings(const std::filesystem::path& settingsFile, const SyncSettings& settings)
{
    TIniFile ini(settingsFile);
    ini.WriteString(Section, "Server", settings.Server);
    ini.WriteString(Section, "User", settings.User);
    ini.WriteString(Section, "Calendar", settings.Calendar);
    ini.WriteInteger(Section, "IntervalMinutes", settings.IntervalMinutes);
}

SyncSettings SyncSettingsFor(const ScriptCommand& command,
                             const std::filesystem::path& settingsFile)
{
    SyncSettings settings = ReadSyncSettings(settingsFile);
    // The file is written only when an option was given; an empty option keeps the stored value,
    // so an option cannot clear a setting.
    if (command.Server.empty() && command.User.empty() && command.Calendar.empty())
        return settings;
    if (!command.Server.empty())
        settings.Server = command.Server;
    if (!command.User.empty())
        settings.User = command.User;
    if (!command.Calendar.empty())
        settings.Calendar = command.Calendar;
    WriteSyncSettings(settingsFile, settings);
    return settings;
}

int SyncRetryDelayMs(int failures, int intervalMinutes)
{
    constexpr int FirstRetryMs = 30 * 1000;
    constexpr int LongestRetryMs = 60 * 60 * 1000;
    // Example: interval 15 gives a cap of 900000 ms; interval 0 uses the hour.
    const int longest = intervalMinutes > 0 ? std::min(intervalMinutes * 60 * 1000, LongestRetryMs)
                                            : LongestRetryMs;
    // Trace for failures 3, interval 15: 30000, 60000, 120000, returned as is; failures 0 or 1
    // give 30000. With interval 0 and failures 10, doubling stops at 3840000, which is cut to
    // 3600000.
    long long delay = FirstRetryMs;
    for (int i = 1; i < failures && delay < longest; ++i)
        delay *= 2;
    return static_cast<int>(std::min<long long>(delay, longest));
}

AccountLookup SyncAccount(const SyncSettings& settings)
{
    if (!settings.Configured())
        return {std::nullopt, "no server to sync with: give --server URL --user NAME once"};
    // The password is keyed by server and user together, so changing either needs the password
    // entered again.
    const QString password = ReadSyncPassword(PasswordKey(QString::fromStdString(settings.Server),
                                                          QString::fromStdString(settings.User)));
    if (password.isEmpty())
        return {std::nullopt, "no password: enter it in File > Sync, or set NUDGEON_SYNC_PASSWORD"};
    return {CalDavAccount{QUrl(QString::fromStdString(settings.Server)),
                          QString::fromStdString(settings.User), password,
                          QString::fromStdString(settings.Calendar)},
            {}};
}

ScriptResult RunSyncCommand(const ScriptCommand& command, ReminderCommands& commands,
                            const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                            const std::filesystem::path& dataFile,
                            const std::filesystem::path& settingsFile)
{
    const AccountLookup account = SyncAccount(SyncSettingsFor(command, settingsFile));
    if (!account.Account)
        return {ScriptFailed, "nudgeon: " + account.Problem + "\n"};
    try {
        // Every reminder needs its UID on the server; they are saved before anything goes up.
        if (GiveUids(oneTime.Reminders(), repeating.Reminders()))
            commands.SaveChanges();
        const std::filesystem::path stateFile = SyncStateFileFor(dataFile);
        SyncState state = ReadSyncState(stateFile);
        CalDavClient client(*account.Account);
        // SyncWithServer compares this name with the one in the state file and starts over with a
        // fresh calendar lookup when server, user or calendar differ.
        const QString accountName = account.Account->Server.toString() + " " +
                                    account.Account->User + " " + account.Account->Calendar;
        SyncPlan plan = SyncWithServer(oneTime.Reminders(), repeating.Reminders(), state, stateFile,
                                       client, accountName, Now());
        ApplySyncPlan(plan, state, stateFile, commands, oneTime, repeating);
        return {ScriptOk, SyncReportText(plan)};
    } catch (const std::exception& error) {
        return {ScriptFailed, std::string("nudgeon: sync failed: ") + error.what() +
                                  "\nNothing is lost: the changes go up with the next sync.\n"};
    }
}

} // namespace nudgeon
