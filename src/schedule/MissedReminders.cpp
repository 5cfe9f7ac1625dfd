/*
 * Works out the firings that came due between two moments. One-time reminders are judged by their
 * alarm time and the status rules; repeating ones by walking each calendar day and its slots.
 * MissedBetween collects the lines, SameReminder matches lines of one reminder, and the text
 * helpers format them for the missed list and the clipboard.
 */
#include "schedule/MissedReminders.h"

#include "model/DaysSpec.h"

#include <cmath>
#include <string_view>

namespace nudgeon {
namespace {

// Walks each whole day from lastSeen's date to now's date inclusive, counting slots strictly after
// lastSeen and at or before now and keeping the first and last. Example: lastSeen 9:30 and now
// 11:00 on one day the rule applies, with slots 9:00, 10:00 and 11:00, give Count 2, First 10:00,
// Last 11:00.
MissedReminder MissedRepeating(const TReminder& reminder, TDateTime lastSeen, TDateTime now)
{
    MissedReminder missed{rkRepeating, &reminder, reminder.Id, reminder.Description, 0, 0, 0};
    for (TDateTime day = std::floor(lastSeen); day <= std::floor(now); day += 1) {
        if (!AppliesOn(reminder.DaysSpec, day))
            continue;
        for (const TDateTime slot : SlotsOfDay(reminder)) {
            const TDateTime at = day + slot;
            if (at <= lastSeen || at > now)
                continue;
            if (missed.Count++ == 0)
                missed.First = at;
            missed.Last = at;
        }
    }
    return missed;
}

} // namespace

std::vector<MissedReminder> MissedBetween(const ReminderList& oneTime,
                                          const ReminderList& repeating, TDateTime lastSeen,
                                          TDateTime now, int graceMinutes)
{
    std::vector<MissedReminder> missed;
    // A clock put back, or no time passed, yields no lines.
    if (now <= lastSeen)
        return missed;
    for (const auto& entry : oneTime) {
        // A row the user is still filling holds no reminder.
        if (!entry)
            continue;
        const TReminder& reminder = *entry;
        if (reminder.Status == rsDone || reminder.AlarmTime <= lastSeen ||
            reminder.AlarmTime > now ||
            OneTimeStatusAt(reminder.AlarmTime, DateOf(now), TimeOf(now), graceMinutes) !=
                rsExpired)
            continue;
        missed.push_back({rkOneTime, &reminder, reminder.Id, reminder.Description, 1,
                          reminder.AlarmTime, reminder.AlarmTime});
    }
    for (const auto& entry : repeating) {
        if (!entry)
            continue;
        MissedReminder lost = MissedRepeating(*entry, lastSeen, now);
        if (lost.Count > 0)
            missed.push_back(std::move(lost));
    }
    return missed;
}

bool SameReminder(const MissedReminder& a, const MissedReminder& b)
{
    if (a.Kind != b.Kind)
        return false;
    // When either line has a number, the numbers decide, so a numbered line never matches an
    // unnumbered one; otherwise the addresses decide.
    return a.Id != 0 || b.Id != 0 ? a.Id == b.Id : a.Reminder == b.Reminder;
}

std::string MissedWhenText(const MissedReminder& missed)
{
    constexpr std::string_view pattern = "mmm dd, yyyy h:mmam/pm";
    const std::string first = FormatDateTime(pattern, missed.First);
    if (missed.Count <= 1)
        return first;
    return std::to_string(missed.Count) + " times, " + first + " to " +
           FormatDateTime(pattern, missed.Last);
}

std::string MissedKindText(const MissedReminder& missed)
{
    return missed.Kind == rkOneTime ? "One-time" : "Repeating";
}

std::string MissedListText(const std::vector<MissedReminder>& missed)
{
    std::string text;
    for (const MissedReminder& line : missed)
        text += line.Description + '\t' + MissedWhenText(line) + '\t' + MissedKindText(line) + '\n';
    return text;
}

} // namespace nudgeon
