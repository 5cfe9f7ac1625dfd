// The command line's import and export, and the dispatch of every script command.
#pragma once

#include "script/ScriptRunner.h"

namespace nudgeon {

// Writes both lists to `file` as iCalendar; gives the reminders without a UID theirs (and
// saves them, so the next export gives the same). Returns how many reminders were written;
// throws with the cause when the file cannot be written.
int ExportCalendarFile(const std::string& file, ReminderCommands& commands,
                       const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                       TDateTime now);

// The file's text; throws with the cause when it cannot be read.
std::string ReadCalendarFile(const std::string& file);

// Any script command: import and export here, the others by RunScriptCommand.
ScriptResult RunAnyScriptCommand(const ScriptCommand& command, ReminderCommands& commands,
                                 const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                                 TDateTime now);

} // namespace nudgeon
