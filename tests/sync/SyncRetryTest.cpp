/*
 * Checks SyncRetryDelayMs: the wait is 30 seconds after one failure and doubles with each further
 * failure. It is capped at the sync interval, never exceeds one hour, and an interval of 0 leaves
 * only the hour cap.
 */
#include "sync/SyncCommand.h"

#include <gtest/gtest.h>

namespace nudgeon {
namespace {

struct RetryCase {
    int Failures;
    int IntervalMinutes;
    int ExpectedMs;
};

TEST(SyncRetryTest, WaitsLongerAfterEachFailureUpToTheInterval)
{
    // For example, 6 failures give 30000 × 2^5 = 960000 ms, which a 15-minute interval cuts to
    // 900000.
    const RetryCase cases[] = {
        {1, 15, 30000},     {2, 15, 60000},   {3, 15, 120000}, {5, 15, 480000},
        {6, 15, 900000},    {40, 15, 900000}, {6, 0, 960000},  {12, 0, 3600000},
        {1000, 0, 3600000}, {1, 1, 30000},    {3, 1, 60000},   {20, 1440, 3600000},
    };
    for (const RetryCase& retry : cases)
        EXPECT_EQ(SyncRetryDelayMs(retry.Failures, retry.IntervalMinutes), retry.ExpectedMs)
            << retry.Failures << " failures, every " << retry.IntervalMinutes << " minutes";
}

} // namespace
} // namespace nudgeon
