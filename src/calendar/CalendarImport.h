// Reminders from an iCalendar file: every event and to-do with a time becomes a reminder.
// Repetitions a days rule gives exactly become repeating reminders; the others are never
// approximated silently: they can come in as one-time reminders for their next occurrence,
// and the report says which, and why.
#pragma once

#include "lists/ReminderGridRows.h"
#include "model/Reminder.h"
#include "schedule/ReminderCommands.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nudgeon {

enum class ImportFate {
    // A reminder that gives the event's times exactly.
    Exact,
    // Its repetition has no days rule: a one-time reminder for its next occurrence.
    NextOccurrence,
    // Nothing to remind of (no time, cancelled, no occurrence left).
    Skipped
};

struct ImportItem {
    // The line of the file where the event begins, and its summary.
    int Line = 0;
    std::string Summary;
    std::string Uid;
    ImportFate Fate = ImportFate::Exact;
    // Why it is not Exact.
    std::string Reason;
    // Not for Skipped; judged for `now`.
    std::unique_ptr<TReminder> Reminder;
    // When the event was last changed (LAST-MODIFIED, else DTSTAMP), local time; 0 unknown.
    TDateTime LastModified = 0;
};

// Reads the file's text as of `now` (for next occurrences and the status rules); throws
// CalendarError (calendar/CalendarSyntax.h) naming the line of a bad file.
std::vector<ImportItem> ReadCalendar(std::string_view text, TDateTime now);

// What an import does or did.
struct ImportReport {
    struct Line {
        int FileLine = 0;
        std::string Summary;
        std::string Reason;
    };
    int Added = 0;
    int Updated = 0;
    int Unchanged = 0;
    // Counted in Added or Updated too.
    std::vector<Line> AsNextOccurrence;
    std::vector<Line> Skipped;
};

struct ImportChoice {
    // Whether events whose repetition has no days rule come in for their next occurrence.
    bool NextOccurrences = true;
    // False: only tell what would happen.
    bool Apply = true;
};

// Adds the items whose UID no reminder has, and gives the reminder with an item's UID the
// item's fields (so importing a file twice adds nothing); saves once. Takes the reminders out
// of the items it applies.
ImportReport ApplyImport(std::vector<ImportItem>& items, ReminderCommands& commands,
                         const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                         ImportChoice choice);

// "3 added, 1 updated, 2 unchanged" and the lines of what came in otherwise or not at all.
std::string ImportReportText(const ImportReport& report, bool applied);

// A reminder of the lists and the list that holds it.
struct UidHolder {
    ReminderListId List = ReminderListId::OneTime;
    const TReminder* Reminder = nullptr;
};

// Puts `reminder` in place of the held one, keeping its number (a repeating one in a repeating
// row keeps its row), or adds it when there is none. For import and sync alike.
void PlaceReminder(ReminderCommands& commands, std::unique_ptr<TReminder> reminder,
                   const std::optional<UidHolder>& holder);

// Whether two reminders hold the same fields (their numbers and UIDs aside).
bool SameFields(const TReminder& a, const TReminder& b);

} // namespace nudgeon
