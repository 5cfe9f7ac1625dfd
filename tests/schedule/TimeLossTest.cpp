/*
 * Checks TimeLostBetween, which compares two three-clock samples and tells whether time was lost
 * to sleep or to the wall clock being set forward, on fixed cases and on two live readings.
 */
#include "schedule/TimeLoss.h"

#include <gtest/gtest.h>

namespace nudgeon {
namespace {

TEST(TimeLossTest, ASleepOrAClockPutForwardIsLostTimeAndNothingElseIs)
{
    // In the cases the first field acts as the wall clock, the second as a clock that stops in
    // sleep and the third as one that keeps counting.
    const ClockSample before{1000, 500, 700};
    const struct {
        const char* name;
        ClockSample after;
        bool lost;
    } cases[] = {
        {"a second's tick", {1001, 501, 701}, false},
        {"a notification waited an hour on the user", {4600, 4100, 4300}, false},
        {"asleep three hours", {1000 + 10801, 501, 700 + 10801}, true},
        {"asleep just under the threshold", {1059, 501, 759}, false},
        {"asleep just over it", {1062, 501, 762}, true},
        {"the clock put forward a day", {1001 + 86400, 501, 701}, true},
        {"the clock trimmed by half a minute", {1031, 501, 701}, false},
        {"the clock put back a day", {1001 - 86400, 501, 701}, false},
        {"asleep, and the clock put back while asleep", {1000, 501, 700 + 7200}, true},
    };
    // A gap of 58 s between the third and second clocks is kept and 61 s is lost; the wall clock
    // running 30 s ahead or stepping back a day is not lost.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimeLostBetween(before, c.after), c.lost);
    }
}

TEST(TimeLossTest, TheMachinesClocksRunTogetherWhileAwake)
{
    const ClockSample first = ReadClocks();
    const ClockSample second = ReadClocks();
    EXPECT_GE(second.SteadySeconds, first.SteadySeconds);
    EXPECT_GE(second.BootSeconds, first.BootSeconds);
    // The boot clock counts at least the steady clock's time.
    EXPECT_GE(second.BootSeconds - first.SteadySeconds, -1.0);
    EXPECT_FALSE(TimeLostBetween(first, second));
}

} // namespace
} // namespace nudgeon
