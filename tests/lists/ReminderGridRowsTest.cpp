/*
 * Tests the row model behind the reminder grids. Row 0 is the header, and each body row from 1 on
 * owns a reminder or holds nothing. The model also tracks a current row, a count of fixed rows and
 * a version number. GridOf builds grids in the state the lists have after SetButtons. The tests
 * check each change's effect on current and fixed rows, which indexes are refused, which calls
 * move the version, and that the one-pass delete matches deleting one row at a time.
 */
#include "lists/ReminderGridRows.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace nudgeon {
namespace {

// A grid whose body rows hold reminders named "1" to "n", header fixed and row `current`
// current, as the lists stand after SetButtons.
ReminderGridRows GridOf(int bodyRows, int current = 1)
{
    // SetFixedRows(1) makes row 1 current and SetRow refuses the header row, so fixed rows must be
    // set before SetRow. With no body rows, SetFixedRows(1) would throw, so it is skipped.
    ReminderGridRows grid;
    for (int i = 1; i <= bodyRows; ++i) {
        const int row = grid.AddRow();
        grid.SetReminder(
            row, TReminder::CreateOneTime(rkOneTime, 0, std::to_string(i), "", etShowAndPlay));
    }
    if (bodyRows > 0) {
        grid.SetFixedRows(1);
        grid.SetRow(current);
    }
    return grid;
}

std::vector<std::string> Names(const ReminderGridRows& grid)
{
    // Empty rows show as "-", so comparisons also check where the empty rows are.
    std::vector<std::string> names;
    for (const auto& reminder : grid.Reminders())
        names.push_back(reminder ? reminder->Description : "-");
    return names;
}

TEST(ReminderGridRows, StartsWithTheHeaderRowAloneAsCurrentUnfixedRow)
{
    const ReminderGridRows grid;
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_TRUE(grid.Reminders().empty());
}

TEST(ReminderGridRows, AddRowAppendsAnEmptyRowWithoutMovingTheCurrentRow)
{
    ReminderGridRows grid = GridOf(2, 2);
    EXPECT_EQ(grid.AddRow(), 3);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Reminder(3), nullptr);
    grid.SetReminder(3, TReminder::Create());
    EXPECT_NE(grid.Reminder(3), nullptr);
    EXPECT_EQ(grid.Reminders().size(), 3u);
}

