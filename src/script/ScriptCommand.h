// The command line's script commands: what the words after the program's name ask for, read
// without a window and checked before anything is written.
#pragma once

#include "model/Reminder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nudgeon {

enum class ScriptVerb {
    Help,
    Version,
    Add,
    AddRepeating,
    List,
    Next,
    Done,
    Delete,
    Snooze,
    Purge,
    Import,
    Export,
    Sync
};

struct ScriptCommand {
    ScriptVerb Verb = ScriptVerb::Help;
    std::string Text;
    // add: when it is due.
    TDateTime At = 0;
    std::string Sound;
    TEventType Event = etShowAndPlay;
    // add-repeating: the days rule as the repeating editor writes it, the first firing's time
    // of day, and every N minutes until a time of day.
    std::string Days;
    TDateTime Start = 0;
    int Every = 0;
    bool HasUntil = false;
    TDateTime Until = 0;
    // list
    bool Repeating = false;
    bool Json = false;
    // next
    int Count = 10;
    // done, delete, snooze
    std::uint32_t Id = 0;
    int Minutes = 10;
    // purge
    TReminderStatus PurgeStatus = rsDone;
    // import, export: the iCalendar file, made absolute, since a running copy may carry the
    // command out in another folder.
    std::string File;
    // import: tell what would happen and change nothing; leave out the events whose
    // repetition has no days rule instead of taking their next occurrence.
    bool DryRun = false;
    bool ExactOnly = false;
    // sync: the server, user and calendar to keep from now on; empty keeps the stored ones.
    std::string Server;
    std::string User;
    std::string Calendar;
};

// The command, or the message that names what is wrong and the accepted form.
struct ScriptParse {
    std::optional<ScriptCommand> Command;
    std::string Error;
};

// Whether the words ask for a script command (or --help, --version) instead of the windows.
bool IsScriptCommand(const std::vector<std::string>& words);

// Reads the words after the program's name; `now` places "--at 18:00" (today, or tomorrow
// once passed) and "--in 25m".
ScriptParse ParseScriptCommand(const std::vector<std::string>& words, TDateTime now);

// What --help prints.
std::string ScriptUsage();

} // namespace nudgeon
