// Applying an import to the lists, and what it tells the user.
#include "calendar/CalendarImport.h"

#include <map>
#include <optional>

namespace nudgeon {
namespace {

// Reminders that are null or have no UID are left out. With duplicate UIDs, emplace keeps the
// first one met, and the one-time list is read first. The pointers are borrowed from the rows.
std::map<std::string, UidHolder> RemindersByUid(const ReminderGridRows& oneTime,
                                                const ReminderGridRows& repeating)
{
    std::map<std::string, UidHolder> byUid;
    for (const auto& [list, rows] : {std::pair{ReminderListId::OneTime, &oneTime},
                                     std::pair{ReminderListId::Repeating, &repeating}})
        for (const auto& reminder : rows->Reminders())
            if (reminder && !reminder->Uid.empty())
                byUid.emplace(reminder->Uid, UidHolder{list, reminder.get()});
    return byUid;
}

// For example, 1 gives "1 reminder added" and 2 gives "2 reminders added".
std::string Plural(int count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

ReminderListId ListOf(const TReminder& reminder)
{
    return reminder.Kind == rkRepeating ? ReminderListId::Repeating : ReminderListId::OneTime;
}

} // namespace

// `reminder` must not be null. It takes the held reminder's Id. The row is looked up before any
// change. Only a repeating reminder replacing a repeating one keeps its row; in every other case,
// the old one is deleted and the new one is added to the list its own Kind picks.
void PlaceReminder(ReminderCommands& commands, std::unique_ptr<TReminder> reminder,
                   const std::optional<UidHolder>& holder)
{
    const ReminderListId list = ListOf(*reminder);
    if (holder) {
        reminder->Id = holder->Reminder->Id;
        const int row = commands.RowOf(holder->List, holder->Reminder, holder->Reminder->Id);
        if (holder->List == ReminderListId::Repeating && list == ReminderListId::Repeating) {
            commands.ReplaceRepeating(row, std::move(reminder));
            return;
        }
        commands.Delete(holder->List, row);
    }
    if (list == ReminderListId::Repeating)
        commands.AddRepeating(std::move(reminder));
    else
        commands.AddOneTime(std::move(reminder));
}

// The list is chosen by a's Kind. Status is compared only as done or not done. Id, Uid and
// LastModified are not compared.
bool SameFields(const TReminder& a, const TReminder& b)
{
    const bool repeating = a.Kind == rkRepeating;
    return a.Kind == b.Kind && a.EventType == b.EventType && a.Description == b.Description &&
           a.SoundFile == b.SoundFile && a.ReservedFlag == b.ReservedFlag &&
           (a.Status == rsDone) == (b.Status == rsDone) &&
           (repeating ? a.StartTime == b.StartTime && a.DaysSpec == b.DaysSpec &&
                            a.RepeatEvery == b.RepeatEvery && a.HasUntil == b.HasUntil &&
                            a.EndTime == b.EndTime
                      : a.AlarmTime == b.AlarmTime);
}

// The first pass only sorts items and counts them, so with Apply false the report tells what would
// happen. A NextOccurrence item is both listed and counted as added or updated. `changes` points
// into `items`, so `items` must not change size before the batch below runs.
ImportReport ApplyImport(std::vector<ImportItem>& items, ReminderCommands& commands,
                         const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                         ImportChoice choice)
{
    ImportReport report;
    const std::map<std::string, UidHolder> byUid = RemindersByUid(oneTime, repeating);
    std::vector<std::pair<ImportItem*, std::optional<UidHolder>>> changes;
    for (ImportItem& item : items) {
        if (item.Fate == ImportFate::Skipped || !item.Reminder ||
            (item.Fate == ImportFate::NextOccurrence && !choice.NextOccurrences)) {
            report.Skipped.push_back({item.Line, item.Summary, item.Reason});
            continue;
        }
        if (item.Fate == ImportFate::NextOccurrence)
            report.AsNextOccurrence.push_back({item.Line, item.Summary, item.Reason});
        const auto found = byUid.find(item.Uid);
        if (found == byUid.end()) {
            ++report.Added;
            changes.emplace_back(&item, std::nullopt);
        } else if (SameFields(*found->second.Reminder, *item.Reminder)) {
            ++report.Unchanged;
        } else {
            ++report.Updated;
            changes.emplace_back(&item, found->second);
        }
    }
    // Every placement runs inside one SaveOnceFor, which moves the reminders out of their items.
    // Unchanged items keep their reminders.
    if (choice.Apply && !changes.empty())
        commands.SaveOnceFor([&] {
            for (auto& [item, holder] : changes)
                PlaceReminder(commands, std::move(item->Reminder), holder);
        });
    return report;
}

// A preview starts with "Importing will give:". For example, 1 added, 0 updated and 2 unchanged
// give "1 reminder added, 0 updated, 2 unchanged".
std::string ImportReportText(const ImportReport& report, bool applied)
{
    std::string text = applied ? "" : "Importing will give:\n";
    text += Plural(report.Added, "reminder added", "reminders added") + ", " +
            std::to_string(report.Updated) + " updated, " + std::to_string(report.Unchanged) +
            " unchanged\n";
    const auto list = [&text](const std::vector<ImportReport::Line>& lines) {
        for (const ImportReport::Line& line : lines)
            text += "  line " + std::to_string(line.FileLine) + " \"" + line.Summary +
                    "\": " + line.Reason + "\n";
    };
    if (!report.AsNextOccurrence.empty()) {
        text += Plural(static_cast<int>(report.AsNextOccurrence.size()), "event repeats",
                       "events repeat") +
                " in a way Nudgeon's days rules cannot; " +
                (report.AsNextOccurrence.size() == 1
                     ? "it comes in as a one-time reminder for its next occurrence:\n"
                     : "they come in as one-time reminders for their next occurrence:\n");
        list(report.AsNextOccurrence);
    }
    if (!report.Skipped.empty()) {
        text += std::to_string(report.Skipped.size()) + " skipped:\n";
        list(report.Skipped);
    }
    return text;
}

} // namespace nudgeon