TEST(ReminderGridRows, DeleteRowClosesTheGapAndKeepsTheCurrentIndexInRange)
{
    struct Case {
        const char* name;
        int bodyRows;
        int current;
        int deleted;
        std::vector<std::string> remaining;
        int currentAfter;
        int fixedAfter;
    };
    // When the last row is deleted while it is current, the current index falls back to the new
    // last row. Deleting the only body row leaves the header alone and unfixed.
    const Case cases[] = {
        {"a middle row", 4, 1, 2, {"1", "3", "4"}, 1, 1},
        {"the current row: its follower becomes current", 4, 2, 2, {"1", "3", "4"}, 2, 1},
        {"a row above the current one: the index stays", 4, 3, 1, {"2", "3", "4"}, 3, 1},
        {"the last row while current: the new last row", 3, 3, 3, {"1", "2"}, 2, 1},
        {"the only row: header alone, unfixed", 1, 1, 1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReminderGridRows grid = GridOf(c.bodyRows, c.current);
        grid.DeleteRow(c.deleted);
        EXPECT_EQ(Names(grid), c.remaining);
        EXPECT_EQ(grid.RowCount(), static_cast<int>(c.remaining.size()) + 1);
        EXPECT_EQ(grid.Row(), c.currentAfter);
        EXPECT_EQ(grid.FixedRows(), c.fixedAfter);
    }
}

// 64 subsets times 6 current rows gives 384 runs. Row 4 is emptied in both grids, so the predicate
// is never called on an empty row. The reference loop deletes from the bottom so that the indexes
// of rows not yet visited stay valid.
TEST(ReminderGridRows, DeletingWhereInOnePassLeavesWhatDeletingEachFromTheBottomLeaves)
{
    // Every subset of six rows (some empty), from every current row.
    for (int picked = 0; picked < (1 << 6); ++picked) {
        for (int current = 1; current <= 6; ++current) {
            SCOPED_TRACE("picked " + std::to_string(picked) + ", current " +
                         std::to_string(current));
            ReminderGridRows onePass = GridOf(6, current);
            ReminderGridRows oneByOne = GridOf(6, current);
            for (ReminderGridRows* grid : {&onePass, &oneByOne})
                grid->SetReminder(4, nullptr);
            // Bit i-1 of `picked` chooses reminder "i". For example, picked = 5 (binary 101)
            // chooses "1" and "3".
            const auto chosen = [picked](const TReminder& reminder) {
                return (picked >> (std::stoi(reminder.Description) - 1) & 1) != 0;
            };
            int deleted = 0;
            for (int row = oneByOne.RowCount() - 1; row >= 1; --row) {
                const TReminder* reminder = oneByOne.Reminder(row);
                if (reminder != nullptr && chosen(*reminder)) {
                    oneByOne.DeleteRow(row);
                    ++deleted;
                }
            }
            EXPECT_EQ(onePass.DeleteRowsWhere(chosen), deleted);
            EXPECT_EQ(Names(onePass), Names(oneByOne));
            EXPECT_EQ(onePass.Row(), oneByOne.Row());
            EXPECT_EQ(onePass.FixedRows(), oneByOne.FixedRows());
        }
    }
}

TEST(ReminderGridRows, EveryChangeMovesTheVersionOnAndReadingLeavesIt)
{
    struct Case {
        const char* name;
        std::function<void(ReminderGridRows&)> action;
        bool changes;
    };
    // Taking a reminder through the non-const Reminder() counts as a change because the caller may
    // modify it. The const overload, a predicate that matches nothing and SetRow leave the version
    // as it is.
    const Case cases[] = {
        {"add a row", [](ReminderGridRows& g) { g.AddRow(); }, true},
        {"delete a row", [](ReminderGridRows& g) { g.DeleteRow(2); }, true},
        {"delete where some match",
         [](ReminderGridRows& g) {
             g.DeleteRowsWhere([](const TReminder& r) { return r.Description == "2"; });
         },
         true},
        {"move a row", [](ReminderGridRows& g) { g.MoveRow(1, 3); }, true},
        {"give a row its reminder",
         [](ReminderGridRows& g) { g.SetReminder(1, TReminder::Create()); }, true},
        {"take a reminder to change it", [](ReminderGridRows& g) { g.Reminder(2); }, true},
        {"clear", [](ReminderGridRows& g) { g.ClearRows(); }, true},
        {"assign", [](ReminderGridRows& g) { g.AssignReminders({}); }, true},
        {"raise the row count", [](ReminderGridRows& g) { g.SetRowCount(6); }, true},
        {"lower the row count", [](ReminderGridRows& g) { g.SetRowCount(2); }, true},
        {"read a reminder", [](ReminderGridRows& g) { std::as_const(g).Reminder(2); }, false},
        {"read the list", [](ReminderGridRows& g) { (void)g.Reminders().size(); }, false},
        {"delete where none match",
         [](ReminderGridRows& g) { g.DeleteRowsWhere([](const TReminder&) { return false; }); },
         false},
        {"change the current row", [](ReminderGridRows& g) { g.SetRow(3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReminderGridRows grid = GridOf(4);
        const auto before = grid.Version();
        c.action(grid);
        EXPECT_EQ(grid.Version() != before, c.changes);
    }
}

TEST(ReminderGridRows, MoveRowShiftsTheRowsBetweenAndLeavesTheCurrentIndex)
{
    struct Case {
        int from;
        int to;
        std::vector<std::string> order;
    };
    // The row is taken out at `from` and put in at `to`, which shifts the rows in between by one.
    // Row 3 stays current even when a different reminder now sits there.
    const Case cases[] = {
        {5, 2, {"1", "5", "2", "3", "4"}}, {2, 5, {"1", "3", "4", "5", "2"}},
        {1, 5, {"2", "3", "4", "5", "1"}}, {4, 1, {"4", "1", "2", "3", "5"}},
        {3, 3, {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        ReminderGridRows grid = GridOf(5, 3);
        grid.MoveRow(c.from, c.to);
        EXPECT_EQ(Names(grid), c.order);
        EXPECT_EQ(grid.Row(), 3);
    }
}

// Only a new value moves the current row to the row at that index: 1 makes row 1 current and 0
// makes row 0 current. Setting the value it already has leaves the current row alone.
TEST(ReminderGridRows, SettingFixedRowsToANewValueMakesThatRowCurrent)
{
    ReminderGridRows grid;
    for (int i = 0; i < 3; ++i)
        grid.SetReminder(grid.AddRow(), TReminder::Create());
    ASSERT_EQ(grid.FixedRows(), 0);
    ASSERT_EQ(grid.Row(), 0);

    grid.SetFixedRows(1);
    EXPECT_EQ(grid.Row(), 1);

    grid.SetRow(3);
    grid.SetFixedRows(1); // the value it has: nothing changes
    EXPECT_EQ(grid.Row(), 3);

    grid.SetFixedRows(0);
    EXPECT_EQ(grid.Row(), 0);
}

// FixedRows must be at least 0 and less than RowCount. A refused value leaves the old one, and
// cutting down to the header alone drops fixed rows to 0.
TEST(ReminderGridRows, FixedRowsStaysBelowRowCount)
{
    ReminderGridRows grid;
    EXPECT_THROW(grid.SetFixedRows(1), std::out_of_range);
    grid = GridOf(2);
    EXPECT_THROW(grid.SetFixedRows(3), std::out_of_range);
    EXPECT_THROW(grid.SetFixedRows(-1), std::out_of_range);
    EXPECT_EQ(grid.FixedRows(), 1);

    grid.SetRowCount(1);
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_EQ(grid.Row(), 0);
}

TEST(ReminderGridRows, ClearRowsAndLoweringRowCountReleaseTheRowsThatGo)
{
    // Lowering the count to 3 removes rows 3 and 4, and current row 4 falls back to row 2. Raising
    // the count adds empty rows. A count of 0 is refused because the header must remain.
    ReminderGridRows grid = GridOf(4, 4);
    grid.SetRowCount(3);
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);

    grid.SetRowCount(5);
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"1", "2", "-", "-"}));

    grid.ClearRows();
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_THROW(grid.SetRowCount(0), std::out_of_range);
}

// Like a fresh fill, assigning resets fixed and current rows to 0. The caller must set the fixed
// rows again afterwards.
TEST(ReminderGridRows, AssignRemindersReplacesTheBodyRowsLikeAFreshFill)
{
    ReminderGridRows grid = GridOf(3, 2);
    ReminderList loaded;
    loaded.push_back(TReminder::CreateOneTime(rkOneTime, 0, "a", "", etShowOnly));
    loaded.push_back(TReminder::CreateOneTime(rkOneTime, 0, "b", "", etShowOnly));
    grid.AssignReminders(std::move(loaded));
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_EQ(grid.Row(), 0);
}

// With 2 body rows, index 3 and the header are out of range for every operation. After each
// refusal the rows are unchanged.
TEST(ReminderGridRows, RowIndexesOutsideTheBodyRowsAreRefused)
{
    ReminderGridRows grid = GridOf(2);
    EXPECT_THROW(grid.Reminder(0), std::out_of_range);
    EXPECT_THROW(grid.Reminder(3), std::out_of_range);
    EXPECT_THROW(grid.DeleteRow(0), std::out_of_range);
    EXPECT_THROW(grid.DeleteRow(3), std::out_of_range);
    EXPECT_THROW(grid.MoveRow(1, 3), std::out_of_range);
    EXPECT_THROW(grid.SetRow(0), std::out_of_range); // the fixed header
    EXPECT_THROW(grid.SetRow(3), std::out_of_range);
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"1", "2"}));
}

} // namespace
} // namespace nudgeon
