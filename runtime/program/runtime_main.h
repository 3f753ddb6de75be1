// Start-up of the runtime: prepares memory, the window system, fonts, palettes and the first
// screen, starts the program and timer threads, and turns the main thread into the event loop.
#pragma once

#include <cstdint>

#include "runtime/program/program_thread.h"

namespace runtime {

// Exit codes of start-up failures.
inline constexpr int ExitWindowSystemFailed = 100;
inline constexpr int ExitTrueTypeFailed = 7000;

// The program's window icon: 0xAARRGGBB pixels, row after row. A program without one leaves
// `pixels` null and gets the system's.
struct WindowIcon {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Runs the program `routine` on the runtime in a window with `icon`. Returns the process's exit
// code: 0 after the program ends or the window is closed, a start-up failure code otherwise.
int RuntimeMain(int argumentCount, char** arguments, MainRoutine routine, WindowIcon icon);

} // namespace runtime
