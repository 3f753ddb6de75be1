// The built-in glyph tables and the code page of the text screen. Glyphs are one byte a pixel
// (0 no ink, 255 ink), 8 bytes a glyph row, rows top to bottom, 256 glyphs in code page 437
// order.
#pragma once

#include <cstdint>

namespace runtime {

inline constexpr int BuiltInGlyphWidth = 8;
inline constexpr int Font8x8Rows = 8;
inline constexpr int Font8x16Rows = 16;

extern std::uint8_t Font8x8[256 * BuiltInGlyphWidth * Font8x8Rows];
extern std::uint8_t Font8x16[256 * BuiltInGlyphWidth * Font8x16Rows];

// Expands the packed tables held in the program (one bit a pixel) into Font8x8 and Font8x16.
void LoadGlyphTables();

// The first glyph row of a character in a built-in font and the number of rows it has
// (fonts 8 and 9 from Font8x8; 16 and 17 from Font8x16; 14 and 15 from its rows 1 to 14).
// Returns nullptr for a font that is not built in.
const std::uint8_t* BuiltInGlyph(int font, std::uint8_t character);

// Code page 437 as 16-bit code points; codes 0 and 255 map to a space.
extern const std::uint16_t Cp437ToUnicode[256];

} // namespace runtime
