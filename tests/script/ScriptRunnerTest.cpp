/*
 * Drives RunScriptCommand through a fixture that fills ReminderCommands with two one-time and two
 * repeating reminders at fixed numbers, against a fake clock at 10:00 on the given Saturday. Each
 * test builds a ScriptCommand, runs it through Run, and checks the text output, the exit code,
 * changes to the grid rows and how many times the save callback fired.
 */
#include "script/ScriptRunner.h"

#include "model/DaysSpec.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>
#include <string>

namespace nudgeon {
namespace {

// Saturday 12 December 2026.
const TDateTime Day = EncodeDate(2026, 12, 12);

class ScriptRunnerTest : public testing::Test {
protected:
    // Members are built in declaration order, so oneTime and repeating exist before commands takes
    // references to them, and the clock is set before any reminder is added.
    test::FakeClock clock{Day + EncodeTime(10, 0)};
    ReminderGridRows oneTime;
    ReminderGridRows repeating;
    int saves = 0;
    // The lambda counts each save that commands asks for, so tests can tell which verbs write the
    // lists.
    ReminderCommands commands{oneTime, repeating, [this] {
                                  ++saves;
                              }};

    ScriptRunnerTest()
    {
        Add(TReminder::CreateOneTime(rkOneTime, Day + EncodeTime(9, 0), "Call Bob", "", etShowOnly),
            7);
        Add(TReminder::CreateOneTime(rkOneTime, Day + EncodeTime(12, 0), "Lunch \"out\"", "",
                                     etShowOnly),
            8);
        auto weekly = TReminder::CreateRepeating(rkRepeating, EncodeTime(9, 0), false, 0, "1", 0,
                                                 "Plan the week", "", etShowOnly);
        weekly->Id = 9;
        commands.AddRepeating(std::move(weekly));
        auto hourly =
            TReminder::CreateRepeating(rkRepeating, EncodeTime(11, 0), true, EncodeTime(13, 0),
                                       "0123456", 60, "Stretch", "", etShowOnly);
        hourly->Id = 10;
        commands.AddRepeating(std::move(hourly));
        // The setup's additions go through commands and may have counted saves, so the count is
        // reset to leave each test counting only its own commands.
        saves = 0;
    }
    void Add(std::unique_ptr<TReminder> reminder, std::uint32_t id)
    {
        reminder->Id = id;
        commands.AddOneTime(std::move(reminder));
    }
    ScriptResult Run(ScriptCommand command)
    {
        return RunScriptCommand(command, commands, oneTime, repeating, Now());
    }
};

TEST_F(ScriptRunnerTest, ListsShowTheWindowsTextsWithTheNumbers)
{
    ScriptCommand list;
    list.Verb = ScriptVerb::List;
    // At 10:00 the 9:00 reminder reads Expired and the 12:00 one Pending; only the one-time
    // reminders appear in this listing.
    EXPECT_EQ(Run(list).Output, "7\tCall Bob\tToday at 9:00am\tExpired\n"
                                "8\tLunch \"out\"\tToday at 12:00pm\tPending\n");
    list.Json = true;
    // The JSON form gives the due time as a plain date and time and escapes the embedded quotes
    // with backslashes.
    EXPECT_EQ(Run(list).Output,
              "[\n  {\"id\": 7, \"text\": \"Call Bob\", \"due\": \"2026-12-12 09:00\", "
              "\"status\": \"Expired\", \"sound\": \"\"},\n"
              "  {\"id\": 8, \"text\": \"Lunch \\\"out\\\"\", \"due\": \"2026-12-12 12:00\", "
              "\"status\": \"Pending\", \"sound\": \"\"}\n]\n");
    // Neither listing asked for a save.
    EXPECT_EQ(saves, 0);
}

TEST_F(ScriptRunnerTest, TheAgendaTakesBothListsInTimeOrder)
{
    ScriptCommand next;
    next.Verb = ScriptVerb::Next;
    next.Count = 5;
    // The hourly reminder fires at 11:00, 12:00 and 13:00 each day, so five entries reach into the
    // next day, and the 12:00 one-time entry comes ahead of the repeating one at the same minute.
    EXPECT_EQ(Run(next).Output, "2026-12-12 11:00\t10\tStretch\n"
                                "2026-12-12 12:00\t8\tLunch \"out\"\n"
                                "2026-12-12 12:00\t10\tStretch\n"
                                "2026-12-12 13:00\t10\tStretch\n"
                                "2026-12-13 11:00\t10\tStretch\n");
    next.Count = 10;
    // The weekly reminder first falls on Monday the 14th at 9:00, beyond the first five entries,
    // so more must be asked for.
    EXPECT_NE(Run(next).Output.find("2026-12-14 09:00\t9\tPlan the week\n"), std::string::npos);
}

TEST_F(ScriptRunnerTest, AnswersReachTheReminderByItsNumberAndAreSaved)
{
    ScriptCommand command;
    command.Verb = ScriptVerb::Snooze;
    command.Id = 7;
    command.Minutes = 30;
    ScriptResult result = Run(command);
    EXPECT_EQ(result.ExitCode, ScriptOk);
    // 30 minutes from the clock's 10:00 gives 10:30, and the snooze turns the expired reminder
    // Pending again.
    EXPECT_EQ(result.Output, "Reminder 7: Call Bob fires again at 2026-12-12 10:30\n");
    EXPECT_EQ(oneTime.Reminder(1)->Id, 7u);
    EXPECT_EQ(oneTime.Reminder(1)->Status, rsPending);

    command.Verb = ScriptVerb::Done;
    EXPECT_EQ(Run(command).Output, "Marked reminder 7: Call Bob done\n");
    EXPECT_EQ(oneTime.Reminder(1)->Status, rsDone);
    command.Id = 9;
    // Done fails for number 9, the weekly repeating reminder, and the failure saves nothing.
    EXPECT_EQ(Run(command).ExitCode, ScriptFailed);

    command.Verb = ScriptVerb::Delete;
    EXPECT_EQ(Run(command).Output, "Deleted reminder 9: Plan the week\n");
    EXPECT_EQ(repeating.RowCount(), 2);
    result = Run(command);
    EXPECT_EQ(result.ExitCode, ScriptFailed);
    // Deleting the same number again fails and points to the list verb.
    EXPECT_EQ(result.Output, "No reminder 9; `nudgeon list` shows their numbers\n");
    // Three saves: the snooze, Done on 7 and the first delete; the two failed commands saved
    // nothing.
    EXPECT_EQ(saves, 3);

    command.Verb = ScriptVerb::Purge;
    command.PurgeStatus = rsDone;
    // Only number 7 was marked Done, so one reminder goes and the save count rises by one.
    EXPECT_EQ(Run(command).Output, "Deleted 1 reminders marked Done\n");
    EXPECT_EQ(oneTime.RowCount(), 2);
    EXPECT_EQ(saves, 4);
}

} // namespace
} // namespace nudgeon
