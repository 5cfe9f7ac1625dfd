/*
 * Checks the text and mark colour of every cell in the one-time and repeating grids, with a fake
 * clock fixed on one Saturday morning so that "Today" wording is the same on every run. A one-time
 * row shows its description, its time and a status label marked in that status's colour. A
 * repeating row shows its rule across four unmarked columns and its next firing in a fifth, marked
 * red for a firing later today and grey otherwise. A column past the last gives an empty
 * CellContent.
 */
#include "lists/ReminderListCells.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>
#include <string>

namespace nudgeon {
namespace {

class ReminderListCellsTest : public testing::Test {
protected:
    // Saturday 2024-03-02, 09:00.
    test::FakeClock clock{EncodeDate(2024, 3, 2) + EncodeTime(9, 0)};
    // Midnight of the clock's date; the cases add a time of day to it.
    const TDateTime today = EncodeDate(2024, 3, 2);
};

TEST_F(ReminderListCellsTest, OneTimeColumnsShowDescriptionWhenAndAStatusMark)
{
    struct Case {
        TReminderStatus status;
        const char* text;
        RgbColor mark;
    };
    const Case cases[] = {
        {rsPending, "Pending", RgbColor{255, 0, 0}},
        {rsDone, "Done", RgbColor{255, 255, 0}},
        {rsExpired, "Expired", RgbColor{0, 0, 255}},
        {rsNotToday, "Not Today", RgbColor{128, 128, 128}},
        {rsRemove, "", RgbColor{255, 255, 255}},
    };
    // The ampersand in the description must reach the cell unchanged.
    auto reminder = TReminder::CreateOneTime(rkOneTime, today + EncodeTime(18, 5), "Call & write",
                                             "", etShowAndPlay);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reminder->Status = c.status;
        EXPECT_EQ(AlarmGridCell(*reminder, 0), (CellContent{"Call & write", White}));
        // 18:05 is shown as "6:05pm", with no leading zero on the hour.
        EXPECT_EQ(AlarmGridCell(*reminder, 1), (CellContent{"Today at 6:05pm", White}));
        EXPECT_EQ(AlarmGridCell(*reminder, 2), (CellContent{c.text, c.mark}));
    }
    // One-time rows have three columns, so column 3 is already past the end.
    EXPECT_EQ(AlarmGridCell(*reminder, 3), CellContent{});
}

TEST_F(ReminderListCellsTest, RepeatingColumnsShowTheRuleAndMarkOnlyTodaysFirings)
{
    auto reminder =
        TReminder::CreateRepeating(rkRepeating, EncodeTime(9, 30), true, EncodeTime(17, 30), "135",
                                   30, "Stretch", "", etShowOnly);
    EXPECT_EQ(RepeatingAlarmGridCell(*reminder, 0).Text, "Stretch");
    // The days column is compared with DaysText() itself rather than a fixed string.
    EXPECT_EQ(RepeatingAlarmGridCell(*reminder, 1).Text, reminder->DaysText());
    EXPECT_EQ(RepeatingAlarmGridCell(*reminder, 2).Text, "9:30am");
    EXPECT_EQ(RepeatingAlarmGridCell(*reminder, 3).Text, "30 min until 5:30pm");
    // Only the next-firing column ever carries a mark.
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(RepeatingAlarmGridCell(*reminder, col).MarkColor, White) << col;

    struct Case {
        const char* name;
        TDateTime alarmTime;
        std::string text;
        RgbColor mark;
    };
    const Case cases[] = {
        {"later today", today + EncodeTime(13, 0), "Today at 1:00pm", MarkRed},
        // Contains "today", but not "Today".
        {"no firing left today", 0, "Not today", MarkGrey},
        {"a snooze into tomorrow", today + 1 + EncodeTime(0, 20), "", MarkGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reminder->AlarmTime = c.alarmTime;
        // For the firing tomorrow the text comes from WhenText(), so this case pins only the grey
        // mark.
        const std::string expected = c.text.empty() ? reminder->WhenText() : c.text;
        EXPECT_EQ(RepeatingAlarmGridCell(*reminder, 4), (CellContent{expected, c.mark}));
    }
    // Column 5 is past the five repeating columns.
    EXPECT_EQ(RepeatingAlarmGridCell(*reminder, 5), CellContent{});
}

} // namespace
} // namespace nudgeon
