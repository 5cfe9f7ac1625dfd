/*
 * Carries out the list commands on two grids of reminders, and most of them write the data file
 * afterwards through a save callback given at construction. Commands that take a row first check
 * that it lies below the header and within the row count. One-time additions and edits judge the
 * status again and move the row into time order; repeating ones work out the next firing instead.
 * SaveOnceFor sets a holding flag, so that the commands run inside it only mark a save pending,
 * and one save runs at its end.
 */
#include "schedule/ReminderCommands.h"

#include "lists/ReminderListOrder.h"
#include "schedule/Snooze.h"
#include "schedule/TickEngine.h"

#include <exception>
#include <utility>

namespace nudgeon {
namespace {

// Row 0 is the header; a command names a reminder's row or nothing.
bool IsBodyRow(const ReminderGridRows& rows, int row)
{
    return row >= 1 && row < rows.RowCount();
}

} // namespace

// The lambda captures engine by reference, so the engine must outlive this object.
ReminderCommands::ReminderCommands(ReminderGridRows& oneTime, ReminderGridRows& repeating,
                                   TickEngine& engine)
    // The tick's save path: a failure is shown, and the change stays pending for the next
    // scan.
    : ReminderCommands(oneTime, repeating, [&engine] { engine.SaveChanges(); })
{}

ReminderCommands::ReminderCommands(ReminderGridRows& oneTime, ReminderGridRows& repeating,
                                   std::function<void()> save)
    : oneTime_(oneTime), repeating_(repeating), save_(std::move(save))
{}

void ReminderCommands::AddOneTime(std::unique_ptr<TReminder> reminder)
{
    const int row = oneTime_.AddRow();
    oneTime_.SetReminder(row, std::move(reminder));
    oneTime_.Reminder(row)->UpdateStatus();
    // Passing true makes the moved row the current one.
    MoveGridRowToCorrectDateTimeSlot(oneTime_, row, true);
    Save();
}

bool ReminderCommands::EditOneTime(int row, const TReminder& edited)
{
    TReminder* reminder = IsBodyRow(oneTime_, row) ? oneTime_.Reminder(row) : nullptr;
    if (reminder == nullptr)
        return false;
    reminder->SoundFile = edited.SoundFile;
    reminder->AlarmTime = edited.AlarmTime;
    reminder->EventType = edited.EventType;
    reminder->Description = edited.Description;
    // Reset to Pending before UpdateStatus, so that a Done reminder is judged by its new time
    // instead of staying Done.
    reminder->Status = rsPending;
    reminder->UpdateStatus();
    MoveGridRowToCorrectDateTimeSlot(oneTime_, row, true);
    Save();
    return true;
}

void ReminderCommands::AddRepeating(std::unique_ptr<TReminder> reminder)
{
    const int row = repeating_.AddRow();
    repeating_.SetReminder(row, std::move(reminder));
    repeating_.Reminder(row)->UpdateNextOccurrence();
    Save();
}

bool ReminderCommands::ReplaceRepeating(int row, std::unique_ptr<TReminder> replacement)
{
    // A body row that holds no reminder is refused too.
    if (!IsBodyRow(repeating_, row) || repeating_.Reminder(row) == nullptr)
        return false;
    repeating_.SetReminder(row, std::move(replacement));
    repeating_.Reminder(row)->UpdateNextOccurrence();
    Save();
    return true;
}

bool ReminderCommands::Delete(ReminderListId list, int row)
{
    ReminderGridRows& rows = Rows(list);
    if (!IsBodyRow(rows, row))
        return false;
    rows.DeleteRow(row);
    Save();
    return true;
}

bool ReminderCommands::CloneOneTime(int row)
{
    const TReminder* source = IsBodyRow(oneTime_, row) ? oneTime_.Reminder(row) : nullptr;
    if (source == nullptr)
        return false;
    const int copy = oneTime_.AddRow();
    oneTime_.SetReminder(copy, source->Clone());
    // A copy is a reminder of its own.
    oneTime_.Reminder(copy)->Id = 0;
    // With Id 0, RowOf finds the copy only by its address, not by the source's number.
    oneTime_.Reminder(copy)->Uid.clear();
    MoveGridRowToCorrectDateTimeSlot(oneTime_, copy, true);
    Save();
    return true;
}

int ReminderCommands::RowOf(ReminderListId list, const TReminder* reminder, std::uint32_t id) const
{
    const ReminderGridRows& rows = Rows(list);
    // Starts at 1 to skip the header; the first match wins.
    for (int row = 1; row < rows.RowCount(); ++row) {
        const TReminder* candidate = rows.Reminder(row);
        if (candidate == nullptr)
            continue;
        // A nonzero id is matched by number alone, so a stale pointer is not relied on when the
        // reminder has a number.
        if (id != 0 ? candidate->Id == id : candidate == reminder)
            return row;
    }
    return 0;
}

bool ReminderCommands::MarkDone(int row)
{
    TReminder* reminder = IsBodyRow(oneTime_, row) ? oneTime_.Reminder(row) : nullptr;
    if (reminder == nullptr)
        return false;
    reminder->Status = rsDone;
    Save();
    return true;
}

bool ReminderCommands::RemindAgain(ReminderListId list, int row, std::int32_t minutes)
{
    if (!IsBodyRow(Rows(list), row) || Rows(list).Reminder(row) == nullptr)
        return false;
    // Only one-time reminders are judged again and moved; a repeating one just gets its new alarm
    // time.
    if (list == ReminderListId::OneTime)
        AdjustForSnooze(oneTime_, row, minutes);
    else
        AdjustRepeatForSnooze(repeating_, row, minutes);
    Save();
    return true;
}

int ReminderCommands::Purge(TReminderStatus status)
{
    // One pass: deleting row by row would move the rows after each one, quadratic in a long
    // list.
    return oneTime_.DeleteRowsWhere(
        [status](const TReminder& reminder) { return reminder.Status == status; });
}

std::string ReminderCommands::PurgeReport(int count, const std::string& word)
{
    // Zero gets its own wording; any other count, one included, uses the plural form.
    return count == 0 ? std::string("No reminders deleted")
                      : "Deleted " + std::to_string(count) + " reminders marked " + word;
}

ReminderGridRows& ReminderCommands::Rows(ReminderListId list)
{
    return list == ReminderListId::OneTime ? oneTime_ : repeating_;
}

const ReminderGridRows& ReminderCommands::Rows(ReminderListId list) const
{
    return list == ReminderListId::OneTime ? oneTime_ : repeating_;
}

void ReminderCommands::SaveOnceFor(const std::function<void()>& changes)
{
    // Clearing savePending_ makes only the saves asked for by these changes count.
    holdingSaves_ = true;
    savePending_ = false;
    try {
        changes();
    } catch (...) {
        // Cleared before saving, or the save would only be marked pending again.
        holdingSaves_ = false;
        // What was changed before the failure is in the lists; the file must have it too.
        if (savePending_)
            Save();
        throw;
    }
    holdingSaves_ = false;
    if (savePending_)
        Save();
}

void ReminderCommands::Save()
{
    // Inside SaveOnceFor a save is only recorded; the outer call runs it once.
    if (holdingSaves_) {
        savePending_ = true;
        return;
    }
    save_();
}

} // namespace nudgeon
