// One character of text on the destination: a cell of a text image, or a glyph of the built-in
// bitmap fonts or of a TrueType font on a pixel image, drawn by the image's print mode. Also the
// pixel widths of characters and texts, and characters as UTF-16 for the TrueType library.
#pragma once

#include <cstdint>

#include "runtime/display/pages/image_surface.h"
#include "runtime/values/string_value.h"

namespace runtime {

// Print modes of pixel images: which pixels of a glyph cell are written.
inline constexpr std::uint8_t PrintInkOnly = 1;
inline constexpr std::uint8_t PrintBackgroundOnly = 2;
inline constexpr std::uint8_t PrintInkAndBackground = 3;

// The attribute byte of a text cell: blink (foreground bit 4) at bit 7, the background in bits
// 4 to 6, the foreground's low four bits below.
std::uint8_t CellAttribute(std::uint32_t foreground, std::uint32_t background);

// Whether the font's characters are 32-bit code points (4 bytes of the text each).
bool IsUnicodeFont(std::int32_t font);

// Puts one character at the destination's cursor without moving it.
void DrawGlyph(std::uint32_t code);

// The pixel width of one character in the destination's font: the cell width, or for a
// proportional font the width of its rendering (0 when it cannot be rendered).
std::int32_t GlyphWidth(std::uint32_t code);

// The same for a given font.
std::int32_t FontGlyphWidth(std::int32_t font, std::uint32_t code);

// The width in pixels of a text in an image's font: 8 a character for built-in fonts, the sum of
// the glyph widths for TrueType fonts (0 when a character cannot be rendered). Raises 5 on a
// text image and 258 for a bad handle.
std::int32_t TextPixelWidth(const StringValue* text, std::int64_t image, bool given);

// Characters of a font as UTF-16 for the TrueType library: bytes through code page 437, the
// code points of a "UNICODE" font (count of 4-byte codes) cut to 16 bits. The result ends with
// a 0 unit and stays valid until the next call.
const std::uint16_t* CodesToUtf16(std::int32_t font, const std::uint8_t* codes,
                                  std::uint32_t count);

} // namespace runtime
