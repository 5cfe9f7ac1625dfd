// Noticing time the program did not see pass: the machine slept, or the wall clock was put
// forward. Either way reminders may have come due unseen.
#pragma once

namespace nudgeon {

// What a tick reads to notice lost time, in seconds.
struct ClockSample {
    // The wall clock, UTC: a change of daylight saving time moves no instant.
    double WallSeconds = 0;
    // A clock that stops while the machine sleeps and is never set.
    double SteadySeconds = 0;
    // A clock that runs on while the machine sleeps and is never set.
    double BootSeconds = 0;
};

// The machine's three clocks now.
ClockSample ReadClocks();

// More than this between two ticks is lost time; less is a busy machine or the clock being
// trimmed.
inline constexpr double LostTimeThresholdSeconds = 60;

// Whether between two samples the machine slept (the boot clock ran ahead of the steady one)
// or the wall clock was put forward (it ran ahead of the boot clock), by more than the
// threshold. The clock put back loses nothing.
bool TimeLostBetween(const ClockSample& before, const ClockSample& after);

} // namespace nudgeon
