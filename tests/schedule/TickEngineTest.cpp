/*
 * Tests of the tick engine, each built on a harness of fake notifier, sound, storage and window
 * that record what they are asked to do as text entries in Log. A test puts reminders into the
 * fake data file first and then calls StartAt, which sets the fake clock and reloads; the order
 * matters because the reload reads the file. Each Tick moves the clock a second on and calls
 * Timer1Timer. Notification.Answer stands for the user's reply. The checks then read the log
 * entries, the two grids' rows and the storage counters. LostTimeTest adds steady and boot clock
 * readings so that a sleep can be told from a clock set by hand.
 */
#include "schedule/TickEngine.h"

#include "TickFakes.h"
#include "support/FakeClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nudgeon {
namespace {

// One second and one millisecond as fractions of a day, the unit of TDateTime; tolerances of MSec
// / 2 allow for rounding when a time is turned into a day fraction and back.
constexpr double Second = 1.0 / SecondsPerDay;
constexpr double MSec = 1.0 / MSecsPerDay;

// The reference date of most tests; because TDateTime counts whole days in its integer part,
// Monday() + 1 is the Tuesday.
TDateTime Monday()
{
    return EncodeDate(2024, 3, 4);
}

// A moment on the given day, e.g. At(9, 0, 0, Monday() + 1) is Tuesday at 09:00:00.
TDateTime At(int hour, int minute, int second = 0, TDateTime day = Monday())
{
    return day + EncodeTime(hour, minute, second);
}

// Looks up the adjust-time menu entry whose caption matches; throws when none does, so a changed
// caption fails the test at once instead of dereferencing the end.
const AdjustMenuItem& MenuItem(std::string_view caption)
{
    // The caption compared is the whole text, e.g. "+1 Hour" or "-1 Minute".
    const auto* item = std::find_if(AdjustItemTimeMenu.begin(), AdjustItemTimeMenu.end(),
                                    [&](const AdjustMenuItem& i) { return i.Caption == caption; });
    if (item == AdjustItemTimeMenu.end())
        throw std::invalid_argument("no menu item " + std::string(caption));
    return *item;
}

// The fixture owns a TickHarness, so each test starts with empty fake files, empty grids and an
// empty Log.
class TickEngineTest : public testing::Test, protected test::TickHarness {
protected:
    // Now() reads this clock in these tests; even the harnesses built inside a single test are
    // driven through it.
    test::FakeClock Clock;
    // When each notification was shown, by message.
    std::vector<std::pair<std::string, TDateTime>> Shown;

    // By default every notification is answered OK at once, with the message and its time recorded
    // in Shown.
    TickEngineTest()
    {
        Notification.Answer = [this](const std::string& message, bool) {
            Shown.emplace_back(message, Now());
            return AnswerDone;
        };
    }

    // Puts a one-time reminder into the data file; keep them in time order.
    void FileOneTime(TDateTime time, const std::string& name, TEventType type = etShowAndPlay)
    {
        // Appends to the fake file in the order of the calls; several tests rely on that order
        // being the rows' order after a reload. The sound path is the name plus ".wav", so log
        // entries read "sound Name.wav".
        Storage.OneTimeFile.push_back(
            TReminder::CreateOneTime(rkOneTime, time, name, name + ".wav", type));
    }

    // A repeating reminder of every day in the data file.
    void FileRepeating(TDateTime start, std::int32_t every, const std::string& name,
                       TEventType type = etShowAndPlay, TDateTime until = 0)
    {
        // "0123456" makes the reminder apply on every weekday; an until of 0 means no end time, as
        // hasUntil is passed as until != 0.
        Storage.RepeatingFile.push_back(TReminder::CreateRepeating(
            rkRepeating, start, until != 0, until, "0123456", every, name, name + ".wav", type));
    }

    // The program starts at `now`: the lists come from the data file, the tick begins.
    void StartAt(TDateTime now)
    {
        // The clock is set before the reload so that statuses are judged against the start time.
        // The log is cleared so that checks see only what the ticks do.
        Clock.Set(now);
        Engine.Reload();
        Log.clear();
    }

    // One tick a second.
    void Tick(int count = 1)
    {
        // The clock moves before the timer call, so a start at 09:59:58 gives Tick(5) the moments
        // 09:59:59 to 10:00:03, with the scan on the fifth.
        for (int i = 0; i < count; ++i) {
            Clock.AdvanceSeconds(1);
            Engine.Timer1Timer();
        }
    }

