// Radix literals as typed into numeric input fields: &H followed by hexadecimal digits or &O
// followed by octal digits (either letter in either case).
#pragma once

#include <cstdint>
#include <string_view>

namespace runtime {

inline constexpr int NotRadixLiteral = 0;
inline constexpr int HexadecimalLiteral = 1; // also the empty text and "&" alone
inline constexpr int OctalLiteral = 2;

// Which kind of literal the text is, with its value in `value` (0 for a literal without
// digits). At most 16 hexadecimal digits; at most 22 octal digits, 22 only when the first is 0
// or 1 (anything longer would not fit in 64 bits).
int ParseRadixLiteral(std::string_view text, std::uint64_t& value);

// The value of a hexadecimal digit in either case; -1 for any other character.
int HexadecimalDigit(char c);

} // namespace runtime
