#include "model/DaysSpec.h"
#include "model/Reminder.h"

#include <cmath>

namespace nudgeon {
namespace {

// One minute of the program's arithmetic: a little longer than 1/1440 day.
constexpr long double Minute = 0.000694445L;

} // namespace

std::int32_t GraceMinutes = DefaultGraceMinutes;

TDateTime AddMinutes(std::int32_t m, TDateTime t)
{
    const long double sum = static_cast<long double>(t) + static_cast<long double>(m) * Minute;
    if (std::isnan(sum) || sum < 0)
        return 0;
    const auto result = static_cast<double>(sum);
    return std::isfinite(result) ? result : 0;
}

TReminderStatus OneTimeStatusAt(TDateTime alarmTime, TDateTime today, TDateTime timeOfDay,
                                std::int32_t graceMinutes)
{
    const TDateTime date = std::trunc(alarmTime);
    if (today > date)
        return rsExpired;
    if (today != date)
        return rsNotToday;
    // The grace lets a reminder that came due just before the start still fire.
    const TDateTime graceStart = AddMinutes(-graceMinutes, timeOfDay);
    return alarmTime - date >= graceStart ? rsPending : rsExpired;
}

void TReminder::UpdateStatus()
{
    if (Status == rsDone)
        return;
    Status = OneTimeStatusAt(AlarmTime, Today(), CurrentTime(), GraceMinutes);
}

void TReminder::UpdateNextOccurrenceAfresh()
{
    AlarmTime = 0;
    UpdateNextOccurrence();
}

void TReminder::UpdateNextOccurrence()
{
    if (!AppliesToday(DaysSpec)) {
        Status = rsNotToday;
        return;
    }
    if (RepeatEvery == 0) {
        if (CurrentTime() > StartTime) {
            Status = rsNotToday;
        } else {
            AlarmTime = Today() + StartTime;
            Status = rsPending;
        }
        return;
    }
    // A negative interval comes only from a damaged file and would never reach a later slot.
    if (RepeatEvery < 0 || (HasUntil && CurrentTime() >= EndTime)) {
        Status = rsNotToday;
        return;
    }
    const TDateTime end = HasUntil ? EndTime : EndOfDaySlot;
    TDateTime slot = StartTime;
    // One reading of the clock for all the slots stepped over: a load steps over thousands.
    const TDateTime now = CurrentTime();
    while (now >= slot) {
        const TDateTime next = AddMinutes(RepeatEvery, slot);
        // A value too large to step (only in a damaged file) leaves no later slot.
        if (next <= slot)
            return;
        slot = next;
    }
    if (slot > AddMinutes(1, end))
        return;
    AlarmTime = Today() + slot;
    Status = rsPending;
}

std::vector<TDateTime> SlotsOfDay(const TReminder& reminder)
{
    if (reminder.RepeatEvery == 0)
        return {reminder.StartTime};
    std::vector<TDateTime> slots;
    if (reminder.RepeatEvery < 0)
        return slots;
    const TDateTime end = AddMinutes(1, reminder.HasUntil ? reminder.EndTime : EndOfDaySlot);
    for (TDateTime slot = reminder.StartTime; slot <= end;) {
        slots.push_back(slot);
        const TDateTime next = AddMinutes(reminder.RepeatEvery, slot);
        if (next <= slot)
            break;
        slot = next;
    }
    return slots;
}

} // namespace nudgeon