    // Log entries that start with prefix; rfind(prefix, 0) == 0 is a starts-with test.
    std::vector<std::string> Entries(const std::string& prefix) const
    {
        std::vector<std::string> found;
        std::copy_if(Log.begin(), Log.end(), std::back_inserter(found),
                     [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        return found;
    }

    // Descriptions of the one-time grid in row order.
    std::vector<std::string> OneTimeNames() const
    {
        std::vector<std::string> names;
        for (const auto& reminder : AlarmGrid.Reminders())
            names.push_back(reminder->Description);
        return names;
    }

    // Rows are counted from 1: OneTime(1) is the first reminder.
    TReminder& OneTime(int row) { return *AlarmGrid.Reminder(row); }
    TReminder& Repeating(int row) { return *RepeatingAlarmGrid.Reminder(row); }
};

TEST_F(TickEngineTest, EachTickShowsTheClockWithTheTimerStoppedWhileItWorks)
{
    // Due at 21:05:04 and started at 21:05:00, so the only scan in five ticks, at 21:05:05, finds
    // it.
    FileOneTime(At(21, 5, 4), "Call");
    StartAt(At(21, 5, 0));
    // Checks from inside the notification that the tick stopped the timer before showing it.
    Notification.Answer = [this](const std::string&, bool) {
        EXPECT_FALSE(Window.TimerEnabled) << "the timer runs during a notification";
        return AnswerDone;
    };
    Tick(5);
    EXPECT_EQ(Window.ClockTexts.front(), "09:05:01pm");
    EXPECT_EQ(Window.ClockTexts.back(), "09:05:05pm");
    EXPECT_EQ(Entries("window"), (std::vector<std::string>{"window Call +delete"}));
    EXPECT_EQ(Log.front(), "timer off");
    EXPECT_EQ(Log.back(), "timer on");
    // Five ticks, each logging "timer off" and then "timer on".
    EXPECT_EQ(Entries("timer").size(), 10u);
    EXPECT_TRUE(Window.TimerEnabled);
}

// While a notification waits for its answer, the event loop runs on; a timer event that
// comes then (a command started the timer again) must not begin a tick inside the tick.
TEST_F(TickEngineTest, ATimerEventDuringANotificationStartsNoSecondTick)
{
    // Both are due at 10:00. From 09:59:59 the fifth tick, at 10:00:04, scans and shows them one
    // after the other.
    FileOneTime(At(10, 0), "Call");
    FileOneTime(At(10, 0), "Stretch");
    StartAt(At(9, 59, 59));
    Storage.OneTimeFile.clear(); // a reload would bring the reminders back unanswered
    int nested = 0;
    // Each answer makes two timer calls from inside the notification. nested counts answers, so 2
    // means neither inner call showed a reminder again, and Loads staying 1 means the date change
    // started no reload.
    Notification.Answer = [&](const std::string&, bool) {
        ++nested;
        Clock.AdvanceSeconds(1);
        Engine.Timer1Timer(); // the same scan would show this reminder again
        Clock.Set(At(0, 0, 1, Monday() + 1));
        Engine.Timer1Timer(); // a new day would reload the lists under the scan
        // Puts the clock back within the outer scan's moment, so the second reminder is answered
        // at a sane time.
        Clock.Set(At(10, 0, 5));
        return AnswerDone;
    };
    Tick(5);
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(Entries("window"),
              (std::vector<std::string>{"window Call +delete", "window Stretch +delete"}));
    EXPECT_EQ(Storage.Loads, 1);
    // Both answers are written in a single save.
    EXPECT_EQ(Entries("save").size(), 1u);
    EXPECT_EQ(OneTime(1).Status, rsDone);
    EXPECT_EQ(OneTime(2).Status, rsDone);
    EXPECT_TRUE(Window.TimerEnabled);
}

// A later start learns from the last moment noted how long the program was away.
TEST_F(TickEngineTest, TheProgramNotesThatItRunsOnceAMinuteAndAtOnceWhenTheClockGoesBack)
{
    StartAt(At(10, 0, 0));
    // A note is taken every sixty ticks from the first tick.
    Tick(150); // 10:00:01 to 10:02:30: noted at 10:00:01, 10:01:01 and 10:02:01
    EXPECT_EQ(Storage.Notes, 3);
    EXPECT_NEAR(Storage.LastNoted, At(10, 2, 1), MSec / 2);
    // The clock goes back an hour; the next tick notes at once instead of waiting for its minute.
    Clock.Set(At(9, 0, 0));
    Tick();
    EXPECT_EQ(Storage.Notes, 4);
    EXPECT_NEAR(Storage.LastNoted, At(9, 0, 1), MSec / 2);
}

TEST_F(TickEngineTest, AReminderDueAtTenFiresAtTheFirstScanAtOrAfterTen)
{
    // Whatever the phase of the five-tick scan against 10:00:00.
    for (int offset = 0; offset < 5; ++offset) {
        SCOPED_TRACE("started " + std::to_string(10 - offset) + " s before 10:00:00");
        // A fresh harness per offset so that the tick counter starts at zero and the scan phase
        // moves with the start time.
        test::TickHarness h;
        std::vector<TDateTime> firings;
        h.Notification.Answer = [&](const std::string&, bool) {
            firings.push_back(Now());
            return AnswerDone;
        };
        h.Storage.OneTimeFile.push_back(
            TReminder::CreateOneTime(rkOneTime, At(10, 0), "Ten", "", etShowOnly));
        // Started 10 - offset seconds before ten; a scan comes every five ticks from here.
        Clock.Set(At(9, 59, 50 + offset));
        h.Engine.Reload();
        for (int tick = 0; tick < 40; ++tick) {
            Clock.AdvanceSeconds(1);
            h.Engine.Timer1Timer();
        }
        ASSERT_EQ(firings.size(), 1u);
        // Scans come on every fifth tick after the start.
        const int secondsToFirstScanAtTen = (10 - offset + 4) / 5 * 5;
        EXPECT_NEAR(firings[0], At(9, 59, 50 + offset) + secondsToFirstScanAtTen * Second,
                    MSec / 2);
        // Never before 10:00 and always within the five seconds between scans.
        EXPECT_GE(firings[0], At(10, 0) - MSec / 2);
        EXPECT_LT(firings[0], At(10, 0, 5));
    }
}

TEST_F(TickEngineTest, DueRemindersFireInListOrderOneTimeListFirstEachAfterThePreviousAnswer)
{
    FileOneTime(At(10, 0), "First");
    FileOneTime(At(10, 0), "Second");
    FileRepeating(EncodeTime(10, 0), 0, "Daily");
    // From 09:59:58 the fifth tick, at 10:00:03, scans; all three reminders are due in that scan.
    StartAt(At(9, 59, 58));
    // The checks are made from inside the later notifications: the earlier answer must already be
    // applied when the next window opens.
    Notification.Answer = [this](const std::string& message, bool) {
        if (message == "Second") {
            EXPECT_EQ(OneTime(1).Status, rsDone) << "the first answer is applied before";
        }
        if (message == "Daily") {
            EXPECT_EQ(OneTime(2).Status, rsDone);
        }
        return AnswerDone;
    };
    Tick(5);
    EXPECT_EQ(Entries("window"),
              (std::vector<std::string>{"window First +delete", "window Second +delete",
                                        "window Daily"}));
    // Each sound starts before its window.
    const auto sound = std::find(Log.begin(), Log.end(), "sound First.wav");
    ASSERT_NE(sound, Log.end());
    // With etShowAndPlay the sound is started and its log entry comes just before the window's.
    EXPECT_EQ(*std::next(sound), "window First +delete");
}

TEST_F(TickEngineTest, OkMarksAOneTimeReminderDoneAtOnceAndItNeverFiresAgain)
{
    FileOneTime(At(10, 0), "Call");
    StartAt(At(10, 0, 0));
    // The scan at 10:00:05 fires Call, which is due at 10:00.
    Tick(5);
    EXPECT_EQ(OneTime(1).Status, rsDone);
    EXPECT_EQ(OneTime(1).StatusText(), "Done");
    const auto window = std::find(Log.begin(), Log.end(), "window Call +delete");
    ASSERT_NE(window, Log.end());
    // The grid is repainted right after the answer, inside the scan.
    EXPECT_EQ(*std::next(window), "repaint one-time");
    // Sixty more seconds, twelve more scans: a done reminder is never shown again.
    Tick(60);
    EXPECT_EQ(Shown.size(), 1u);
}

TEST_F(TickEngineTest, OkMovesARepeatingReminderToItsNextSlot)
{
    // Hourly from 09:00 until 17:30; the scan at 09:00:03 fires the 09:00 slot.
    FileRepeating(EncodeTime(9, 0), 60, "Hourly", etShowOnly, EncodeTime(17, 30));
    StartAt(At(8, 59, 58));
    Tick(5);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Repeating(1).Status, rsPending);
    // OK sets the next slot; the 10 ms tolerance allows for slot arithmetic in day fractions.
    EXPECT_NEAR(Repeating(1).AlarmTime, At(10, 0), 10 * MSec);
    EXPECT_EQ(Entries("repaint"), (std::vector<std::string>{"repaint repeating"}));
}

TEST_F(TickEngineTest, DeleteRemovesRowsOnlyAfterTheWholeScan)
{
    FileOneTime(At(10, 0), "A");
    FileOneTime(At(10, 0), "B");
    FileOneTime(At(10, 0), "C");
    FileOneTime(At(12, 0), "Later");
    FileRepeating(EncodeTime(10, 0), 0, "Daily");
    FileRepeating(EncodeTime(11, 0), 0, "Other");
    StartAt(At(9, 59, 58));
    // A and B are deleted, C is answered OK, and Daily, whose window offers no Delete, is deleted
    // by the close. During B and C the row count is still the one from before any removal, and A
    // is only marked rsRemove.
    Notification.Answer = [this](const std::string& message, bool) {
        if (message == "B" || message == "C") {
            EXPECT_EQ(AlarmGrid.RowCount(), 5) << "a marked row went before the scan ended";
            EXPECT_EQ(OneTime(1).Status, rsRemove);
        }
        return message == "C" ? AnswerDone : AnswerDelete;
    };
    Tick(5);
    // A and B are gone after the scan; Later was not due and stays.
    EXPECT_EQ(OneTimeNames(), (std::vector<std::string>{"C", "Later"}));
    // A repeating reminder is not offered Delete, but the close of its window deletes it.
    ASSERT_EQ(RepeatingAlarmGrid.RowCount(), 2);
    EXPECT_EQ(Repeating(1).Description, "Other");
    EXPECT_EQ(Entries("window"), (std::vector<std::string>{"window A +delete", "window B +delete",
                                                           "window C +delete", "window Daily"}));
    // The removals reached the file at once.
    EXPECT_EQ(Storage.OneTimeFile.size(), 2u);
    EXPECT_EQ(Storage.RepeatingFile.size(), 1u);
}

TEST_F(TickEngineTest, TheEventTypeDecidesSoundAndWindowAndNoWindowMeansDone)
{
    struct Case {
        TEventType type;
        std::vector<std::string> fired;
    };
    // Each case lists the entries of that event type in the order checked: sounds first, then
    // windows.
    const Case cases[] = {
        {etShowAndPlay, {"sound R.wav", "window R +delete"}},
        {etShowOnly, {"window R +delete"}},
        {etPlayOnly, {"sound R.wav"}},
        {etNothing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Emptied and refilled so that each case starts with a single reminder R.
        Storage.OneTimeFile.clear();
        FileOneTime(At(10, 0), "R", c.type);
        StartAt(At(9, 59, 58));
        Tick(5);
        std::vector<std::string> fired = Entries("sound");
        for (const std::string& entry : Entries("window"))
            fired.push_back(entry);
        EXPECT_EQ(fired, c.fired);
        // Even etNothing, which shows no window to answer, leaves the reminder done within the
        // scan that fired it.
        EXPECT_EQ(OneTime(1).Status, rsDone) << "not done in the same scan";
        EXPECT_EQ(Entries("save"), std::vector<std::string>{"save"});
    }
}

TEST_F(TickEngineTest, ASilentRepeatingReminderPassesEachSlotAndSetsTheNext)
{
    // A silent reminder every 30 minutes from 09:00 to 10:30; 100 minutes of ticks from 08:59 run
    // past the last slot.
    FileRepeating(EncodeTime(9, 0), 30, "Quiet", etNothing, EncodeTime(10, 30));
    StartAt(At(8, 59, 0));
    std::vector<TDateTime> slots{Repeating(1).AlarmTime};
    // Records each change of the alarm time: the four slots, then the 0 left when no slot is left.
    for (int tick = 0; tick < 100 * 60; ++tick) {
        Tick();
        // An alarm time is recorded only when it differs from the last one, so each slot appears
        // once.
        if (Repeating(1).AlarmTime != slots.back())
            slots.push_back(Repeating(1).AlarmTime);
    }
    ASSERT_EQ(slots.size(), 5u);
    const TDateTime expected[] = {At(9, 0), At(9, 30), At(10, 0), At(10, 30)};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(slots[i], expected[i], 10 * MSec) << i;
    // No slot left after the end: nothing fires any more, the list says "Not today".
    EXPECT_EQ(slots[4], 0);
    EXPECT_EQ(Repeating(1).Status, rsNotToday);
    EXPECT_TRUE(Entries("sound").empty());
    EXPECT_TRUE(Entries("window").empty());
}

TEST_F(TickEngineTest, AOnceADayReminderAnsweredAtItsStartMillisecondFiresOnce)
{
    // Once a day at 09:00, every 0, play only, so no window and the answer comes without the user.
    FileRepeating(EncodeTime(9, 0), 0, "Pills", etPlayOnly);
    StartAt(At(8, 59, 55));
    // Started at a whole second; the fifth tick is exactly 09:00:00.000, the slot's own time.
    Tick(5); // this scan lands on 09:00:00.000 exactly, and the answer comes at once
    ASSERT_EQ(Entries("sound").size(), 1u);
    // A minute more must not find the 09:00 slot due again just because the answer came at its
    // very millisecond.
    Tick(60);
    EXPECT_EQ(Entries("sound").size(), 1u);
    EXPECT_EQ(Repeating(1).Status, rsNotToday);
}

TEST_F(TickEngineTest, AnswersOtherThanDoneDeleteAndSnoozeChangeNothing)
{
    // Values that are neither done, delete nor a snooze (negative).
    for (const int answer : {3, 7, 1000}) {
        SCOPED_TRACE(answer);
        Storage.OneTimeFile.clear();
        FileOneTime(At(10, 0), "Odd");
        StartAt(At(9, 59, 58));
        Notification.Answer = [answer](const std::string&, bool) {
            return answer;
        };
        // Ten ticks make two scans; an unknown answer leaves the reminder pending, so it shows at
        // both.
        Tick(10);
        EXPECT_EQ(OneTime(1).Status, rsPending);
        EXPECT_EQ(Entries("window").size(), 2u) << "still due at the next scan";
        EXPECT_TRUE(Entries("save").empty());
    }
}

TEST_F(TickEngineTest, SnoozeOfFiveMinutesCountsFromTheAnswer)
{
    FileOneTime(At(10, 0), "Tea");
    FileOneTime(At(10, 10), "Next");
    // Tea is 7 minutes 25 seconds late, inside the ten-minute grace, so it is still due; the first
    // scan comes at 10:07:30.
    StartAt(At(10, 7, 25)); // within the ten minutes of grace: still pending
    int calls = 0;
    Notification.Answer = [&](const std::string& message, bool) {
        Shown.emplace_back(message, Now());
        // Snoozes the first notification five minutes and answers OK afterwards.
        return ++calls == 1 ? -5 : AnswerDone;
    };
    Tick(5);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_NEAR(Shown[0].second, At(10, 7, 30), MSec / 2);
    // Tea moves to 10:12:30, after Next at 10:10, and the list is kept in time order.
    EXPECT_EQ(OneTimeNames(), (std::vector<std::string>{"Next", "Tea"}));
    const TReminder& snoozed = OneTime(2);
    EXPECT_EQ(snoozed.AlarmTime, AddMinutes(5, Shown[0].second));
    EXPECT_NEAR(snoozed.AlarmTime, At(10, 12, 30), MSec);
    EXPECT_EQ(snoozed.Status, rsPending);

    // Ten minutes of ticks: Next fires at about 10:10, Tea at the first scan from 10:12:30.
    Tick(10 * 60);
    ASSERT_EQ(Shown.size(), 3u);
    EXPECT_EQ(Shown[1].first, "Next");
    EXPECT_EQ(Shown[2].first, "Tea");
    // The first scan at or after the new time.
    EXPECT_GE(Shown[2].second, AddMinutes(5, Shown[0].second));
    EXPECT_LT(Shown[2].second, AddMinutes(5, Shown[0].second) + 5 * Second);
}

TEST_F(TickEngineTest, ARowShiftedUpByASnoozeWaitsForTheNextScan)
{
    // Both due at 10:00; snoozing the first moves it below the second, which then sits on the row
    // just visited.
    FileOneTime(At(10, 0), "Snoozed");
    FileOneTime(At(10, 0), "Shifted");
    StartAt(At(9, 59, 58));
    Notification.Answer = [this](const std::string& message, bool) {
        Shown.emplace_back(message, Now());
        return message == "Snoozed" ? -5 : AnswerDone;
    };
    Tick(5);
    // The scan does not go back over the row it has just visited, so Shifted waits for the next
    // scan.
    ASSERT_EQ(Shown.size(), 1u) << "the shifted row was visited in the same scan";
    EXPECT_EQ(OneTimeNames(), (std::vector<std::string>{"Shifted", "Snoozed"}));
    Tick(5);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[1].first, "Shifted");
    // The next scan is exactly five ticks later.
    EXPECT_NEAR(Shown[1].second - Shown[0].second, 5 * Second, MSec / 2);
}

TEST_F(TickEngineTest, SnoozeOfADayMovesTheRowAmongTomorrowsAndFiresTomorrow)
{
    FileOneTime(At(10, 0), "Report");
    FileOneTime(At(11, 0), "Lunch");
    // Tuesday's reminders, so that the snoozed one has to sort among them.
    FileOneTime(At(9, 0, 0, Monday() + 1), "Early");
    FileOneTime(At(11, 0, 0, Monday() + 1), "Late");
    StartAt(At(9, 59, 58));
    ASSERT_EQ(AlarmGrid.Row(), 1);
    Notification.Answer = [this](const std::string& message, bool) {
        Shown.emplace_back(message, Now());
        // The first answer snoozes a whole day; the answers after it are OK.
        return Shown.size() == 1 ? -1440 : AnswerDone;
    };
    Tick(5);
    // Report, now at Tuesday 10:00:02, sits between Early (09:00) and Late (11:00) and, being of
    // another date, is not today's.
    EXPECT_EQ(OneTimeNames(), (std::vector<std::string>{"Lunch", "Early", "Report", "Late"}));
    EXPECT_EQ(OneTime(3).Status, rsNotToday);
    EXPECT_EQ(AlarmGrid.Row(), 1) << "the current row index does not follow a snooze";

    // The snooze was written, so the midnight reload keeps it.
    Clock.Set(At(23, 59, 55));
    // Ten ticks from 23:59:55 cross midnight, so the lists are reloaded from the file.
    Tick(10);
    // The clock then jumps to Tuesday 10:00 and the next scans reach the snoozed time.
    Clock.Set(At(10, 0, 0, Monday() + 1));
    Tick(10);
    ASSERT_GE(Shown.size(), 2u);
    EXPECT_EQ(Shown.back().first, "Report");
    EXPECT_GE(Shown.back().second, AddMinutes(1440, Shown[0].second));
}

TEST_F(TickEngineTest, ASnoozedRepeatingReminderFiresThenOkReturnsToTheRegularSlots)
{
    FileRepeating(EncodeTime(9, 0), 60, "Hourly");
    StartAt(At(8, 59, 0));
    // The clock jumps from 08:59 to 09:01:55 without a tick, so the 09:00 slot is two minutes
    // late, still inside the grace; the fifth tick scans at 09:02:00.
    Clock.Set(At(9, 1, 55));
    Notification.Answer = [this](const std::string& message, bool) {
        Shown.emplace_back(message, Now());
        return Shown.size() == 1 ? -30 : AnswerDone;
    };
    Tick(5);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_NEAR(Shown[0].second, At(9, 2), MSec / 2);
    // A snooze of a repeating reminder counts from the answer, like a one-time one.
    EXPECT_EQ(Repeating(1).AlarmTime, AddMinutes(30, Shown[0].second));
    EXPECT_EQ(Repeating(1).Status, rsPending);

    // 31 minutes of ticks: the snoozed firing comes at the first scan at or after 09:32.
    Tick(31 * 60);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_NEAR(Shown[1].second, At(9, 32, 5), MSec / 2);
    // After the OK the next regular slot is 10:00, set a hair after it.
    EXPECT_NEAR(Repeating(1).AlarmTime, At(10, 0), 10 * MSec);
    EXPECT_GT(Repeating(1).AlarmTime, At(10, 0));
}

TEST_F(TickEngineTest, ARepeatingSnoozePastMidnightNeverFiresAndTheNewDayStartsAfresh)
{
    // Hourly from 09:50 until 23:55, so the last slot of the day is 23:50.
    FileRepeating(EncodeTime(9, 50), 60, "Hourly", etShowOnly, EncodeTime(23, 55));
    StartAt(At(23, 49, 58)); // the 23:50 slot is next
    Notification.Answer = [this](const std::string& message, bool) {
        Shown.emplace_back(message, Now());
        // Every answer snoozes 30 minutes, here from 23:50:02 to 00:20:02 on Tuesday.
        return -30;
    };
    Tick(5);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Repeating(1).AlarmDate(), Monday() + 1);
    EXPECT_EQ(Repeating(1).Status, rsPending);
    // The midnight reload works the reminder out for Tuesday, so the snoozed time is dropped in
    // favour of the first slot, 09:50.
    Tick(40 * 60); // past midnight and the snoozed 00:20
    EXPECT_EQ(Shown.size(), 1u) << "a firing of another date came from the scan";
    EXPECT_NEAR(Repeating(1).AlarmTime, At(9, 50, 0, Monday() + 1), 100 * MSec);
}

TEST_F(TickEngineTest, AdjustTimeShiftsTheCurrentReminderJudgesItAfreshAndWritesTheFile)
{
    struct Case {
        const char* name;
        TDateTime now;
        TDateTime due;
        TReminderStatus status;
        std::string_view item;
        TReminderStatus expected;
        int rowAfter;
    };
    // The list around the adjusted one: "Before" at 08:00 and "After" at 11:30 today.
    const Case cases[] = {
        {"+1 Day on a done one", At(10, 30), At(10, 0), rsDone, "+1 Day", rsNotToday, 3},
        {"-1 Hour, over ten minutes ago", At(10, 30), At(10, 0), rsPending, "-1 Hour", rsExpired,
         2},
        {"-1 Minute, within the grace", At(10, 5), At(10, 0), rsPending, "-1 Minute", rsPending, 2},
        {"-1 Minute on a done one", At(10, 5), At(10, 0), rsDone, "-1 Minute", rsPending, 2},
        {"+1 Minute on a done one long past", At(10, 30), At(10, 0), rsDone, "+1 Minute", rsExpired,
         2},
        {"+1 Hour past the next", At(10, 30), At(11, 0), rsPending, "+1 Hour", rsPending, 3},
        {"-1 Day", At(10, 30), At(11, 0), rsPending, "-1 Day", rsExpired, 1},
        {"-1 Hour at the start of the scale stays there", At(10, 30), 0, rsExpired, "-1 Hour",
         rsExpired, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Storage.OneTimeFile.clear();
        FileOneTime(At(8, 0), "Before");
        FileOneTime(c.due, "Adjusted");
        FileOneTime(At(11, 30), "After");
        // Sorted because the adjusted reminder's due time varies from case to case and the file
        // has to be in time order before the load.
        std::sort(Storage.OneTimeFile.begin(), Storage.OneTimeFile.end(),
                  [](const auto& a, const auto& b) { return a->AlarmTime < b->AlarmTime; });
        StartAt(c.now);
        const std::vector<std::string> names = OneTimeNames();
        // 1-based row of the reminder named "Adjusted" after the load.
        const int row =
            static_cast<int>(std::find(names.begin(), names.end(), "Adjusted") - names.begin()) + 1;
        // AdjustTime works on the current row, so that row is selected here. The status set after
        // the load replaces the one the load worked out.
        AlarmGrid.SetRow(row);
        OneTime(row).Status = c.status;

        const AdjustMenuItem& item = MenuItem(c.item);
        Engine.AdjustTime(item);

        ASSERT_EQ(AlarmGrid.Row(), c.rowAfter);
        const TReminder& reminder = OneTime(c.rowAfter);
        EXPECT_EQ(reminder.Description, "Adjusted");
        // The alarm moves by the item's minutes exactly; the case at time 0 checks only that it
        // equals AddMinutes of the due time.
        EXPECT_EQ(reminder.AlarmTime, AddMinutes(item.Minutes, c.due));
        EXPECT_EQ(reminder.Status, c.expected);
        EXPECT_EQ(Entries("repaint"), std::vector<std::string>{"repaint one-time"});
        ASSERT_EQ(Entries("save"), std::vector<std::string>{"save"});
        // The written file is in the grid's new row order.
        EXPECT_EQ(Storage.OneTimeFile[static_cast<std::size_t>(c.rowAfter - 1)]->AlarmTime,
                  reminder.AlarmTime);
    }
}

TEST_F(TickEngineTest, AReminderAdjustedIntoTheGraceFiresAtTheNextScan)
{
    FileOneTime(At(10, 0), "Meeting");
    StartAt(At(10, 5, 0));
    // Done and five minutes late; one minute earlier is six minutes late, inside the grace.
    OneTime(1).Status = rsDone;
    AlarmGrid.SetRow(1);
    // Adjusting judges the reminder afresh, so it becomes pending again and the next scan fires
    // it.
    Engine.AdjustTime(MenuItem("-1 Minute"));
    Tick(5);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].first, "Meeting");
}

