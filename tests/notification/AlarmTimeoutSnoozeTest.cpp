// The notification window answering the real tick engine.
#include "notification/AlarmTickCount.h"
#include "notification/NotificationWindow.h"
#include "schedule/TickEngine.h"
#include "schedule/TickFakes.h"
#include "store/Settings.h"
#include "support/FakeClock.h"

#include <QTimer>
#include <cstdint>
#include <gtest/gtest.h>

namespace nudgeon {
namespace {

class AlarmTimeoutSnoozeTest : public testing::Test {
protected:
    // The wall clock, advanced by hand together with ticks.
    test::FakeClock clock{EncodeDate(2024, 3, 4) + EncodeTime(10, 0, 0)};
    std::uint32_t ticks = 123456;
    test::EventLog log;
    test::FakeSound sound{log};
    test::FakeStorage storage{log};
    test::FakeTickWindow tickWindow{log};
    ReminderGridRows alarmGrid;
    ReminderGridRows repeatingAlarmGrid;
    TAlarmShow window;
    TickEngine engine{{alarmGrid, repeatingAlarmGrid, window, sound, storage, tickWindow}};
    // The time-out settings are globals; they are saved here and restored in the destructor so
    // other tests see them unchanged.
    std::int32_t savedSeconds = TimeoutSeconds;
    std::int32_t savedAction = TimeoutAction;

    AlarmTimeoutSnoozeTest()
    {
        // TickCount() reads the ticks member, so the test moves time by hand.
        SetTickCountSource([this] { return ticks; });
        // One reminder, due now, loaded into the grid as row 1.
        storage.OneTimeFile.push_back(
            TReminder::CreateOneTime(rkOneTime, Now(), "Stand up", "", etShowOnly));
        engine.Reload();
    }
    ~AlarmTimeoutSnoozeTest() override
    {
        TimeoutSeconds = savedSeconds;
        TimeoutAction = savedAction;
        UseSystemTickCount();
    }
};

TEST_F(AlarmTimeoutSnoozeTest, ATimeoutSnoozesFromTheMomentItRunsOut)
{
    TimeoutSeconds = 600;
    // Expected 10:15 = 10:00 + the 10-minute time-out + 5. The snooze counts from the time-out,
    // not from the 10:00 alarm, which would give 10:05.
    TimeoutAction = -5;
    // Queued until events are processed, so it runs while CheckNormalAlarms has the window up.
    QTimer::singleShot(0, &window, [this] {
        // Ten minutes and a moment pass unanswered.
        clock.AdvanceMSecs(600001);
        // Clock and ticks move together, so the tick-based time-out and the wall-clock snooze
        // agree.
        ticks += 600001;
        window.Timer1Timer();
    });
    engine.CheckNormalAlarms();

    const TReminder* reminder = alarmGrid.Reminder(1);
    ASSERT_NE(reminder, nullptr);
    const TDateTime expected = EncodeDate(2024, 3, 4) + EncodeTime(10, 15, 0);
    // One second of tolerance covers the extra millisecond past the time-out.
    EXPECT_NEAR(reminder->AlarmTime, expected, 1.0 / SecondsPerDay);
    EXPECT_EQ(reminder->Status, rsPending);
}

TEST_F(AlarmTimeoutSnoozeTest, ClosingTheWindowMarksTheReminderDoneAndKeepsIt)
{
    // A zero time-out is not armed, so only closing the window ends the alarm.
    TimeoutSeconds = 0;
    QTimer::singleShot(0, &window, [this] { window.close(); });
    engine.CheckNormalAlarms();

    const TReminder* reminder = alarmGrid.Reminder(1);
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->Status, rsDone);
}

} // namespace
} // namespace nudgeon
