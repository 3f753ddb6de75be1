// The X window server under SDL: what the platform does when the server itself goes away.
#pragma once

namespace platform {

// From now on, losing the connection to the window server ends the process at once with exit
// code 1. (Left to its default, the X library would run the process's exit handlers, which
// talk to the lost server again and can leave a process spinning.)
void LeaveWhenWindowServerIsLost();

} // namespace platform
