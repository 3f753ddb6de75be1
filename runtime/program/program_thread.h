// The two worker threads: the program thread, which runs the program's main routine and every
// runtime operation it calls, and the timer thread, which watches the event-timer slots.
#pragma once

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

} // namespace runtime
