/*
 * Checks that the button states follow the page shown and each grid's row count, where a count
 * includes the grid's header row. The row buttons are enabled only when the shown page's own grid
 * has a body row. Clone and Adjust Time are visible only on the one-time page. Each grid's header
 * is fixed whenever that grid has more than one row.
 */
#include "lists/ReminderListButtons.h"

#include <gtest/gtest.h>

namespace nudgeon {
namespace {

TEST(SetButtonsStates, FollowTheShownPageAndTheRowsOfItsList)
{
    // A count of 1 means a header and no reminders; hasReminder is what the shown page's count
    // implies.
    struct Case {
        const char* name;
        ReminderListId page;
        int alarmRows;
        int repeatingRows;
        bool hasReminder;
    };
    const Case cases[] = {
        {"one-time page, empty", ReminderListId::OneTime, 1, 3, false},
        {"one-time page, one reminder", ReminderListId::OneTime, 2, 1, true},
        {"repeating page, empty", ReminderListId::Repeating, 4, 1, false},
        {"repeating page, two reminders", ReminderListId::Repeating, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gives the other grid the opposite count, so taking rows from the wrong grid
        // fails. For example, the empty one-time page has 3 repeating rows.
        const ButtonStates states = SetButtonsStates(c.page, c.alarmRows, c.repeatingRows);
        const bool oneTimePage = c.page == ReminderListId::OneTime;
        // Add stays enabled on both pages, even on an empty list.
        EXPECT_TRUE(states.AddEnabled);
        EXPECT_EQ(states.EditEnabled, c.hasReminder);
        EXPECT_EQ(states.DeleteEnabled, c.hasReminder);
        EXPECT_EQ(states.CloneEnabled, c.hasReminder);
        EXPECT_EQ(states.AdjustTimeEnabled, c.hasReminder);
        EXPECT_EQ(states.CloneVisible, oneTimePage);
        EXPECT_EQ(states.AdjustTimeVisible, oneTimePage);
        // The header rows are fixed for every list with a body row, shown or not.
        EXPECT_EQ(states.FixAlarmGridHeader, c.alarmRows > 1);
        EXPECT_EQ(states.FixRepeatingAlarmGridHeader, c.repeatingRows > 1);
    }
}

} // namespace
} // namespace nudgeon
