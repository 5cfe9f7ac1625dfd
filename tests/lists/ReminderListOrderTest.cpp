/*
 * Tests MoveGridRowToCorrectDateTimeSlot, which moves one body row so the list keeps ascending
 * alarm-time order, returns the row it lands in and can make that row current. Table cases pin
 * ties, moves up and down, lists already out of order and the current row afterwards. Smaller
 * tests cover comparing the full date-time and refusing bad rows. A randomized test drives the
 * grid and a plain ListModel through one long history of changes. Each placement must match the
 * model's walk, whether the grid takes its sorted (searched) or unsorted (walked) way.
 */
#include "lists/ReminderListOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace nudgeon {
namespace {

// Rows named by letter with alarm times in days; the header fixed and `current` current.
ReminderGridRows ListOf(const std::vector<std::pair<std::string, TDateTime>>& rows, int current)
{
    ReminderGridRows grid;
    for (const auto& [name, time] : rows)
        grid.SetReminder(grid.AddRow(),
                         TReminder::CreateOneTime(rkOneTime, time, name, "", etShowAndPlay));
    // Row 0 is the fixed header, so body rows are numbered from 1, as aRow and current are below.
    grid.SetFixedRows(1);
    grid.SetRow(current);
    return grid;
}

// Joins the one-letter descriptions from top to bottom, so one string shows the whole order.
std::string Order(const ReminderGridRows& grid)
{
    std::string order;
    for (const auto& reminder : grid.Reminders())
        order += reminder->Description;
    return order;
}

TEST(MoveGridRowToCorrectDateTimeSlot, MovesOneRowIntoAscendingTimeOrder)
{
    // aRow is the row placed and select says whether it becomes current. target is the row
    // expected back and currentAfter is the grid's current row afterwards.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, TDateTime>> rows;
        int current;
        int aRow;
        bool select;
        std::string order;
        int target;
        int currentAfter;
    };
    // Take "equal time": n, at 2 in row 4, meets a (1, earlier) and then b (2, not earlier), so it
    // goes in front of b as row 2, giving "anbc". In the snooze case, x (5) finds a, c and d all
    // earlier and ends last as row 4. The current row stays 2 because select is false.
    const Case cases[] = {
        {"a new last row later than all: stays last, current",
         {{"a", 1}, {"b", 2}, {"n", 9}},
         1,
         3,
         true,
         "abn",
         3,
         3},
        {"equal time: in front of the existing one",
         {{"a", 1}, {"b", 2}, {"c", 3}, {"n", 2}},
         1,
         4,
         true,
         "anbc",
         2,
         2},
        {"equal to several: in front of the first of them",
         {{"a", 1}, {"b", 2}, {"c", 2}, {"n", 2}},
         1,
         4,
         true,
         "anbc",
         2,
         2},
        {"earliest edited to latest: to the end, still current",
         {{"x", 9}, {"b", 2}, {"c", 3}},
         1,
         1,
         true,
         "bcx",
         3,
         3},
        {"snooze of row 2 without select: the current index stays",
         {{"a", 1}, {"x", 5}, {"c", 3}, {"d", 4}},
         2,
         2,
         false,
         "acdx",
         4,
         2},
        {"moved up to the top", {{"a", 1}, {"b", 2}, {"x", 0.5}}, 2, 3, true, "xab", 1, 1},
        {"already in place in the middle",
         {{"a", 1}, {"x", 2}, {"c", 3}},
         1,
         2,
         false,
         "axc",
         2,
         1},
        {"the only row", {{"x", 5}}, 1, 1, true, "x", 1, 1},
        {"equal to the row after it: stays in front",
         {{"a", 1}, {"x", 2}, {"b", 2}},
         3,
         2,
         true,
         "axb",
         2,
         2},
        {"a list out of order: in front of the first other row not earlier",
         {{"a", 1}, {"b", 5}, {"c", 2}, {"d", 3}, {"x", 4}},
         1,
         5,
         true,
         "axbcd",
         2,
         2},
        {"a list out of order, nothing later: behind the last",
         {{"c", 3}, {"x", 9}, {"a", 1}, {"b", 2}},
         1,
         2,
         false,
         "cabx",
         4,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReminderGridRows grid = ListOf(c.rows, c.current);
        // The returned row, the resulting order and the current row are each checked.
        EXPECT_EQ(MoveGridRowToCorrectDateTimeSlot(grid, c.aRow, c.select), c.target);
        EXPECT_EQ(Order(grid), c.order);
        EXPECT_EQ(grid.Row(), c.currentAfter);
    }
}

TEST(MoveGridRowToCorrectDateTimeSlot, ComparesTheFullDateAndTime)
{
    // Tomorrow 08:00 goes behind today 20:00.
    ReminderGridRows grid = ListOf({{"x", 45001.33}, {"a", 45000.5}, {"b", 45000.83}}, 1);
    // By time of day alone x (0.33) would come first and stay in row 1, so "abx" needs the whole
    // date.
    MoveGridRowToCorrectDateTimeSlot(grid, 1, true);
    EXPECT_EQ(Order(grid), "abx");
}

TEST(MoveGridRowToCorrectDateTimeSlot, RefusesRowsOutsideTheBodyAndRowsWithoutReminder)
{
    ReminderGridRows grid = ListOf({{"a", 1}, {"b", 2}}, 1);
    // Row 0 is the header and row 3 is past the two body rows, so both are out of range.
    EXPECT_THROW(MoveGridRowToCorrectDateTimeSlot(grid, 0, true), std::out_of_range);
    EXPECT_THROW(MoveGridRowToCorrectDateTimeSlot(grid, 3, true), std::out_of_range);
    grid.AddRow();
    // Row 3 now exists but is empty, and placing it is refused.
    EXPECT_THROW(MoveGridRowToCorrectDateTimeSlot(grid, 3, true), std::logic_error);
    // b (2) passes a (1, earlier) and then meets the empty row 3 before any row not earlier, so it
    // has no slot either.
    EXPECT_THROW(MoveGridRowToCorrectDateTimeSlot(grid, 2, true), std::logic_error);
}

// A list driven through every kind of change, ordered and not, beside a plain model of its
// rows: each placing must land where walking the model's rows by the rule puts it, whether
// the list is searched by halving or walked.
class ListModel {
public:
    std::vector<std::optional<TDateTime>> times; // row i + 1; nullopt: an empty row
    // Names are kept for empty rows too, so a row filled later gets the name it was added with.
    std::vector<std::string> names;

