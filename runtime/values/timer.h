// The program's timer and its timed wait: seconds since local midnight in steps of the legacy
// PC clock's tick (1/18.2 second), and a sleep that nothing interrupts. Program thread only.
#pragma once

#include <cstdint>

namespace runtime {

// The legacy PC clock's tick rate.
inline constexpr double TicksPerSecond = 18.2;

// Seconds since local midnight, rounded (ties to even) to a whole multiple of 1/18.2 second and
// then to single precision; with a step given, to a whole multiple of `step`, in double
// precision. A step of 0 or less raises 5 and gives 0.
double TimerSeconds(double step, bool given);

// Sleeps `seconds` x 1000 milliseconds, truncated (below a millisecond only gives up the time
// slice). A negative wait, or one above 2,147,483.647 seconds, raises 5 and does not wait.
// Back-to-back waits, as a poll loop makes them, are timed from where the previous one was due
// to end, so that the system's oversleep does not pile up: 200 polls of 10 ms last 2 s.
void WaitSeconds(double seconds);

// One wait's timing on a steady clock, in microseconds.
struct WaitTiming {
    std::int64_t endUs = 0;  // when the wait was due to end
    std::int64_t wokeUs = 0; // when its sleep returned
};

// The end of a wait of `waitMs` that starts at `nowUs` after `previous`, and how long to sleep
// for it (0: the wait is already over).
struct WaitPlan {
    std::int64_t endUs = 0;
    std::uint32_t sleepMs = 0;
};
WaitPlan PlanWait(std::int64_t nowUs, const WaitTiming& previous, std::uint32_t waitMs);

} // namespace runtime
