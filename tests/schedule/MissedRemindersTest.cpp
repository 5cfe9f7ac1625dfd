/*
 * Checks MissedBetween, which takes the one-time and repeating lists, the time the program was
 * last seen running, the time now and a grace in minutes. It returns one line for each reminder
 * that came due in that gap and will not fire now. Each line holds the reminder, its description,
 * how many slots it missed, and the first and last of those slots. MissedListText turns the lines
 * into tab-separated text.
 */
#include "schedule/MissedReminders.h"

#include "model/DaysSpec.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace nudgeon {
namespace {

constexpr TDateTime Minute = 1.0 / 1440;
// Friday 2 February 2024; the Monday after is the 5th.
const TDateTime Friday = EncodeDate(2024, 2, 2);

TDateTime At(TDateTime day, int hour, int minute = 0)
{
    return day + EncodeTime(hour, minute);
}

std::unique_ptr<TReminder> OneTime(TDateTime when, const std::string& text,
                                   TReminderStatus status = rsPending)
{
    auto reminder = TReminder::CreateOneTime(rkOneTime, when, text, "", etShowOnly);
    reminder->Status = status;
    return reminder;
}

// An until of 0 means the rule has no end, because the has-until flag is passed as until > 0.
std::unique_ptr<TReminder> Repeating(const std::string& days, TDateTime start, int every,
                                     const std::string& text, TDateTime until = 0)
{
    return TReminder::CreateRepeating(rkRepeating, start, until > 0, until, days, every, text, "",
                                      etShowOnly);
}

struct Expected {
    std::string text;
    int count;
    TDateTime first;
    TDateTime last;
};

TEST(MissedRemindersTest, ListsWhatTheRulesWillNotFireNowAndNothingElse)
{
    // A vector of unique_ptr is move-only and can't be written as a braced list, so each list is
    // built by a captureless lambda stored as a function pointer, and every call gives the case a
    // fresh list.
    const struct Case {
        const char* name;
        TDateTime lastSeen;
        TDateTime now;
        std::vector<std::unique_ptr<TReminder>> (*oneTime)();
        std::vector<std::unique_ptr<TReminder>> (*repeating)();
        std::vector<Expected> expected;
    } cases[] = {
        {"stopped over a weekend: weekday rules miss only Monday's slot",
         At(Friday, 18),
         At(Friday + 3, 10),
         [] { return ReminderList{}; },
         [] {
             // The gap runs from Friday 18:00 to Monday 10:00. Only Monday 9:00 of the weekday
             // slots falls inside it, an hour late. The walk's two slots are Saturday and Sunday
             // at 11:00.
             ReminderList list;
             list.push_back(Repeating("12345", EncodeTime(9, 0), 0, "Stand-up"));
             list.push_back(Repeating("06", EncodeTime(11, 0), 0, "Weekend walk"));
             return list;
         },
         {{"Stand-up", 1, At(Friday + 3, 9), At(Friday + 3, 9)},
          {"Weekend walk", 2, At(Friday + 1, 11), At(Friday + 2, 11)}}},
        {"stopped over the end of a month: the last day's slot",
         At(EncodeDate(2024, 1, 30), 20),
         At(EncodeDate(2024, 2, 2), 8),
         [] { return ReminderList{}; },
         [] {
             ReminderList list;
             // Between 30 January 20:00 and 2 February 8:00, this rule is expected to come due
             // once, at 9:00 on 31 January.
             list.push_back(Repeating(MakeSpecialSpec(5, 7, 0), EncodeTime(9, 0), 0, "Invoice"));
             return list;
         },
         {{"Invoice", 1, At(EncodeDate(2024, 1, 31), 9), At(EncodeDate(2024, 1, 31), 9)}}},
        {"a stop shorter than the grace: the reminder still fires",
         At(Friday, 8, 58),
         At(Friday, 9, 5),
         [] {
             ReminderList list;
             // Five minutes late, within the default grace, so it is left to fire and nothing is
             // listed.
             list.push_back(OneTime(At(Friday, 9), "Call"));
             return list;
         },
         [] { return ReminderList{}; },
         {}},
        {"one-time reminders: expired while away, done, expired before, not yet due",
         At(Friday, 8),
         At(Friday, 12),
         [] {
             // Only the pending reminder due between 8:00 and 12:00 is listed; Expired and Done
             // reminders are skipped whatever their time, and 15:00 is not yet due.
             ReminderList list;
             list.push_back(OneTime(At(Friday, 7), "Expired before the stop", rsExpired));
             list.push_back(OneTime(At(Friday, 9), "Dentist"));
             list.push_back(OneTime(At(Friday, 10), "Answered already", rsDone));
             list.push_back(OneTime(At(Friday, 15), "Later"));
             return list;
         },
         [] { return ReminderList{}; },
         {{"Dentist", 1, At(Friday, 9), At(Friday, 9)}}},
        {"just before midnight, seen just after: the day rule expires it",
         At(Friday, 23, 50),
         At(Friday + 1, 0, 2),
         [] {
             ReminderList list;
             // Due at 23:55 and seen at 0:02, it is seven minutes late but on the day before now,
             // and it is expected in the list.
             list.push_back(OneTime(At(Friday, 23, 55), "Lock up"));
             return list;
         },
         [] { return ReminderList{}; },
         {{"Lock up", 1, At(Friday, 23, 55), At(Friday, 23, 55)}}},
        {"every 30 minutes in a window, partly missed",
         At(Friday, 10, 10),
         At(Friday, 11, 20),
         [] { return ReminderList{}; },
         [] {
             ReminderList list;
             // Slots every 30 minutes from 9:00 until 12:00; only 10:30 and 11:00 lie between
             // 10:10 and 11:20, so Count is 2.
             list.push_back(
                 Repeating("0123456", EncodeTime(9, 0), 30, "Stretch", EncodeTime(12, 0)));
             return list;
         },
         {{"Stretch", 2, At(Friday, 10, 30), At(Friday, 11)}}},
        {"the clock put back: nothing",
         At(Friday, 12),
         At(Friday, 9),
         [] {
             // Now is before lastSeen, so the gap is empty even though 10:00 lies between the two
             // times.
             ReminderList list;
             list.push_back(OneTime(At(Friday, 10), "Call"));
             return list;
         },
         [] { return ReminderList{}; },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MissedReminder> missed =
            MissedBetween(c.oneTime(), c.repeating(), c.lastSeen, c.now, DefaultGraceMinutes);
        ASSERT_EQ(missed.size(), c.expected.size());
        for (std::size_t i = 0; i < missed.size(); ++i) {
            EXPECT_EQ(missed[i].Description, c.expected[i].text);
            EXPECT_EQ(missed[i].Count, c.expected[i].count);
            // The program's minute is a little longer than 1/1440 day.
            EXPECT_NEAR(missed[i].First, c.expected[i].first, Minute / 10);
            EXPECT_NEAR(missed[i].Last, c.expected[i].last, Minute / 10);
        }
    }
}

TEST(MissedRemindersTest, AWiderGraceKeepsALateOneTimeReminderToFire)
{
    ReminderList oneTime;
    oneTime.push_back(OneTime(At(Friday, 9), "Call"));
    // Thirty minutes late: missed with a grace of 10 minutes, still left to fire with a grace of
    // 45.
    EXPECT_EQ(MissedBetween(oneTime, {}, At(Friday, 8), At(Friday, 9, 30), 10).size(), 1u);
    EXPECT_TRUE(MissedBetween(oneTime, {}, At(Friday, 8), At(Friday, 9, 30), 45).empty());
}

TEST(MissedRemindersTest, LinesSayWhenAndHowOftenEachWasDue)
{
    ReminderList oneTime;
    oneTime.push_back(OneTime(At(Friday, 9, 5), "Dentist"));
    ReminderList repeating;
    repeating.push_back(Repeating("0123456", EncodeTime(14, 30), 0, "Pills"));
    // Pills comes due at 14:30 on Friday, Saturday and Sunday, all before Sunday 15:00, so it gets
    // Count 3. The one-time line comes first, and each line points at its own list's reminder.
    const auto missed =
        MissedBetween(oneTime, repeating, At(Friday, 8), At(Friday + 2, 15), DefaultGraceMinutes);
    ASSERT_EQ(missed.size(), 2u);
    EXPECT_EQ(missed[0].Reminder, oneTime[0].get());
    EXPECT_EQ(missed[1].Reminder, repeating[0].get());
    // A single slot shows its time; several slots show the count and the first and last times; the
    // list kind ends each line.
    EXPECT_EQ(MissedListText(missed),
              "Dentist\tFeb 02, 2024 9:05am\tOne-time\n"
              "Pills\t3 times, Feb 02, 2024 2:30pm to Feb 04, 2024 2:30pm\tRepeating\n");
}

} // namespace
} // namespace nudgeon
