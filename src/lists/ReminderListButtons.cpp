/*
 * Works out the main window's button states from the page shown and each list's RowCount. Only the
 * shown page's count decides which buttons are enabled, while each list's own count decides
 * whether its header gets fixed.
 */
#include "lists/ReminderListButtons.h"

namespace nudgeon {

ButtonStates SetButtonsStates(ReminderListId shownPage, int alarmGridRowCount,
                              int repeatingAlarmGridRowCount)
{
    const bool oneTimeShown = shownPage == ReminderListId::OneTime;
    const int shownRowCount = oneTimeShown ? alarmGridRowCount : repeatingAlarmGridRowCount;
    // RowCount includes the header row, so 1 means an empty list: with it Edit, Delete, Clone and
    // Adjust Time stay disabled and only Add remains.
    const bool hasReminder = shownRowCount > 1;

    ButtonStates states;
    states.AddEnabled = true;
    states.EditEnabled = hasReminder;
    states.DeleteEnabled = hasReminder;
    states.CloneVisible = oneTimeShown;
    states.CloneEnabled = hasReminder;
    states.AdjustTimeVisible = oneTimeShown;
    states.AdjustTimeEnabled = hasReminder;
    states.FixAlarmGridHeader = alarmGridRowCount > 1;
    states.FixRepeatingAlarmGridHeader = repeatingAlarmGridRowCount > 1;
    return states;
}

} // namespace nudgeon
