// Loading TrueType fonts into the font slots 32 to 1023: the cell height follows the size asked
// for, and a monospace font gets the width of its space as its cell width. Fonts stay loaded
// for the program's life. Program thread (and the event loop, for the input method's font).
#pragma once

#include <cstdint>
#include <string_view>

namespace runtime {

// Opens a font file as a new font number. A size below 1 is a point size in thousandths; a size
// of 1 or more is the cell height in pixels. `flags` are the FontFlags bits. Returns the font
// number, or 0 when no slot is free or the font cannot be opened (or is not fixed-width when
// "MONOSPACE" is asked for).
std::int32_t LoadFont(std::string_view path, double size, std::uint32_t flags);

// Closes every loaded font and frees its slot (tests start clean with it).
void ResetLoadedFonts();

} // namespace runtime
