// The event-timer slots that the timer thread watches. The program defines no timers; slot 0
// exists, in use and disabled.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace runtime {

struct TimerSlot {
    std::uint8_t inUse = 0;
    std::uint32_t handler = 0; // the program's event handler, 0 = none
    std::uint8_t enabled = 0;  // 1 = enabled
    std::uint8_t pending = 0;  // 0 idle, 1 elapsed and waiting, 2 being handled
    double intervalSeconds = 0;
    double lastTimeSeconds = 0;
};

// The timer facility's pause handshake: 1 asked, 2 granted. Writer of 1: the timer facility;
// writer of 2: the timer thread.
extern std::atomic<std::int32_t> TimerPause;

// One round of the timer thread's watch over the slots, at `nowSeconds`: marks the slots whose
// interval has elapsed pending and sets EventPending. Missed periods are not made up.
void CheckTimerSlots(double nowSeconds);

// The timer thread sleeps in WaitForTimerWork while no slot is enabled: an idle program then
// costs it nothing. It returns at once while a slot is enabled, the pause is asked for or
// StopRequest is raised; whoever makes one of these true calls WakeTimerThread afterwards.
void WaitForTimerWork();
void WakeTimerThread();

// The slot table, and its start-up state (slot 0 in use, the pause word free).
TimerSlot& TimerSlotAt(std::size_t index);
void ResetTimerSlots();

} // namespace runtime
