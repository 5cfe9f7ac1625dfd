// A repeating reminder's days rule as an iCalendar recurrence rule (RRULE) and back, both ways
// exact: the rule written gives the very days the days rule fires on, and a rule is read back
// only when a days rule gives exactly its days.
#pragma once

#include "model/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

struct icalrecurrencetype;

namespace nudgeon {

// The RRULE value ("FREQ=WEEKLY;BYDAY=MO,WE") for a days rule; nothing for a rule out of its
// ranges (only a damaged file holds one).
std::optional<std::string> RecurrenceFor(std::string_view daysSpec);

// The first date from `from` on (within eight years, enough for 29 February) on which the days
// rule applies; nothing when there is none.
std::optional<TDateTime> FirstDayOn(std::string_view daysSpec, TDateTime from);

// The days rule that fires exactly on the dates of `rule` started on `start` (the date of
// DTSTART, which gives the day a bare FREQ=MONTHLY or YEARLY repeats on); nothing when no
// days rule can, with the reason in `why`.
std::optional<std::string> DaysSpecFor(const icalrecurrencetype& rule, TDateTime start,
                                       std::string& why);

} // namespace nudgeon
