/*
 * Checks the commands that change the one-time and repeating lists through ReminderCommands, which
 * works on the harness's two grids and engine. One-time rows are kept in time order, a new or
 * edited row becomes current, and each command that changes a row saves. Status and next firing
 * are judged from the fake clock, which starts at 8:00 on Day. Rows count from 1, and a row out of
 * range makes a command return false without saving. Purge removes rows but does not save.
 */
#include "schedule/ReminderCommands.h"

#include "TickFakes.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace nudgeon {
namespace {

const TDateTime Day = EncodeDate(2024, 3, 4);

// Status is set after creation, so a purge case can start with Done or Expired rows.
std::unique_ptr<TReminder> OneTime(int hour, const std::string& text,
                                   TReminderStatus status = rsPending)
{
    auto reminder =
        TReminder::CreateOneTime(rkOneTime, Day + EncodeTime(hour, 0), text, "", etShowOnly);
    reminder->Status = status;
    return reminder;
}

// TickHarness supplies AlarmGrid, RepeatingAlarmGrid, Engine and Storage. Commands is built over
// them, so what a command changes shows in the grids and what it saves shows in Storage's files.
class ReminderCommandsTest : public testing::Test, protected test::TickHarness {
protected:
    test::FakeClock Clock{Day + EncodeTime(8, 0)};
    ReminderCommands Commands{AlarmGrid, RepeatingAlarmGrid, Engine};

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& reminder : AlarmGrid.Reminders())
            names.push_back(reminder->Description);
        return names;
    }
    // The one-time list as last saved, to compare with the grid.
    std::vector<std::string> SavedNames() const
    {
        std::vector<std::string> names;
        for (const auto& reminder : Storage.OneTimeFile)
            names.push_back(reminder->Description);
        return names;
    }
};

