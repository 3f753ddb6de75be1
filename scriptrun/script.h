// Scripts of runtime operations: one statement a line, the operation's name and then its
// arguments separated by spaces. A lone `-` is an optional argument not passed; numbers are
// decimal (with an optional fraction and exponent) or 0x hexadecimal; strings are in double
// quotes with \", \\ and \xNN escapes; `#` starts a comment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scriptrun {

struct Argument {
    enum class Kind { Absent, Number, Text };
    Kind kind = Kind::Absent;
    bool isInteger = false;   // numbers: written without fraction or exponent
    std::int64_t integer = 0; // numbers: the value truncated toward zero
    double real = 0;          // numbers: the value
    std::string text;         // strings: the bytes
};

struct Statement {
    int line = 0;          // 1-based line of the script: the statement's line index
    std::string operation; // empty for a blank or comment line
    std::vector<Argument> arguments;
};

// Parses one line. Returns false and fills `error` when the line is malformed.
bool ParseLine(std::string_view text, int line, Statement& statement, std::string& error);

// Parses a whole script, keeping only lines with an operation. Returns false and fills `error`
// (with the line number) at the first malformed line.
bool ParseScript(std::string_view text, std::vector<Statement>& statements, std::string& error);

// Writes a string value as scripts print it: in double quotes, with bytes outside 32 to 126,
// the quote and the backslash escaped.
std::string QuoteText(std::string_view bytes);

} // namespace scriptrun
