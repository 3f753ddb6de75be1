// Two program operations on the window that the game itself does not use: drawing the screen
// now (and leaving the display to the program from then on) and asking for a full-screen
// layout. Program thread.
#pragma once

#include <cstdint>

namespace runtime {

// In manual display refreshes at once; otherwise lets the event loop make one last automatic
// pass and waits for it, leaving the program in manual display.
void DisplayNow();

// Asks for layout `mode` (0 window, 1 full screen at the closest mode, 2 at the closest 4:3
// mode) and waits until a refresh pass took the request; when a full-screen layout did not
// take, asks once for the other one. Other modes raise an illegal function call.
void RequestFullScreen(std::int32_t mode);

} // namespace runtime
