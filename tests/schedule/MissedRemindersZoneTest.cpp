// What was missed over a change of daylight saving time, in real zones: the lost time is read
// from the system clock as local time, and the days rules count wall-clock slots.
#include "model/SystemClock.h"
#include "schedule/MissedReminders.h"
#include "support/ScopedTimeZone.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace nudgeon {
namespace {

constexpr TDateTime Minute = 1.0 / 1440;

TDateTime LocalTimeOf(std::int64_t unixSeconds)
{
    LocalTimeCache cache;
    return cache.ToLocal({unixSeconds, 0});
}

TEST(MissedRemindersZoneTest, SlotsOverAChangeOfDaylightSavingTimeAreTheWallClocksSlots)
{
    const struct {
        const char* zone;
        std::int64_t lastSeenUtc;
        std::int64_t nowUtc;
        TDateTime day;
        int count;
        TDateTime first;
        TDateTime last;
        TDateTime oneTimeDue;
    } cases[] = {
        // 2024-03-31 00:00 CET to 05:31 CEST: four and a half hours, 02:00-03:00 never shown.
        {"Europe/Berlin", 1711839600, 1711855860, EncodeDate(2024, 3, 31), 6, EncodeTime(0, 30),
         EncodeTime(5, 30), EncodeTime(3, 5)},
        // 2024-11-03 00:00 EDT to 04:30 EST: five and a half hours, 01:00-02:00 shown twice.
        {"America/New_York", 1730606400, 1730626200, EncodeDate(2024, 11, 3), 4, EncodeTime(0, 30),
         EncodeTime(3, 30), EncodeTime(4, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const ScopedTimeZone zone(c.zone);
        const TDateTime lastSeen = LocalTimeOf(c.lastSeenUtc);
        const TDateTime now = LocalTimeOf(c.nowUtc);
        ASSERT_NEAR(lastSeen, c.day, Minute / 10);

        ReminderList oneTime;
        oneTime.push_back(
            TReminder::CreateOneTime(rkOneTime, c.day + c.oneTimeDue, "Pills", "", etShowOnly));
        ReminderList repeating;
        repeating.push_back(TReminder::CreateRepeating(rkRepeating, EncodeTime(0, 30), true,
                                                       EncodeTime(6, 0), "0123456", 60, "Check", "",
                                                       etShowOnly));
        const auto missed = MissedBetween(oneTime, repeating, lastSeen, now, DefaultGraceMinutes);
        ASSERT_EQ(missed.size(), 2u);
        EXPECT_EQ(missed[0].Description, "Pills");
        EXPECT_NEAR(missed[0].First, c.day + c.oneTimeDue, Minute / 10);
        EXPECT_EQ(missed[1].Count, c.count);
        EXPECT_NEAR(missed[1].First, c.day + c.first, Minute / 10);
        EXPECT_NEAR(missed[1].Last, c.day + c.last, Minute / 10);
    }
}

} // namespace
} // namespace nudgeon