TEST_F(ReminderCommandsTest, NewAndCloneGoIntoTimeOrderBecomeCurrentAndAreSaved)
{
    Commands.AddOneTime(OneTime(12, "Noon"));
    // Nine sorts before Noon and becomes row 1, the current row.
    Commands.AddOneTime(OneTime(9, "Nine"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Nine", "Noon"}));
    EXPECT_EQ(AlarmGrid.Row(), 1);
    // The clone of row 2 is a second Noon at the same time. The three saves come one each from the
    // two adds and the clone; cloning row 7, past the end, returns false and saves nothing.
    ASSERT_TRUE(Commands.CloneOneTime(2));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Nine", "Noon", "Noon"}));
    EXPECT_EQ(SavedNames(), Names());
    EXPECT_EQ(Storage.Saves, 3);
    EXPECT_FALSE(Commands.CloneOneTime(7));
    EXPECT_EQ(Storage.Saves, 3);
}

TEST_F(ReminderCommandsTest, AnEditedReminderIsJudgedAfreshAndMovesToItsTime)
{
    Commands.AddOneTime(OneTime(9, "Call"));
    Commands.AddOneTime(OneTime(10, "Walk"));
    AlarmGrid.Reminder(1)->Status = rsDone;
    // Put later, the Done reminder is pending again and follows the walk.
    ASSERT_TRUE(Commands.EditOneTime(1, *OneTime(11, "Call back")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Walk", "Call back"}));
    EXPECT_EQ(AlarmGrid.Reminder(2)->Status, rsPending);
    EXPECT_EQ(AlarmGrid.Row(), 2);
    EXPECT_EQ(SavedNames(), Names());
    // Row 0 is refused.
    EXPECT_FALSE(Commands.EditOneTime(0, *OneTime(11, "Header")));
}

TEST_F(ReminderCommandsTest, DeleteRemovesTheRowOfEitherListAndSaves)
{
    Commands.AddOneTime(OneTime(9, "Call"));
    // Added at 8:00, the daily 9:00 rule next fires at 9:00 the same day.
    Commands.AddRepeating(TReminder::CreateRepeating(rkRepeating, EncodeTime(9, 0), false, 0,
                                                     "0123456", 0, "Daily", "", etShowOnly));
    // Its next firing is worked out as it is added.
    EXPECT_NEAR(RepeatingAlarmGrid.Reminder(1)->AlarmTime, Day + EncodeTime(9, 0), 1e-6);
    const int saves = Storage.Saves;
    EXPECT_TRUE(Commands.Delete(ReminderListId::Repeating, 1));
    EXPECT_TRUE(Storage.RepeatingFile.empty());
    // Only one one-time row exists, so row 2 fails; the single new save comes from the repeating
    // delete.
    EXPECT_FALSE(Commands.Delete(ReminderListId::OneTime, 2));
    EXPECT_EQ(Storage.Saves, saves + 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Call"}));
}

TEST_F(ReminderCommandsTest, AMissedReminderIsFoundWhereverItMovedAndAnsweredAndSaved)
{
    Clock.Set(Day + EncodeTime(12, 0));
    // Added at 12:00, the 9:00 reminder is already Expired.
    Commands.AddOneTime(OneTime(9, "Call"));
    Commands.AddOneTime(OneTime(10, "Walk"));
    Commands.AddRepeating(TReminder::CreateRepeating(rkRepeating, EncodeTime(9, 0), false, 0,
                                                     "0123456", 0, "Daily", "", etShowOnly));
    // These pointers stay fixed while rows move, so RowOf finds each reminder's current row.
    const TReminder* call = AlarmGrid.Reminder(1);
    const TReminder* walk = AlarmGrid.Reminder(2);
    const TReminder* daily = RepeatingAlarmGrid.Reminder(1);
    ASSERT_EQ(call->Status, rsExpired);

    // Reminded again in 5 minutes: pending at 12:05, after the walk.
    ASSERT_TRUE(Commands.RemindAgain(ReminderListId::OneTime,
                                     Commands.RowOf(ReminderListId::OneTime, call), 5));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Walk", "Call"}));
    EXPECT_EQ(Commands.RowOf(ReminderListId::OneTime, call), 2);
    EXPECT_EQ(call->Status, rsPending);
    EXPECT_NEAR(Storage.OneTimeFile[1]->AlarmTime, Day + EncodeTime(12, 5), 1e-6);

    // Walk is now row 1 and the first entry in the saved file.
    ASSERT_TRUE(Commands.MarkDone(Commands.RowOf(ReminderListId::OneTime, walk)));
    EXPECT_EQ(Storage.OneTimeFile[0]->Status, rsDone);

    // Reminded again in 60 minutes from 12:00, the daily reminder is due at 13:00.
    ASSERT_TRUE(Commands.RemindAgain(ReminderListId::Repeating,
                                     Commands.RowOf(ReminderListId::Repeating, daily), 60));
    EXPECT_NEAR(Storage.RepeatingFile[0]->AlarmTime, Day + EncodeTime(13, 0), 1e-6);

    // Deleted meanwhile: no row, no answer, no save.
    const int saves = Storage.Saves;
    ASSERT_TRUE(Commands.Delete(ReminderListId::OneTime, 1));
    EXPECT_EQ(Commands.RowOf(ReminderListId::OneTime, walk), 0);
    EXPECT_FALSE(Commands.MarkDone(0));
    EXPECT_FALSE(Commands.RemindAgain(ReminderListId::OneTime, 0, 5));
    EXPECT_EQ(Storage.Saves, saves + 1);
}

TEST_F(ReminderCommandsTest, APurgeRemovesEveryReminderWithTheStatusAndLeavesTheSaveToTheTick)
{
    const struct {
        TReminderStatus status;
        int removed;
        std::vector<std::string> left;
        std::string report;
    } cases[] = {
        {rsDone, 2, {"Open", "Late"}, "Deleted 2 reminders marked Done"},
        {rsExpired, 1, {"Done 1", "Open", "Done 2"}, "Deleted 1 reminders marked Expired"},
        {rsNotToday, 0, {"Done 1", "Open", "Done 2", "Late"}, "No reminders deleted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        AlarmGrid.ClearRows();
        const char* names[] = {"Done 1", "Open", "Done 2", "Late"};
        const TReminderStatus statuses[] = {rsDone, rsPending, rsDone, rsExpired};
        for (int i = 0; i < 4; ++i) {
            // Rows are put in directly, not through the commands, so each purge starts from this
            // order.
            const int row = AlarmGrid.AddRow();
            AlarmGrid.SetReminder(row, OneTime(9 + i, names[i], statuses[i]));
        }
        const int saves = Storage.Saves;
        // Purge returns how many rows went and leaves Storage.Saves unchanged; with Not Today no
        // row matches.
        const int removed = Commands.Purge(c.status);
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(Names(), c.left);
        EXPECT_EQ(Storage.Saves, saves);
        // With 0 removed, the report is "No reminders deleted" whatever the status word.
        EXPECT_EQ(ReminderCommands::PurgeReport(removed, c.status == rsDone      ? "Done"
                                                         : c.status == rsExpired ? "Expired"
                                                                                 : "Not Today"),
                  c.report);
    }
}

} // namespace
} // namespace nudgeon
