// What came due while the program could not show it (stopped, or the machine asleep), worked
// out with the program's own days rules and status rules.
#pragma once

#include "model/Reminder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nudgeon {

struct MissedReminder {
    TReminderKind Kind = rkOneTime;
    // The reminder, so that an answer reaches it wherever its row has moved meanwhile; only
    // compared, never read through, since it may have been deleted.
    const TReminder* Reminder = nullptr;
    // Its lifelong number, when it has one: it still finds the reminder after the lists were
    // read again (at midnight), which gives every reminder a new object.
    std::uint32_t Id = 0;
    std::string Description;
    // Missed firings: 1 for a one-time reminder, the passed slots for a repeating one.
    int Count = 0;
    TDateTime First = 0;
    TDateTime Last = 0;
};

// The firings after lastSeen, the last moment the program was known to be running, that the
// program will not show now:
// - a one-time reminder not Done that came due after lastSeen and that the status rules
//   judge Expired now: due on an earlier day, or more than graceMinutes before now (one
//   within the grace still fires; one due before lastSeen was shown, or had expired already,
//   while the program ran);
// - each slot of a repeating reminder on a day its rule applies, after lastSeen and up to
//   now (the program skips such slots), one line per reminder.
// One-time reminders come first, each list in its order.
std::vector<MissedReminder> MissedBetween(const ReminderList& oneTime,
                                          const ReminderList& repeating, TDateTime lastSeen,
                                          TDateTime now, int graceMinutes);

// Whether two lines are of one reminder.
bool SameReminder(const MissedReminder& a, const MissedReminder& b);

// When the line's firings were due, as the lists write times: "Dec 12, 2026 9:00am", or for
// several "3 times, Dec 12, 2026 9:00am to Dec 13, 2026 11:00am".
std::string MissedWhenText(const MissedReminder& missed);
// "One-time" or "Repeating".
std::string MissedKindText(const MissedReminder& missed);
// The lines as text, one per line, tab between reminder, when and kind: what Copy puts on the
// clipboard.
std::string MissedListText(const std::vector<MissedReminder>& missed);

} // namespace nudgeon
