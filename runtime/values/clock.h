// The time of day as the program sees it: milliseconds since local midnight, fixed to the wall
// clock once at start-up and then advanced by the millisecond tick count, and the legacy PC's
// tick counter (18.2 ticks a second) kept in low memory.
#pragma once

#include <atomic>
#include <cstdint>

namespace runtime {

// Taken once at start-up: a tick count and the milliseconds since local midnight at that tick.
extern std::atomic<std::uint32_t> ClockBaseTicks;
extern std::atomic<std::uint32_t> DayOffset;

// Recomputed by every event loop pass. Writer: the main thread; readers: the timer operations.
extern std::atomic<std::uint32_t> MillisecondsOfDay;

// Fixes ClockBaseTicks and DayOffset from the wall clock, to the millisecond.
void FixClockBase();

// The milliseconds of the day at `ticks`: (ticks - ClockBaseTicks + DayOffset) mod 86400000.
std::uint32_t MillisecondsOfDayAt(std::uint32_t ticks);

// Recomputes MillisecondsOfDay from the tick count and stores the low three bytes of the tick
// counter (MillisecondsOfDay x 0.0182) in low memory.
void UpdateClock(std::uint32_t ticks);

} // namespace runtime
