// Start-up of the runtime: prepares memory, the window system, fonts, palettes and the first
// screen, starts the program and timer threads, and turns the main thread into the event loop.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/program/program_thread.h"

namespace runtime {

// Exit codes of start-up failures.
inline constexpr int ExitWindowSystemFailed = 100;
inline constexpr int ExitTrueTypeFailed = 7000;
inline constexpr int ExitUnknownOption = 2;

// The program's window icon: 0xAARRGGBB pixels, row after row. A program without one leaves
// `pixels` null and gets the system's.
struct WindowIcon {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// What a program that takes the runtime's options prints for them.
struct ProgramTexts {
    std::string_view name;    // as the user types it, naming the program in a complaint
    std::string_view help;    // --help: usage, keys, where the manual is
    std::string_view version; // --version: one line
};

// Runs the program `routine` on the runtime in a window with `icon`. With `texts`, the options
// before the program's arguments are read first (command_line.h): --help and --version print on
// standard output and end with 0, an unknown option is named on standard error and ends with
// ExitUnknownOption, all before the window system starts. Without, the whole command line is the
// program's. Returns the process's exit code: 0 after the program ends or the window is closed,
// a start-up failure code otherwise.
int RuntimeMain(int argumentCount, char** arguments, MainRoutine routine, WindowIcon icon,
                const ProgramTexts* texts);

} // namespace runtime
