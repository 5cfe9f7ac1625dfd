/*
 * Carries out parsed script commands against the two reminder lists and builds the text printed
 * back, either tab-separated or JSON. RunScriptCommand finds reminders by ID in the grid rows and
 * hands each change to ReminderCommands. NextFirings merges the one-time reminders still to come
 * with the coming slots of each repeating one into a single list sorted by time. Help, version,
 * import, export and sync are not carried out here and come back as bad input with nothing done.
 */
#include "script/ScriptRunner.h"

#include "lists/ReminderListCells.h"
#include "model/DaysSpec.h"

#include <algorithm>
#include <cstdio>

namespace nudgeon {
namespace {

// The days the agenda looks ahead: a year and a day reaches every rule's next day.
constexpr int AgendaDays = 367;

// "nn" is the minutes in this format; callers use substr(11) to drop the 11 characters of
// "yyyy-mm-dd " and keep "hh:nn".
std::string IsoTime(TDateTime when)
{
    return FormatDateTime("yyyy-mm-dd hh:nn", when);
}

std::string JsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

struct Found {
    ReminderListId List = ReminderListId::OneTime;
    int Row = 0;
    const TReminder* Reminder = nullptr;
};

// Searches the one-time list first, from row 1 on, so if the same ID is in both lists the one-time
// reminder is found. Rows without a reminder are skipped.
std::optional<Found> FindId(const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                            std::uint32_t id)
{
    for (const auto& [list, rows] : {std::pair{ReminderListId::OneTime, &oneTime},
                                     std::pair{ReminderListId::Repeating, &repeating}}) {
        for (int row = 1; row < rows->RowCount(); ++row) {
            const TReminder* reminder = rows->Reminder(row);
            if (reminder != nullptr && reminder->Id == id)
                return Found{list, row, reminder};
        }
    }
    return std::nullopt;
}

// As text, each reminder is one line: its ID, then 3 cells for a one-time reminder or 5 for a
// repeating one, all separated by tabs. In JSON, a repeating reminder's "next" is null unless it
// is pending.
std::string ListText(const ReminderGridRows& rows, bool repeating, bool json)
{
    std::string text = json ? "[" : "";
    bool first = true;
    // Empty entries are skipped in both forms.
    for (const auto& entry : rows.Reminders()) {
        if (!entry)
            continue;
        const TReminder& reminder = *entry;
        if (json) {
            text += first ? "\n" : ",\n";
            text += "  {\"id\": " + std::to_string(reminder.Id) +
                    ", \"text\": " + JsonString(reminder.Description);
            if (repeating)
                text += ", \"days\": " + JsonString(reminder.DaysText()) +
                        ", \"first\": " + JsonString(IsoTime(reminder.StartTime).substr(11)) +
                        ", \"every\": " + std::to_string(reminder.RepeatEvery) + ", \"next\": " +
                        (reminder.Status == rsPending ? JsonString(IsoTime(reminder.AlarmTime))
                                                      : std::string("null"));
            else
                text += ", \"due\": " + JsonString(IsoTime(reminder.AlarmTime)) +
                        ", \"status\": " + JsonString(reminder.StatusText());
            text += ", \"sound\": " + JsonString(reminder.SoundFile) + "}";
            first = false;
            continue;
        }
        text += std::to_string(reminder.Id);
        const int columns = repeating ? 5 : 3;
        for (int col = 0; col < columns; ++col)
            text += "\t" + (repeating ? RepeatingAlarmGridCell(reminder, col)
                                      : AlarmGridCell(reminder, col))
                               .Text;
        text += "\n";
    }
    // An empty list gives "[]", and a non-empty one closes on its own line.
    if (json)
        text += first ? "]\n" : "\n]\n";
    return text;
}

std::string AgendaText(const std::vector<AgendaEntry>& agenda, bool json)
{
    std::string text = json ? "[" : "";
    bool first = true;
    for (const AgendaEntry& entry : agenda) {
        if (json) {
            text += (first ? "\n" : ",\n") + std::string("  {\"when\": ") +
                    JsonString(IsoTime(entry.When)) +
                    ", \"id\": " + std::to_string(entry.Reminder->Id) +
                    ", \"text\": " + JsonString(entry.Reminder->Description) + "}";
            first = false;
            continue;
        }
        text += IsoTime(entry.When) + "\t" + std::to_string(entry.Reminder->Id) + "\t" +
                entry.Reminder->Description + "\n";
    }
    if (json)
        text += first ? "]\n" : "\n]\n";
    return text;
}

std::unique_ptr<TReminder> NewReminder(const ScriptCommand& command)
{
    if (command.Verb == ScriptVerb::Add)
        return TReminder::CreateOneTime(rkOneTime, command.At, command.Text, command.Sound,
                                        command.Event);
    return TReminder::CreateRepeating(rkRepeating, command.Start, command.HasUntil, command.Until,
                                      command.Days, command.Every, command.Text, command.Sound,
                                      command.Event);
}

} // namespace

// One-time reminders count when they are not done and are due after now. Each repeating reminder
// adds at most count firings, taken from its slots after now on the days its rule applies to,
// within AgendaDays days from today. With count 3, a daily 09:00 reminder at 10:00 gives the next
// three mornings from tomorrow.
std::vector<AgendaEntry> NextFirings(const ReminderList& oneTime, const ReminderList& repeating,
                                     TDateTime now, int count)
{
    std::vector<AgendaEntry> agenda;
    for (const auto& reminder : oneTime)
        if (reminder && reminder->Status != rsDone && reminder->AlarmTime > now)
            agenda.push_back({reminder->AlarmTime, reminder.get()});
    const TDateTime today = DateOf(now);
    for (const auto& reminder : repeating) {
        if (!reminder)
            continue;
        const std::vector<TDateTime> slots = SlotsOfDay(*reminder);
        int found = 0;
        for (int day = 0; day < AgendaDays && found < count; ++day) {
            if (!AppliesOn(reminder->DaysSpec, today + day))
                continue;
            for (const TDateTime slot : slots) {
                // Slots already past are skipped; once count is reached the remaining slots are
                // passed over and the day loop ends.
                if (today + day + slot <= now || found >= count)
                    continue;
                agenda.push_back({today + day + slot, reminder.get()});
                ++found;
            }
        }
    }
    // The stable sort keeps one-time entries ahead of repeating ones at the same time, and list
    // order within each list; only then is the merged list cut to count.
    std::ranges::stable_sort(agenda, {}, &AgendaEntry::When);
    if (static_cast<int>(agenda.size()) > count)
        agenda.resize(static_cast<std::size_t>(count));
    return agenda;
}

ScriptResult RunScriptCommand(const ScriptCommand& command, ReminderCommands& commands,
                              const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                              TDateTime now)
{
    switch (command.Verb) {
    case ScriptVerb::Add:
    case ScriptVerb::AddRepeating: {
        std::unique_ptr<TReminder> reminder = NewReminder(command);
        // The pointer is taken before the reminder is moved into commands; the ID and times in the
        // message are read through it after the add.
        const TReminder* added = reminder.get();
        if (command.Verb == ScriptVerb::Add)
            commands.AddOneTime(std::move(reminder));
        else
            commands.AddRepeating(std::move(reminder));
        const std::string when =
            command.Verb == ScriptVerb::Add
                ? IsoTime(added->AlarmTime)
                : added->DaysText() + " at " + IsoTime(added->StartTime).substr(11);
        return {ScriptOk,
                "Added reminder " + std::to_string(added->Id) + ": " + added->Description + ", " +
                    when + "\n",
                added->Id};
    }
    case ScriptVerb::List:
        return {ScriptOk,
                ListText(command.Repeating ? repeating : oneTime, command.Repeating, command.Json)};
    case ScriptVerb::Next:
        return {ScriptOk, AgendaText(NextFirings(oneTime.Reminders(), repeating.Reminders(), now,
                                                 command.Count),
                                     command.Json)};
    case ScriptVerb::Done:
    case ScriptVerb::Delete:
    case ScriptVerb::Snooze: {
        const std::optional<Found> found = FindId(oneTime, repeating, command.Id);
        // An unknown ID is a failure of the command, not bad input.
        if (!found)
            return {ScriptFailed, "No reminder " + std::to_string(command.Id) +
                                      "; `nudgeon list` shows their numbers\n"};
        const std::string name = std::to_string(command.Id) + ": " + found->Reminder->Description;
        if (command.Verb == ScriptVerb::Delete) {
            commands.Delete(found->List, found->Row);
            return {ScriptOk, "Deleted reminder " + name + "\n"};
        }
        if (command.Verb == ScriptVerb::Snooze) {
            // The alarm time in the message is read after RemindAgain has run.
            commands.RemindAgain(found->List, found->Row, command.Minutes);
            return {ScriptOk, "Reminder " + name + " fires again at " +
                                  IsoTime(found->Reminder->AlarmTime) + "\n"};
        }
        // Done is refused for a repeating reminder, and nothing is changed.
        if (found->List == ReminderListId::Repeating)
            return {ScriptFailed,
                    "Reminder " + name + " repeats: it has no done; snooze or delete it\n"};
        commands.MarkDone(found->Row);
        return {ScriptOk, "Marked reminder " + name + " done\n"};
    }
    case ScriptVerb::Purge: {
        const int count = commands.Purge(command.PurgeStatus);
        commands.SaveChanges();
        return {ScriptOk, ReminderCommands::PurgeReport(
                              count, command.PurgeStatus == rsDone ? "Done" : "Expired") +
                              "\n"};
    }
    // These verbs, and the ones below, fall through to the bad-input result after the switch.
    case ScriptVerb::Help:
    case ScriptVerb::Version:
    // Carried out by the calendar layer (calendar/CalendarScript.h).
    case ScriptVerb::Import:
    case ScriptVerb::Export:
    // Carried out by the sync layer (sync/SyncCommand.h).
    case ScriptVerb::Sync:
        break;
    }
    return {ScriptBadInput, "Nothing to do\n"};
}

} // namespace nudgeon