TEST_F(TickEngineTest, AdjustTimeWithoutACurrentReminderDoesNothing)
{
    // No reminders and no row selected, so the adjustment has nothing to work on: no repaint, no
    // save.
    StartAt(At(10, 0));
    Engine.AdjustTime(MenuItem("+1 Hour"));
    EXPECT_TRUE(Log.empty());
}

TEST_F(TickEngineTest, CrossingMidnightReloadsOnceWithoutCountingOrScanning)
{
    FileOneTime(At(0, 0, 0, Monday() + 1), "Midnight");
    StartAt(At(23, 59, 50));
    // From 23:59:50, seven ticks include one scan at 23:59:55.
    Tick(7); // the counter stands at 2 at 23:59:57
    Tick(2);
    // The counter is read at 23:59:59, before the date changes.
    const std::int32_t counter = Engine.TickCounter();
    ASSERT_EQ(Storage.Loads, 1);
    Log.clear();

    // The midnight tick only reloads: the counter is left alone and no scan runs.
    Tick(); // 00:00:00
    EXPECT_EQ(Storage.Loads, 2);
    EXPECT_EQ(Engine.LastDate(), Monday() + 1);
    EXPECT_EQ(Engine.TickCounter(), counter);
    EXPECT_EQ(Log, (std::vector<std::string>{"timer off", "load", "repaint one-time",
                                             "repaint repeating", "timer on"}));
    EXPECT_EQ(AlarmGrid.Row(), 1);

    // The next scan comes when the counter next reaches five.
    Tick(Engine.TicksPerScan - counter - 1);
    EXPECT_TRUE(Shown.empty());
    Tick();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_NEAR(Shown[0].second, At(0, 0, 0, Monday() + 1) + (5 - counter) * Second, MSec / 2);
    // A hundred more ticks on the same date bring no further load.
    Tick(100);
    EXPECT_EQ(Storage.Loads, 2);
}

