/*
 * Caches the least time of day among today's pending reminders of one list, so most calls compare
 * one number instead of walking the rows.
 */
#include "schedule/EarliestDue.h"

#include <algorithm>
#include <limits>

namespace nudgeon {

bool EarliestDue::CanBeDue(const ReminderGridRows& rows, TDateTime today, TDateTime timeOfDay)
{
    // A new list version or a new date makes the cached minimum stale, and the first call finds
    // nothing cached.
    if (!known_ || version_ != rows.Version() || today_ != today) {
        TDateTime earliest = std::numeric_limits<TDateTime>::infinity();
        for (const auto& reminder : rows.Reminders()) {
            // The scan's own test, without the time of day.
            if (reminder && reminder->Status == rsPending && reminder->AlarmDate() == today)
                earliest = std::min(earliest, reminder->AlarmTimeOfDay());
        }
        known_ = true;
        version_ = rows.Version();
        today_ = today;
        earliest_ = earliest;
    }
    // With no pending reminder dated today, earliest_ is infinite and this is false.
    return timeOfDay >= earliest_;
}

} // namespace nudgeon
