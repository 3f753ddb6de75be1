// The end of every program: "Press any key to continue" on the bottom row, then the next key or
// a window close ends the run. Program thread only.
#pragma once

namespace runtime {

// Shows the closing prompt on the visible page's bottom row (the rest of the screen keeps what
// the program left), ignores keys typed before it, waits for a key and ends the program.
// Never returns.
[[noreturn]] void EndProgram();

} // namespace runtime