TEST_F(TickEngineTest, AClockPutBackToAnEarlierDateJudgesTheListsForThatDate)
{
    // Started with the date a day ahead (the clock not yet synchronised): Monday's reminders
    // are judged expired and not due.
    FileOneTime(At(10, 0), "Monday");
    FileRepeating(EncodeTime(10, 0), 0, "Daily");
    // The clock is a day ahead at the start, so Monday's reminders are judged by Tuesday.
    StartAt(At(9, 0, 0, Monday() + 1));
    Clock.Set(At(9, 59, 50, Monday() + 1));
    Tick(5);
    // Monday's 10:00 reminder is of a date already past.
    EXPECT_EQ(OneTime(1).Status, rsExpired);

    // The clock is put right: the first tick reloads, and Monday's reminders fire at ten.
    Clock.Set(At(9, 59, 50));
    // A date other than that of the last load makes the next tick reload.
    Tick();
    EXPECT_EQ(Storage.Loads, 2);
    EXPECT_EQ(Engine.LastDate(), Monday());
    // Twenty ticks from 09:59:51 cover the first scan at or after 10:00.
    Tick(20);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0].first, "Monday");
    EXPECT_EQ(Shown[1].first, "Daily");
    EXPECT_GE(Shown[0].second, At(10, 0));

    // Back to the date of the last load (an hour earlier): no reload, nothing fires again.
    Clock.Set(At(9, 0, 30));
    Tick(10);
    EXPECT_EQ(Storage.Loads, 2);
    EXPECT_EQ(Shown.size(), 2u);
}

