// Runs a parsed script as the program's main routine: each statement through the statement
// protocol, with its script line as the line index.
#pragma once

#include <vector>

#include "scriptrun/script.h"

namespace scriptrun {

struct RunnerSettings {
    std::vector<Statement> statements;
    bool exitAfterLastLine = false; // else wait for the window to close
};

// The script the main routine runs; set before the runtime starts.
RunnerSettings& Settings();

// The program's main routine.
void RunScript();

} // namespace scriptrun
