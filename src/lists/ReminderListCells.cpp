/*
 * Maps a reminder and a column index to one cell's text and mark colour, with one function for
 * each list. Texts come from the reminder's own text methods. Marks come from its Status or from
 * the next-firing text, and a column outside the list's range gets an empty, unmarked cell.
 */
#include "lists/ReminderListCells.h"

#include <utility>

namespace nudgeon {
namespace {

std::string NextReminderText(const TReminder& reminder)
{
    std::string text = reminder.WhenText();
    // An empty WhenText is shown as "Not today", which the mark rule below then colours grey.
    return text.empty() ? "Not today" : text;
}

// Case matters: "Not today" must stay grey.
RgbColor NextReminderMarkColor(const std::string& text)
{
    // Any text containing "Today" is red, for example "Today 14:30"; every other text, empty ones
    // included, is grey.
    return text.find("Today") != std::string::npos ? MarkRed : MarkGrey;
}

} // namespace

RgbColor StatusMarkColor(TReminderStatus status)
{
    switch (status) {
    case rsPending:
        return MarkRed;
    case rsDone:
        return MarkYellow;
    case rsExpired:
        return MarkBlue;
    case rsNotToday:
        return MarkGrey;
    // rsRemove, and any byte value a damaged data file leaves in Status, falls here and draws no
    // square.
    default:
        return White;
    }
}

CellContent AlarmGridCell(const TReminder& reminder, int col)
{
    switch (col) {
    case 0:
        return {reminder.Description};
    case 1:
        return {reminder.WhenText()};
    case 2:
        return {reminder.StatusText(), StatusMarkColor(reminder.Status)};
    default:
        return {};
    }
}

CellContent RepeatingAlarmGridCell(const TReminder& reminder, int col)
{
    switch (col) {
    case 0:
        return {reminder.Description};
    case 1:
        return {reminder.DaysText()};
    case 2:
        return {reminder.FirstTimeText()};
    case 3:
        return {reminder.RepeatEveryText()};
    case 4: {
        std::string text = NextReminderText(reminder);
        const RgbColor mark = NextReminderMarkColor(text);
        return {std::move(text), mark};
    }
    default:
        return {};
    }
}

} // namespace nudgeon
