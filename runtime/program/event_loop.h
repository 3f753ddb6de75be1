// The main thread's loop: every pass sleeps 16 ms, then alternates between an input pass
// (window events, focus and key repeat) and a refresh pass (the window repaint). It runs until
// the program has ended or the window is closed, then shuts the program down.
#pragma once

namespace runtime {

// Runs passes until shutdown, then performs the shutdown sequence and returns the exit code.
int EventLoop();

// One pass of the loop; returns false when the program must shut down.
bool EventLoopPass();

} // namespace runtime
