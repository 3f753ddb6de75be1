// The main thread's loop: every pass sleeps 16 ms, then alternates between an input pass
// (window events, focus and key repeat) and a refresh pass (the window repaint). It runs until
// the program has ended or the window is closed, then shuts the program down.
#pragma once

#include <atomic>
#include <cstdint>

namespace runtime {

// Whether the runtime's key repeat is on (500 ms delay, 30 ms interval): only while the window
// has the input focus. Writer: the main thread.
extern std::atomic<std::uint32_t> KeyRepeatOn;

// Runs passes until shutdown, then performs the shutdown sequence and returns the exit code.
int EventLoop();

// One pass of the loop; returns false when the program must shut down.
bool EventLoopPass();

} // namespace runtime
