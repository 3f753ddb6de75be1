// How the program thread ends itself: at a check, a wait or an answered dialog it stops, and
// no statement after the stop runs.
#pragma once

namespace runtime {

// Thrown by StopProgramThread and caught only at the program thread's entry: unwinding is how
// the thread ends itself.
struct ProgramThreadStop {};

// Marks the program thread done, waits for StopRequest and ends the program thread: no further
// statement runs on it. Program thread only; never returns.
[[noreturn]] void StopProgramThread();

} // namespace runtime
