// The program's command line: its arguments after the program name, joined by single spaces.
// Options for the runtime (--help, --version) come first and are read before anything starts.
// A predecessor program that hands over to this one leaves a marker and the name of a hand-over
// file at its end; ChainHandOver consumes them.
#pragma once

#include <string>
#include <string_view>

namespace runtime {

// Written at start-up and by ChainHandOver, both before the program's first statement.
extern std::string CommandLine;

// Empty when `first` is past the last argument, else arguments `first` to the last joined by one
// space each.
std::string JoinArguments(int argumentCount, const char* const* arguments, int first = 1);

enum class OptionRequest { None, Help, Version, Unknown };

// What the options before the program's own arguments ask for. As a user of getopt expects,
// options come only before the first argument that is not one (a lone "-" is an argument), and
// "--" ends them without being passed on; the first option decides.
struct StartOptions {
    OptionRequest request = OptionRequest::None;
    std::string_view unknownOption; // Unknown: the argument as given
    int firstArgument = 1;          // None: where the program's own arguments begin
};
StartOptions ReadStartOptions(int argumentCount, const char* const* arguments);

// When the command line ends with the hand-over marker and the name of a hand-over file in the
// working directory, restores the predecessor's working directory from that file, deletes it
// and removes the marker, the name and the space before them from the command line.
void ChainHandOver();

} // namespace runtime
