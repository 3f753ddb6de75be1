// Unicode characters as the keyboard's codes: the code page 437 code of a code point, and the
// conversion of text between unit widths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace runtime {

// The first code of 0 to 255 whose code page 437 character is `codePoint`, or 0.
std::uint8_t FindCp437Code(std::uint32_t codePoint);

// Unicode's last code point: larger values are no characters.
inline constexpr std::uint32_t LastUnicodeCodePoint = 0x10FFFF;

// The KeyEventCode a typed character (up to LastUnicodeCodePoint) stands for: below 128 the
// character itself; then its code page 437 code; the full-width forms U+FF01 to U+FF5E as their
// ASCII forms; the ideographic space as a space; else 0x40000000 + the code point.
std::int32_t CharacterKeyCode(std::uint32_t codePoint);

// Converts text of 1-byte (code page 437), 2-byte or 4-byte units into 2- or 4-byte units, one
// target unit a source unit (surrogate pairs are not combined), and ends it with a 0 unit; a 0
// unit in the source ends the text. The target must hold a unit more than the source. Returns
// the bytes written without the ending 0 unit.
std::size_t ConvertCharacters(int sourceWidth, const void* source, std::size_t sourceBytes,
                              int targetWidth, void* target);

} // namespace runtime
