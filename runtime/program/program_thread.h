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

// The first step of shutdown: raises StopRequest and EventPending, and wakes the timer thread
// from its sleep. Main thread.
void RaiseStopRequest();

// Waits until both workers have ended, but no longer than `limitMs`: false when they have not
// stopped by then (a program thread inside a long operation): they are then detached, left
// running for the process to end without them.
// Main thread, after StopRequest is raised.
bool JoinWorkerThreads(std::uint32_t limitMs);

} // namespace runtime
