// The main thread's loop: it waits on the window's event queue, hands keys to the key buffer as
// they arrive, repaints the window on every second paced pass (passes 16 ms apart) and shows the
// program's answer to a key at once. It runs until the program has ended or the window is
// closed, then shuts the program down.
#pragma once

namespace runtime {

// Runs passes until shutdown, then performs the shutdown sequence and returns the exit code.
int EventLoop();

// One pass of the loop; returns false when the program must shut down.
bool EventLoopPass();

} // namespace runtime
