/*
 * Ends the process from inside Xlib's handler for fatal I/O errors.
 */
#include "platform/sdl/window_server.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform {

namespace {

int LeaveProcess(Display*) {
    // Buffered stdio output is dropped, not flushed.
    _exit(1);
}

} // namespace

void LeaveWhenWindowServerIsLost() {
    XSetIOErrorHandler(LeaveProcess);
}

} // namespace platform
