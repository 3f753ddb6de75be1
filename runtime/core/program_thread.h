// The two worker threads: the program thread, which runs the program's main routine and every
// runtime operation it calls, and the timer thread, which watches the event-timer slots.
#pragma once

#include <cstdint>
#include <string>

namespace runtime {

// The program's main routine. It ends the program through StopProgramThread; if it returns,
// the program has ended.
using MainRoutine = void (*)();

// Starts the program thread on `routine`, then the timer thread. On failure fills `error` and
// returns false.
bool StartWorkerThreads(MainRoutine routine, std::string& error);

// Waits until both workers have ended. Main thread, after StopRequest is raised.
void JoinWorkerThreads();

// Marks the program thread done, waits for StopRequest and ends the program thread: no further
// statement runs on it. Program thread only; never returns.
[[noreturn]] void StopProgramThread();

// One event-timer slot. The program defines no timers; slot 0 exists, in use and disabled.
struct TimerSlot {
    std::uint8_t inUse = 0;
    std::uint32_t handler = 0; // the program's event handler, 0 = none
    std::uint8_t enabled = 0;  // 1 = enabled
    std::uint8_t pending = 0;  // 0 idle, 1 elapsed and waiting, 2 being handled
    double intervalSeconds = 0;
    double lastTimeSeconds = 0;
};

// One round of the timer thread's watch over the slots, at `nowSeconds`: marks the slots whose
// interval has elapsed pending and sets EventPending. Missed periods are not made up.
void CheckTimerSlots(double nowSeconds);

// The slot table and the timer facility's pause word (1 asked, 2 granted).
TimerSlot& TimerSlotAt(std::size_t index);
void ResetTimerSlots();

} // namespace runtime
