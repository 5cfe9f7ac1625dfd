#include "schedule/TimeLoss.h"

#include "model/SystemClock.h"

#ifdef _WIN32
#include <realtimeapiset.h>
#include <windows.h>
#else
#include <ctime>
#endif

namespace nudgeon {
namespace {

#ifndef _WIN32
double SecondsOf(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
#endif

} // namespace

ClockSample ReadClocks()
{
    const SystemClockReading wall = ReadSystemClock();
    ClockSample sample;
    sample.WallSeconds =
        static_cast<double>(wall.unixSeconds) + static_cast<double>(wall.millisecond) / 1000;
#ifdef _WIN32
    // The interrupt time without the time asleep, in 100 ns units; the tick count with it.
    ULONGLONG unbiased = 0;
    ::QueryUnbiasedInterruptTime(&unbiased);
    sample.SteadySeconds = static_cast<double>(unbiased) / 1e7;
    sample.BootSeconds = static_cast<double>(::GetTickCount64()) / 1000;
#elif defined(__APPLE__)
    // There the monotonic clock runs on in sleep and the uptime clock does not.
    sample.SteadySeconds = SecondsOf(CLOCK_UPTIME_RAW);
    sample.BootSeconds = SecondsOf(CLOCK_MONOTONIC);
#elif defined(CLOCK_BOOTTIME)
    sample.SteadySeconds = SecondsOf(CLOCK_MONOTONIC);
    sample.BootSeconds = SecondsOf(CLOCK_BOOTTIME);
#else
    // Without a clock that counts sleep only a wall clock put forward is noticed.
    sample.SteadySeconds = SecondsOf(CLOCK_MONOTONIC);
    sample.BootSeconds = sample.SteadySeconds;
#endif
    return sample;
}

bool TimeLostBetween(const ClockSample& before, const ClockSample& after)
{
    const double steady = after.SteadySeconds - before.SteadySeconds;
    const double boot = after.BootSeconds - before.BootSeconds;
    const double wall = after.WallSeconds - before.WallSeconds;
    const bool slept = boot - steady > LostTimeThresholdSeconds;
    const bool putForward = wall - boot > LostTimeThresholdSeconds;
    return slept || putForward;
}

} // namespace nudgeon
