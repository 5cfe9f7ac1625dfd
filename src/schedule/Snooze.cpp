/*
 * Changes a reminder's alarm time in a grid row: the two snooze functions count from now, the
 * adjust-time one from the reminder's own time. Only the one-time functions judge the status again
 * and move the row into time order.
 */
#include "schedule/Snooze.h"

#include "lists/ReminderListOrder.h"

namespace nudgeon {

void AdjustForSnooze(ReminderGridRows& alarmGrid, int row, std::int32_t minutes)
{
    TReminder* reminder = alarmGrid.Reminder(row);
    if (reminder == nullptr)
        return;
    // Counted from the answer, not from the old due time.
    reminder->AlarmTime = AddMinutes(minutes, Now());
    reminder->UpdateStatus();
    MoveGridRowToCorrectDateTimeSlot(alarmGrid, row, false);
}

void AdjustRepeatForSnooze(ReminderGridRows& repeatingAlarmGrid, int row, std::int32_t minutes)
{
    TReminder* reminder = repeatingAlarmGrid.Reminder(row);
    if (reminder == nullptr)
        return;
    reminder->AlarmTime = AddMinutes(minutes, Now());
}

bool AdjustTime(ReminderGridRows& alarmGrid, std::int32_t minutes)
{
    const int row = alarmGrid.Row();
    // Row 0 is the header, so only rows 1 to RowCount minus 1 qualify.
    if (row < 1 || row >= alarmGrid.RowCount())
        return false;
    TReminder* reminder = alarmGrid.Reminder(row);
    if (reminder == nullptr)
        return false;
    reminder->AlarmTime = AddMinutes(minutes, reminder->AlarmTime);
    // Pending first, so that UpdateStatus judges even a Done reminder by its new time.
    reminder->Status = rsPending;
    reminder->UpdateStatus();
    MoveGridRowToCorrectDateTimeSlot(alarmGrid, row, true);
    return true;
}

} // namespace nudgeon