TEST_F(TickEngineTest, AFailingLoadKeepsWhatWasReadAndTheDateOfTheLoad)
{
    FileOneTime(At(10, 0), "A");
    FileOneTime(At(11, 0), "B");
    FileOneTime(At(12, 0), "C");
    FileRepeating(EncodeTime(9, 0), 0, "Daily");
    // The fake load fails after two reminders have been read.
    Storage.FailLoadAfter = 2;
    StartAt(At(9, 0));
    // What was read stays: A and B, and none of the repeating list.
    EXPECT_EQ(OneTimeNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(AlarmGrid.Row(), 1);
    EXPECT_EQ(RepeatingAlarmGrid.RowCount(), 1);
    // Row 0 means that no repeating reminder is current.
    EXPECT_EQ(RepeatingAlarmGrid.Row(), 0);
    // The date is kept even though the load failed, so the next ticks do not reload again.
    EXPECT_EQ(Engine.LastDate(), Monday());
    Tick(10);
    EXPECT_EQ(Storage.Loads, 1);
}

TEST_F(TickEngineTest, AFailingSaveIsShownOnceTriedAgainAndTheListsKeepTheirState)
{
    FileOneTime(At(10, 0), "A");
    // A minute apart, so that three scans each answer one reminder while saves fail.
    FileOneTime(At(10, 1), "B");
    FileOneTime(At(10, 2), "C");
    StartAt(At(9, 59, 58));
    Storage.FailSaves = true;
    Tick(3 * 60);
    EXPECT_EQ(Shown.size(), 3u);
    // One error shown for the whole run of failures.
    EXPECT_EQ(Window.Errors, std::vector<std::string>{"Cannot create file /home/user/Nudgeon.dat"});
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(OneTime(row).Status, rsDone) << row;
    // Every scan with an unsaved change tries the save again.
    EXPECT_GT(Entries("save").size(), 3u) << "not tried again";

    // Once the file can be written again the next scan writes it, with no new answer.
    Storage.FailSaves = false;
    Tick(5);
    // The first scan after saving works writes the kept answers.
    ASSERT_EQ(Storage.Saves, 1);
    EXPECT_EQ(Storage.OneTimeFile[2]->Status, rsDone);
    Tick(60);
    // Saves counts only writes that succeed; with nothing changed the scans write nothing.
    EXPECT_EQ(Storage.Saves, 1) << "saved without a change";

    // A new failure is shown again.
    Storage.FailSaves = true;
    // Made pending again while C is still inside its grace, so it fires and is answered again;
    // that change fails to save and is shown as a new failure.
    OneTime(3).Status = rsPending;
    Tick(5);
    EXPECT_EQ(Window.Errors.size(), 2u);
}

TEST_F(TickEngineTest, EachAdjustmentThatCannotBeWrittenIsShown)
{
    FileOneTime(At(11, 0), "Call");
    StartAt(At(10, 0));
    AlarmGrid.SetRow(1);
    Storage.FailSaves = true;
    // Two commands, each of whose saves fails.
    Engine.AdjustTime(MenuItem("+5 Minutes"));
    Engine.AdjustTime(MenuItem("+5 Minutes"));
    EXPECT_EQ(Window.Errors.size(), 2u) << "the user's own command is told every time";
    EXPECT_EQ(OneTime(1).AlarmTime, AddMinutes(5, AddMinutes(5, At(11, 0))));
    Tick(10); // the scans try again without a word
    // Two saves by the commands, and two by the scans of ten ticks, which retry without a new
    // error.
    EXPECT_EQ(Entries("save").size(), 4u);
    EXPECT_EQ(Window.Errors.size(), 2u);
}

TEST_F(TickEngineTest, AnUnsavedAnswerIsWrittenBeforeTheMidnightReload)
{
    FileOneTime(At(23, 59, 0), "Late");
    FileOneTime(At(12, 0, 0, Monday() + 1), "Tomorrow");
    StartAt(At(23, 58, 58));
    Storage.FailSaves = true;
    Notification.Answer = [](const std::string&, bool) {
        return -720;
    };
    // Ten ticks from 23:58:58 scan at 23:59:03; a snooze of 720 minutes moves Late to about 11:59
    // Tuesday.
    Tick(10); // fired at 23:59:03, snoozed to about noon
    ASSERT_EQ(Window.Errors.size(), 1u);
    Storage.FailSaves = false;
    // The date changes on the next tick; no scan comes first, so the reload itself must write the
    // unsaved answer.
    Clock.Set(At(23, 59, 59)); // the next tick is the date change, with no scan before it
    Log.clear();
    Tick();
    ASSERT_EQ(Storage.Loads, 2);
    EXPECT_EQ(Entries("save").size(), 1u);
    // The save is logged before the load, so the reload reads back the snoozed time.
    EXPECT_LT(std::find(Log.begin(), Log.end(), "save"), std::find(Log.begin(), Log.end(), "load"));
    // Late, at about 11:59 on Tuesday, sorts before Tomorrow at 12:00.
    EXPECT_EQ(OneTimeNames(), (std::vector<std::string>{"Late", "Tomorrow"}));
    EXPECT_EQ(OneTime(1).Status, rsPending) << "the snooze to noon was lost";
}

TEST_F(TickEngineTest, ChangesStayPendingWhileSavesFailEvenOverMidnight)
{
    // An answer of the tick and a command's change, both made while saves fail; at midnight
    // saving still fails, so the lists are judged anew in memory instead of read back.
    FileOneTime(At(23, 59, 0), "Late");
    FileOneTime(At(12, 0, 0, Monday() + 1), "Tomorrow");
    FileRepeating(EncodeTime(9, 0), 0, "Daily");
    StartAt(At(23, 58, 58));
    Storage.FailSaves = true;
    Notification.Answer = [](const std::string&, bool) {
        // The one answer, to Late at 23:59:03, snoozes it to about 11:59 on Tuesday.
        return -720; // snoozed to about noon tomorrow
    };
    Tick(10);
    // A reminder added by a command, then saved, which fails as well.
    AlarmGrid.SetReminder(
        AlarmGrid.AddRow(),
        TReminder::CreateOneTime(rkOneTime, At(8, 0, 0, Monday() + 1), "Added", "", etShowOnly));
    Engine.SaveChanges();
    // One error from the tick's answer and one from the command.
    EXPECT_EQ(Window.Errors.size(), 2u) << "a command's failure is shown as well";
    EXPECT_TRUE(Engine.HasUnsavedChanges());

    Clock.Set(At(23, 59, 59));
    Tick();
    // With unsaved changes the midnight tick does not read the file.
    EXPECT_EQ(Storage.Loads, 1) << "reading the file back would lose the changes";
    EXPECT_EQ(Engine.LastDate(), Monday() + 1);
    const auto named = [this](const std::string& name) -> const TReminder& {
        for (const auto& reminder : AlarmGrid.Reminders())
            if (reminder->Description == name)
                return *reminder;
        throw std::invalid_argument("no reminder " + name);
    };
    // The three reminders: Late, Tomorrow and Added.
    ASSERT_EQ(AlarmGrid.RowCount(), 4);
    EXPECT_EQ(named("Added").Status, rsPending);
    EXPECT_EQ(named("Late").Status, rsPending) << "the snooze into the new day is kept";
    EXPECT_GT(named("Late").AlarmTime, At(11, 0, 0, Monday() + 1));
    // The repeating reminder is judged for Tuesday in memory: its slot moves to 09:00 on the new
    // date.
    EXPECT_NEAR(Repeating(1).AlarmTime, At(9, 0, 0, Monday() + 1), MSec)
        << "judged for the new day";
    EXPECT_EQ(Window.Errors.size(), 2u) << "the tick's retries are not shown again";

    // Once saving works again the next scan writes all of it.
    Storage.FailSaves = false;
    Tick(5);
    EXPECT_FALSE(Engine.HasUnsavedChanges());
    // Late, Tomorrow and Added.
    ASSERT_EQ(Storage.OneTimeFile.size(), 3u);
    for (const auto& stored : Storage.OneTimeFile) {
        if (stored->Description == "Late") {
            EXPECT_GT(stored->AlarmTime, At(11, 0, 0, Monday() + 1));
        }
    }
    // Added was appended to the grid, and it stays last in the file.
    EXPECT_EQ(Storage.OneTimeFile.back()->Description, "Added");
}

TEST_F(TickEngineTest, TheTimerRunsAgainWhenATickFails)
{
    FileOneTime(At(10, 0), "Broken");
    StartAt(At(9, 59, 58));
    // The notification fails while the timer is off.
    Notification.Answer = [](const std::string&, bool) -> int {
        throw std::runtime_error("Out of system resources");
    };
    // From 09:59:58, four ticks leave the counter at four, so the next call scans and fires
    // Broken.
    Tick(4);
    Clock.AdvanceSeconds(1);
    // The exception leaves Timer1Timer, and the timer is enabled again on the way out.
    EXPECT_THROW(Engine.Timer1Timer(), std::runtime_error);
    EXPECT_TRUE(Window.TimerEnabled);
}

TEST_F(TickEngineTest, TheLowestSnoozeAnswerSnoozesAsFarAsItCan)
{
    FileOneTime(At(10, 0), "Forever");
    StartAt(At(9, 59, 58));
    TDateTime answered = 0;
    Notification.Answer = [&answered](const std::string&, bool) {
        answered = Now();
        // The answer is the lowest int32; its negation cannot be represented.
        return std::numeric_limits<std::int32_t>::min();
    };
    Tick(5);
    // The expectation is a snooze of the largest int32 number of minutes, which lands on a later
    // date, so the reminder is not today's.
    EXPECT_EQ(OneTime(1).AlarmTime, AddMinutes(std::numeric_limits<std::int32_t>::max(), answered));
    EXPECT_EQ(OneTime(1).Status, rsNotToday);
}

// With nothing due yet, a tick costs the same whatever the lists hold: it reads the clock as
// often with ten pending reminders as with ten thousand, where a scan reads it for each.
TEST(TickEngineIdle, TicksBeforeAnythingCanBeDueVisitNoReminder)
{
    std::vector<long> readsPerCount;
    // The same run with two list sizes; the clock reads of the fifty idle ticks must come out
    // equal.
    for (const int count : {10, 10000}) {
        SCOPED_TRACE(count);
        long reads = 0;
        test::FakeClock clock(At(9, 0));
        // Every clock read goes through this function, which counts it.
        SetClock([&] {
            ++reads;
            return clock.Get();
        });
        test::TickHarness harness;
        for (int i = 0; i < count; ++i) {
            // The first at noon, the others from a minute later.
            const TDateTime later = i == 0 ? 0 : 60 * Second + i * MSec;
            harness.Storage.OneTimeFile.push_back(
                TReminder::CreateOneTime(rkOneTime, At(12, 0) + later, "once", "", etShowOnly));
            harness.Storage.RepeatingFile.push_back(
                TReminder::CreateRepeating(rkRepeating, EncodeTime(12, 0) + later, false, 0,
                                           "0123456", 30, "every", "", etShowOnly));
        }
        // Started at 09:00, so every reminder is pending.
        harness.Engine.Reload();
        for (const ReminderGridRows* rows : {&harness.AlarmGrid, &harness.RepeatingAlarmGrid})
            for (const auto& reminder : rows->Reminders())
                ASSERT_EQ(reminder->Status, rsPending);
        const auto tick = [&](int ticks) {
            for (int i = 0; i < ticks; ++i) {
                clock.AdvanceSeconds(1);
                harness.Engine.Timer1Timer();
            }
        };
        // The first scan works out when something can first be due.
        tick(5);
        reads = 0;
        // Fifty ticks, ten scans, with nothing due before noon.
        tick(50);
        readsPerCount.push_back(reads);
        EXPECT_EQ(std::count(harness.Log.begin(), harness.Log.end(), "window once +delete"), 0);
        // And the first of them still fires at the first scan from noon on.
        clock.Set(At(11, 59, 58));
        tick(5);
        EXPECT_EQ(std::count(harness.Log.begin(), harness.Log.end(), "window once +delete"), 1);
    }
    // The idle cost does not grow with the number of reminders.
    EXPECT_EQ(readsPerCount[0], readsPerCount[1]);
}

// The machine's clocks beside the fake wall clock: each tick runs them all a second on; a
// sleep runs the wall and boot clocks on, a clock set by hand the wall clock alone.
class LostTimeTest : public TickEngineTest {
protected:
    // Seconds on the machine's steady and boot clocks, both starting from the same reading.
    double steady = 1000;
    double boot = 1000;

    LostTimeTest()
    {
        // Wall seconds come from the fake clock. A sleep shows as wall and boot moving on while
        // steady does not. A clock set by hand shows as wall alone moving.
        Engine.ReadClocks = [this] {
            return ClockSample{Clock.Get() * SecondsPerDay, steady, boot};
        };
    }

    // Each tick moves all three clocks one second on.
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            steady += 1;
            boot += 1;
            TickEngineTest::Tick();
        }
    }
    // The wall and boot clocks move by the hours slept; steady stays, as while the machine is
    // suspended.
    void Sleep(double hours)
    {
        Clock.Set(Now() + hours / 24);
        boot += hours * 3600;
    }

    // The report-th list of missed reminders, each as "Description xCount".
    std::vector<std::string> MissedNames(std::size_t report) const
    {
        std::vector<std::string> names;
        for (const MissedReminder& missed : Window.Missed.at(report))
            names.push_back(missed.Description + " x" + std::to_string(missed.Count));
        return names;
    }
};

