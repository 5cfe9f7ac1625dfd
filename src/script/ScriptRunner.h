// Carrying out a script command on the two lists, through the commands the windows use.
#pragma once

#include "lists/ReminderGridRows.h"
#include "schedule/ReminderCommands.h"
#include "script/ScriptCommand.h"

#include <string>

namespace nudgeon {

// Exit codes: done; a reminder not found or not answerable so; bad input.
inline constexpr int ScriptOk = 0;
inline constexpr int ScriptFailed = 1;
inline constexpr int ScriptBadInput = 2;

struct ScriptResult {
    int ExitCode = ScriptOk;
    std::string Output;
    // add, add-repeating: the new reminder's number.
    std::uint32_t Id = 0;
};

// Applies the command (not Help or Version) to the lists; every change is saved by the
// commands. `now` is the clock's time for the agenda.
ScriptResult RunScriptCommand(const ScriptCommand& command, ReminderCommands& commands,
                              const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                              TDateTime now);

// The next `count` firings of both lists after `now`, in time order, as "YYYY-MM-DD HH:MM"
// with the reminder's number and text.
struct AgendaEntry {
    TDateTime When = 0;
    const TReminder* Reminder = nullptr;
};
std::vector<AgendaEntry> NextFirings(const ReminderList& oneTime, const ReminderList& repeating,
                                     TDateTime now, int count);

} // namespace nudgeon
