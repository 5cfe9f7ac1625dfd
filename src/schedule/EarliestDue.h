// The earliest time of day at which a reminder of one list can come due today, kept while the
// list does not change, so that the tick need not visit every row to find that none is due.
#pragma once

#include "lists/ReminderGridRows.h"
#include "model/DateTime.h"

#include <cstdint>

namespace nudgeon {

class EarliestDue {
public:
    // Whether a scan of `rows` on the date `today` at `timeOfDay` finds a due reminder: a
    // pending one dated today whose time of day has come. Visits the rows only when the list
    // or the date has changed since the last call.
    bool CanBeDue(const ReminderGridRows& rows, TDateTime today, TDateTime timeOfDay);

private:
    bool known_ = false;
    std::uint64_t version_ = 0;
    TDateTime today_ = 0;
    // The least time of day of the pending reminders dated today; infinite when there is none.
    TDateTime earliest_ = 0;
};

} // namespace nudgeon