TEST_F(LostTimeTest, AnAnnouncedSleepShowsWhatCameDueOnceAndJudgesTheListsAsAStartDoes)
{
    FileOneTime(At(10, 0), "Meeting");
    FileOneTime(At(12, 50), "Lunch");
    FileRepeating(EncodeTime(9, 0), 60, "Stretch", etShowAndPlay, EncodeTime(17, 0));
    StartAt(At(9, 30));
    // Three ticks from 09:30; the 3.4-hour sleep then runs to 12:54:03.
    Tick(3);
    Engine.PrepareForSleep();
    EXPECT_TRUE(Engine.Asleep());
    Sleep(3.4); // to 12:54:03
    // The word comes before the first tick after waking, which notices the sleep itself too.
    Engine.Resumed();
    Tick(6);

    ASSERT_EQ(Window.Missed.size(), 1u);
    // Meeting at 10:00 once. Stretch has three slots in the sleep: 10:00, 11:00 and 12:00.
    EXPECT_EQ(MissedNames(0), (std::vector<std::string>{"Meeting x1", "Stretch x3"}));
    EXPECT_EQ(OneTime(1).Status, rsExpired);
    // Lunch, four minutes late, is within the grace: it fires; the hour's slot waits for 13:00.
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].first, "Lunch");
    // The next Stretch slot after waking is 13:00.
    EXPECT_NEAR(Repeating(1).AlarmTime, At(13, 0), MSec * 100);

    // A second sleep in which nothing comes due shows nothing.
    Engine.PrepareForSleep();
    // 0.05 hours is three minutes, ending before 13:00, so nothing comes due.
    Sleep(0.05);
    Tick();
    Engine.Resumed();
    Tick(6);
    EXPECT_EQ(Window.Missed.size(), 1u);
}

