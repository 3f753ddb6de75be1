// The default palettes of the image kinds: the 256-colour default of the 8-bit modes, the 64
// colours of the 6-bit colour numbers and the palettes each screen mode starts with. Colours are
// 0xAARRGGBB words; the tables are fixed data built at compile time.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/display/pages/image_surface.h"

namespace runtime {

inline constexpr int PaletteEntries = 256;

// The 256-colour default: the 16 standard colours, a grey ramp, the colour wheel in three
// brightness and three saturation steps, then black. Alpha 0xFF throughout.
extern const std::array<std::uint32_t, PaletteEntries> DefaultPalette256;

// The colours of the 6-bit colour numbers: bits 0 to 2 add 0xAA blue, green and red, bits 3 to
// 5 add 0x55 of the same. Alpha 0xFF.
extern const std::array<std::uint32_t, 64> EgaColours64;

// Writes the default palette of the record's mode into its palette (entries the mode does not
// name become 0). Does nothing for an image without a palette.
void LoadDefaultPalette(ImageSurface& record);

} // namespace runtime
