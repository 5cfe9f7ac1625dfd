/*
 * Turns a time-out in seconds and the milliseconds passed into whether it has run out and the
 * countdown text. The arithmetic is done in 64 bits, so a negative or very large time-out cannot
 * overflow.
 */
#include "notification/AlarmCountdown.h"

#include <algorithm>
#include <cstdio>

namespace nudgeon {
namespace {

// In 64 bits, so that no time-out the settings can hold overflows.
std::int64_t TimeoutMs(std::int32_t timeoutSeconds)
{
    return std::int64_t{timeoutSeconds} * 1000;
}

} // namespace

bool TimeoutArmed(std::int32_t timeoutSeconds)
{
    return timeoutSeconds > 0;
}

bool TimeoutExpired(std::int32_t timeoutSeconds, std::uint32_t elapsedMs)
{
    return TimeoutMs(timeoutSeconds) < std::int64_t{elapsedMs};
}

std::string CountdownText(std::int32_t timeoutSeconds, std::uint32_t elapsedMs)
{
    // Clamped at 0 so that an expired time-out reads ":00" and never shows a negative time. For
    // example, 600 s with 1500 ms passed leaves 598500 ms, which is 598 s, or 9 minutes and 58
    // seconds, shown as "9:58".
    const std::int64_t remainingMs =
        std::max<std::int64_t>(TimeoutMs(timeoutSeconds) - std::int64_t{elapsedMs}, 0);
    const std::int64_t seconds = remainingMs / 1000;
    const std::int64_t minutes = seconds / 60;
    const int secondsOfMinute = static_cast<int>(seconds % 60);

    char digits[32];
    if (minutes > 0)
        std::snprintf(digits, sizeof digits, "%lld:%02d", static_cast<long long>(minutes),
                      secondsOfMinute);
    else
        std::snprintf(digits, sizeof digits, ":%02d", secondsOfMinute);
    return std::string("Timeout in   ") + digits;
}

} // namespace nudgeon
