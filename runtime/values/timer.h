// The program's timer and its timed wait: seconds since local midnight in steps of the legacy
// PC clock's tick (1/18.2 second), and a sleep that nothing interrupts. Program thread only.
#pragma once

namespace runtime {

// The legacy PC clock's tick rate.
inline constexpr double TicksPerSecond = 18.2;

// Seconds since local midnight, rounded (ties to even) to a whole multiple of 1/18.2 second and
// then to single precision; with a step given, to a whole multiple of `step`, in double
// precision. A step of 0 or less raises 5 and gives 0.
double TimerSeconds(double step, bool given);

// Sleeps `seconds` x 1000 milliseconds, truncated (below a millisecond only gives up the time
// slice). A negative wait, or one above 2,147,483.647 seconds, raises 5 and does not wait.
void WaitSeconds(double seconds);

} // namespace runtime
