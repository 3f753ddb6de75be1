// The font table: cell metrics and options of every font number. Numbers 8, 9, 14, 15, 16 and
// 17 are the built-in bitmap fonts; 32 to 1023 are TrueType fonts loaded on demand.
#pragma once

#include <cstdint>

namespace runtime {

inline constexpr int FontCount = 1024;
inline constexpr int FirstTrueTypeFont = 32;

// Bit values of FontFlags, named by the font-loading options.
inline constexpr std::uint32_t FontBold = 1;
inline constexpr std::uint32_t FontItalic = 2;
inline constexpr std::uint32_t FontUnderline = 4;
inline constexpr std::uint32_t FontDontBlend = 8; // glyphs drawn without smoothing
inline constexpr std::uint32_t FontMonospace = 16;
inline constexpr std::uint32_t FontUnicode = 32; // character codes above 255

extern std::int32_t FontHeights[FontCount]; // cell height in pixels
extern std::int32_t FontWidths[FontCount];  // cell width in pixels; 0 for proportional
extern std::uint32_t FontFlags[FontCount];
extern void* FontHandles[FontCount]; // the opened TrueType font, fonts 32 and up

// Clears the table and enters the built-in fonts.
void ResetFontTable();

// True for the numbers of the built-in fonts.
bool IsBuiltInFont(int font);

} // namespace runtime
