#include "lists/ReminderListOrder.h"

#include <stdexcept>
#include <string>

namespace nudgeon {
namespace {

TDateTime AlarmTimeOfRow(const ReminderGridRows& grid, int row)
{
    const TReminder* reminder = grid.Reminder(row);
    if (reminder == nullptr)
        throw std::logic_error("Row " + std::to_string(row) + " holds no reminder");
    return reminder->AlarmTime;
}

// The place of the first other row whose time is not earlier, counted as if aRow had been
// taken out; behind the last row when there is none. This is the rule itself, and what a list
// not in time order (a data file may hold one) gets.
int WalkToTarget(const ReminderGridRows& grid, int aRow, TDateTime time)
{
    const int lastRow = grid.RowCount() - 1;
    for (int i = 1; i <= lastRow; ++i) {
        if (i == aRow)
            continue;
        // Not earlier: the moved row goes in front of reminders with its own time.
        if (!(AlarmTimeOfRow(grid, i) < time))
            return i > aRow ? i - 1 : i;
        if (i == lastRow)
            return lastRow;
    }
    return aRow;
}

// The same place found by halving, for a list whose other rows are in time order: there the
// rows earlier than `time` all come before the rest.
int SearchTarget(const ReminderGridRows& grid, int aRow, TDateTime time)
{
    // Places 1 to lastRow - 1 are the other rows in order, aRow left out.
    const auto rowAt = [aRow](int place) {
        return place < aRow ? place : place + 1;
    };
    int first = 1;
    int end = grid.RowCount() - 1;
    while (first < end) {
        const int middle = first + (end - first) / 2;
        if (AlarmTimeOfRow(grid, rowAt(middle)) < time)
            first = middle + 1;
        else
            end = middle;
    }
    return first;
}

} // namespace

int MoveGridRowToCorrectDateTimeSlot(ReminderGridRows& alarmGrid, int aRow, bool select)
{
    const ReminderGridRows& rows = alarmGrid;
    const TDateTime time = AlarmTimeOfRow(rows, aRow);
    const int target = alarmGrid.InTimeOrderApartFrom(aRow) ? SearchTarget(rows, aRow, time)
                                                            : WalkToTarget(rows, aRow, time);
    alarmGrid.MoveRow(aRow, target);
    if (select)
        alarmGrid.SetRow(target);
    return target;
}

} // namespace nudgeon
