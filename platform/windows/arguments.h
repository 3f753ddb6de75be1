// The program's arguments on Windows, read from the system's wide command line so that any
// character reaches the program intact whatever the narrow code page, and handed on as UTF-8
// (the runtime's text everywhere). utf8_main.cpp gives them to the programs' main.
#pragma once

#include <string>
#include <vector>

namespace platform::windows {

// The arguments of a wide command line, the program's name first, split by the system's own
// rules (CommandLineToArgvW: spaces part them, double quotes group, backslashes escape a quote
// only), each as UTF-8. Empty when the system cannot split it.
std::vector<std::string> Utf8Arguments(const wchar_t* commandLine);

} // namespace platform::windows
