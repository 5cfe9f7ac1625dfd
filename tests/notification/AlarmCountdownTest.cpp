/*
 * Pins the notification window's time-out helpers. CountdownText turns a time-out in seconds and
 * the milliseconds passed into a minutes-and-seconds text. TimeoutExpired and TimeoutArmed decide
 * when a time-out has run out and whether one is set at all. The tick-count helpers measure ticks
 * across the wrap of the 32-bit count and let a test supply its own tick source.
 */
#include "notification/AlarmCountdown.h"

#include "notification/AlarmTickCount.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace nudgeon {
namespace {

TEST(AlarmCountdown, TextShowsMinutesAndSecondsLeft)
{
    struct Case {
        std::int32_t timeoutSeconds;
        std::uint32_t elapsedMs;
        const char* text;
    };
    // The time left is cut to whole seconds: 600 s less 100 ms is 599.9 s, shown as 9:59. 61 s
    // less 1001 ms is 59.999 s, shown as :59. Minutes have no upper limit, so 7200 s shows 120:00.
    const Case cases[] = {
        {600, 100, "Timeout in   9:59"}, // the first tick of a ten-minute time-out
        {600, 0, "Timeout in   10:00"},
        {60, 100, "Timeout in   :59"}, // no minutes digit within the last minute
        {61, 0, "Timeout in   1:01"},
        {61, 1001, "Timeout in   :59"},
        {3600, 100, "Timeout in   59:59"},
        {7200, 0, "Timeout in   120:00"},
        {605, 1000, "Timeout in   10:04"}, // seconds keep their leading zero
        {60, 60000, "Timeout in   :00"},   // exactly at the time-out: not yet run out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeoutSeconds) + " s after " + std::to_string(c.elapsedMs) +
                     " ms");
        EXPECT_EQ(CountdownText(c.timeoutSeconds, c.elapsedMs), c.text);
    }
}

TEST(AlarmCountdown, LastMinuteCountsDownEverySecondToZero)
{
    std::vector<std::string> shown;
    // Steps of 100 ms through the last minute.
    for (std::uint32_t elapsed = 100; elapsed <= 60000; elapsed += 100) {
        const std::string text = CountdownText(60, elapsed);
        // Only changes are kept, so each distinct text is counted once, in the order it appeared.
        if (shown.empty() || shown.back() != text)
            shown.push_back(text);
    }
    std::vector<std::string> expected;
    for (int second = 59; second >= 0; --second) {
        char digits[8];
        std::snprintf(digits, sizeof digits, ":%02d", second);
        expected.push_back(std::string("Timeout in   ") + digits);
    }
    EXPECT_EQ(shown, expected);
}

TEST(AlarmCountdown, RunsOutOnlyWhenStrictlyMoreThanTheTimeoutHasPassed)
{
    struct Case {
        std::int32_t timeoutSeconds;
        std::uint32_t elapsedMs;
        bool expired;
    };
    // The boundary is the time-out in milliseconds exactly: 600000 ms has not run out, 600001 ms
    // has.
    const Case cases[] = {
        {600, 600000, false},
        {600, 600001, true},
        {1, 0, false},
        {1, 1001, true},
        // The largest time-out the settings hold does not overflow into an early time-out.
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::uint32_t>::max(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeoutSeconds) + " s after " + std::to_string(c.elapsedMs) +
                     " ms");
        EXPECT_EQ(TimeoutExpired(c.timeoutSeconds, c.elapsedMs), c.expired);
    }
}

TEST(AlarmCountdown, OnlyAPositiveTimeoutIsArmed)
{
    // Zero and negative time-outs are off.
    EXPECT_TRUE(TimeoutArmed(1));
    EXPECT_FALSE(TimeoutArmed(0));
    EXPECT_FALSE(TimeoutArmed(-30));
}

TEST(AlarmTickCount, ElapsedTimeIsRightAcrossTheWrapOfTheCount)
{
    // From 0xFFFFFF00 it is 0x100 ticks to the wrap and 0x100 after it, so 0x200 in all.
    EXPECT_EQ(TicksBetween(0xFFFFFF00u, 0x00000100u), 0x200u);
    EXPECT_EQ(TicksBetween(1000, 1500), 500u);
}

TEST(AlarmTickCount, AReplacedSourceIsReadUntilTheSystemCountIsRestored)
{
    // Starts 16 ticks before the wrap.
    std::uint32_t fake = 0xFFFFFFF0u;
    SetTickCountSource([&fake] { return fake; });
    EXPECT_EQ(TickCount(), 0xFFFFFFF0u);
    fake = 5;
    EXPECT_EQ(TickCount(), 5u);
    // Restoring the system count must make TickCount() read near SystemTickCount() again, within
    // 1000 ticks.
    UseSystemTickCount();
    const std::uint32_t first = SystemTickCount();
    EXPECT_LT(TicksBetween(first, TickCount()), 1000u);
}

} // namespace
} // namespace nudgeon
