// The program's command line: its arguments after the program name, joined by single spaces.
// A predecessor program that hands over to this one leaves a marker and the name of a hand-over
// file at its end; ChainHandOver consumes them.
#pragma once

#include <string>

namespace runtime {

// Written at start-up and by ChainHandOver, both before the program's first statement.
extern std::string CommandLine;

// Empty with fewer than two arguments, else arguments 1 to the last joined by one space each.
std::string JoinArguments(int argumentCount, const char* const* arguments);

// When the command line ends with the hand-over marker and the name of a hand-over file in the
// working directory, restores the predecessor's working directory from that file, deletes it
// and removes the marker, the name and the space before them from the command line.
void ChainHandOver();

} // namespace runtime