TEST_F(LostTimeTest, TheClocksNoticeASleepOrAClockPutForwardWithoutWord)
{
    const struct {
        const char* name;
        bool sleep;
    } cases[] = {{"the machine slept", true}, {"the clock was put forward", false}};
    for (const auto& c : cases) {
        // A two-hour gap from 10:00:02 passes Call at 11:00 by an hour, well beyond the grace, so
        // it is reported and not shown.
        SCOPED_TRACE(c.name);
        // The lists, missed reports and shown windows are emptied so that each case starts alike.
        Storage.OneTimeFile.clear();
        Window.Missed.clear();
        Shown.clear();
        FileOneTime(At(11, 0), "Call");
        StartAt(At(10, 0));
        Tick(2);
        if (c.sleep)
            Sleep(2);
        else
            Clock.Set(Now() + 2.0 / 24);
        Tick(6);
        ASSERT_EQ(Window.Missed.size(), 1u);
        EXPECT_EQ(MissedNames(0), std::vector<std::string>{"Call x1"});
        EXPECT_TRUE(Shown.empty());
        // The login manager's word, late, adds nothing.
        Engine.Resumed();
        Tick(6);
        EXPECT_EQ(Window.Missed.size(), 1u);
    }
}

TEST_F(LostTimeTest, TheScansWaitWhileTheMachineGoesToSleepUntilItWakesOrCallsItOff)
{
    // Due three seconds after the start.
    FileOneTime(At(10, 0, 3), "Call");
    StartAt(At(10, 0));
    Engine.PrepareForSleep();
    // While the sleep is announced the ticks run but do not scan.
    Tick(30);
    EXPECT_TRUE(Shown.empty());
    // Enough further ticks for the announced sleep to be given up.
    Tick(static_cast<int>(TickEngine::SleepCalledOffSeconds));
    EXPECT_FALSE(Engine.Asleep());
    // Called off after two minutes: the reminder is still within the grace and fires.
    Tick(5);
    ASSERT_EQ(Shown.size(), 1u);
    // No sleep happened, so nothing counts as missed.
    EXPECT_TRUE(Window.Missed.empty());
}

TEST_F(LostTimeTest, AStartAfterAStopShowsWhatCameDueSinceTheLastMomentSeen)
{
    // Sunday's at 08:00 on Sunday and Monday's at 07:00 today, both before the start at 09:00.
    FileOneTime(At(8, 0, 0, Monday() - 1), "Sunday's");
    FileOneTime(At(7, 0), "Monday's");
    FileRepeating(EncodeTime(6, 0), 0, "Daily");
    StartAt(At(9, 0));
    // The last moment seen was Saturday 20:00; the Daily 06:00 slot passed on Sunday and on
    // Monday, hence x2.
    Engine.TimeLostSince(At(20, 0, 0, Monday() - 2));
    // The missed report comes with the first tick.
    Tick();
    ASSERT_EQ(Window.Missed.size(), 1u);
    EXPECT_EQ(MissedNames(0), (std::vector<std::string>{"Sunday's x1", "Monday's x1", "Daily x2"}));
}

} // namespace
} // namespace nudgeon