    // The rule: in front of the first other row not earlier, else behind the last; nullopt
    // when the walk meets an empty row first.
    std::optional<int> Target(int aRow) const
    {
        // The walk skips the row itself. For times {1, 5, 2, 3, 4} with aRow 5, a (1) is earlier
        // and row 2 (5) is not, so the target is 2.
        const TDateTime time = *times[static_cast<std::size_t>(aRow - 1)];
        const int lastRow = static_cast<int>(times.size());
        for (int i = 1; i <= lastRow; ++i) {
            if (i == aRow)
                continue;
            const auto& other = times[static_cast<std::size_t>(i - 1)];
            if (!other)
                return std::nullopt;
            // Ties stop the walk, so a row goes in front of an equal one. Any comparison with NaN
            // is false, so a NaN row stops every walk, and a NaN time stops at the first other
            // row.
            if (!(*other < time))
                return i > aRow ? i - 1 : i;
        }
        // No row is not earlier, so the row goes behind the last; with the row itself counted,
        // that is the list's size.
        return lastRow;
    }
    // to is the row's index once it is in place. The test gives grid.MoveRow and the returned
    // target the same meaning.
    void Move(int from, int to)
    {
        auto time = times[static_cast<std::size_t>(from - 1)];
        auto name = names[static_cast<std::size_t>(from - 1)];
        times.erase(times.begin() + from - 1);
        names.erase(names.begin() + from - 1);
        times.insert(times.begin() + to - 1, time);
        names.insert(names.begin() + to - 1, name);
    }
    void Erase(int row)
    {
        times.erase(times.begin() + row - 1);
        names.erase(names.begin() + row - 1);
    }
};

// Empty rows print as "_". Spaces keep names like "r1" and "r12" apart.
std::string Names(const ReminderGridRows& grid)
{
    std::string names;
    for (const auto& reminder : grid.Reminders())
        names += (reminder ? reminder->Description : std::string("_")) + " ";
    return names;
}

std::string Names(const ListModel& model)
{
    std::string names;
    for (std::size_t i = 0; i < model.names.size(); ++i)
        names += (model.times[i] ? model.names[i] : std::string("_")) + " ";
    return names;
}

TEST(MoveGridRowToCorrectDateTimeSlot, PlacesAsTheWalkDoesThroughAnyHistoryOfChanges)
{
    // A fixed seed, so any failing history repeats exactly.
    std::uint64_t state = 23;
    const auto below = [&state](int n) {
        // A 64-bit linear congruential step. The result is taken from bit 33 up, because the low
        // bits of such a generator repeat quickly; below(n) lies in [0, n).
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    // Few distinct times, so that ties are common; now and then one that is not a number.
    const auto someTime = [&]() -> TDateTime {
        // Twelve times, the multiples of 0.5 from 0 to 5.5, and NaN about once in 300 draws.
        return below(300) == 0 ? std::numeric_limits<TDateTime>::quiet_NaN() : below(12) * 0.5;
    };

    ReminderGridRows grid;
    ListModel model;
    // A counter that keeps every name unique across the whole run.
    int named = 0;
    int searched = 0;
    int walked = 0;
    const auto place = [&](int row) {
        SCOPED_TRACE("placing row " + std::to_string(row) + " of " + Names(model));
        // An empty row must be refused whatever the rest of the list holds.
        if (!model.times[static_cast<std::size_t>(row - 1)]) {
            EXPECT_THROW(MoveGridRowToCorrectDateTimeSlot(grid, row, false), std::logic_error);
            return;
        }
        (grid.InTimeOrderApartFrom(row) ? searched : walked) += 1;
        const std::optional<int> expected = model.Target(row);
        // The model's walk met an empty row first, so the grid must refuse.
        if (!expected) {
            EXPECT_THROW(MoveGridRowToCorrectDateTimeSlot(grid, row, false), std::logic_error);
            return;
        }
        // ASSERT stops at the first mismatch, since every later step would differ from there.
        ASSERT_EQ(MoveGridRowToCorrectDateTimeSlot(grid, row, false), *expected);
        model.Move(row, *expected);
    };
    const auto setTime = [&](int row, TDateTime time) {
        grid.Reminder(row)->AlarmTime = time;
        model.times[static_cast<std::size_t>(row - 1)] = time;
    };

    for (int step = 0; step < 20000; ++step) {
        const int rows = static_cast<int>(model.times.size());
        // Row 0 stands for an empty list; the cases guard it with filled, row > 0 or rows > 1.
        const int row = rows > 0 ? 1 + below(rows) : 0;
        const bool filled = row > 0 && model.times[static_cast<std::size_t>(row - 1)].has_value();
        // About one step in 100 replaces the whole list: three in four times with rows 0.25 apart
        // in order, otherwise with random times.
        if (below(100) == 0) { // a fresh load: mostly in order, as the program writes it
            const bool ordered = below(4) != 0;
            ReminderList loaded;
            model = {};
            for (int i = 0, count = below(60); i < count; ++i) {
                const TDateTime time = ordered ? i * 0.25 : someTime();
                const std::string name = "r" + std::to_string(named++);
                loaded.push_back(
                    TReminder::CreateOneTime(rkOneTime, time, name, "", etShowAndPlay));
                model.times.emplace_back(time);
                model.names.push_back(name);
            }
            grid.AssignReminders(std::move(loaded));
            continue;
        }
        // Deletes and purges (cases 9 to 11) come only above 60 rows, so the list hovers around
        // that size. A load gives at most 59 rows.
        switch (below(rows > 60 ? 12 : 9)) {
        case 0:
        case 1:
        case 2: { // a new reminder, placed
            const std::string name = "r" + std::to_string(named++);
            const TDateTime time = someTime();
            const int added = grid.AddRow();
            grid.SetReminder(added,
                             TReminder::CreateOneTime(rkOneTime, time, name, "", etShowAndPlay));
            model.times.emplace_back(time);
            model.names.push_back(name);
            place(added);
            break;
        }
        case 3:
        case 4: // edited or snoozed, placed
            if (filled) {
                setTime(row, someTime());
                place(row);
            }
            break;
        // Rarely, and left unplaced, so later placements also meet lists out of order and take the
        // walked way.
        case 5: // changed and left where it is: the list is out of order from here
            if (filled && below(50) == 0)
                setTime(row, someTime());
            break;
        case 6: // a row moved anywhere
            if (rows > 1 && below(50) == 0) {
                const int to = 1 + below(rows);
                grid.MoveRow(row, to);
                model.Move(row, to);
            }
            break;
        // The first empty row is filled, under the name the model stored for it. With no empty
        // row, one in five such steps adds one.
        case 7: { // an empty row, given its reminder at the next such step
            const auto empty = std::find(model.times.begin(), model.times.end(), std::nullopt);
            if (empty == model.times.end()) {
                if (below(5) != 0)
                    break;
                grid.AddRow();
                model.times.emplace_back();
                model.names.push_back("r" + std::to_string(named++));
                break;
            }
            const int emptyRow = static_cast<int>(empty - model.times.begin()) + 1;
            const TDateTime time = someTime();
            grid.SetReminder(emptyRow, TReminder::CreateOneTime(
                                           rkOneTime, time, model.names[std::size_t(emptyRow - 1)],
                                           "", etShowAndPlay));
            *empty = time;
            break;
        }
        case 8: // placed again without a change
            if (filled)
                place(row);
            break;
        case 9: // one deleted
        case 10:
            if (row > 0) {
                grid.DeleteRow(row);
                model.Erase(row);
            }
            break;
        // Case 11: deletes the reminders earlier than a bound between 0 and 2.5. NaN times and
        // empty rows stay. The model is erased from the bottom up, so the indices still to be
        // visited do not shift.
        default: { // a purge of the early ones
            const TDateTime before = below(6) * 0.5;
            grid.DeleteRowsWhere(
                [before](const TReminder& reminder) { return reminder.AlarmTime < before; });
            for (int i = rows; i >= 1; --i) {
                const auto& time = model.times[static_cast<std::size_t>(i - 1)];
                if (time && *time < before)
                    model.Erase(i);
            }
        }
        }
        // Both must hold the same rows, empty ones included, after every step.
        ASSERT_EQ(Names(grid), Names(model)) << "after step " << step;
    }
    // Both ways were taken often.
    EXPECT_GT(searched, 1000) << "walked " << walked;
    EXPECT_GT(walked, 100);
}

} // namespace
} // namespace nudgeon
