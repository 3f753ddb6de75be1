// The cursor line input shows on pixel pages, where the refresh draws no text cursor: the
// character cell at the cursor, inverted against the foreground colour. On program images
// (modes 32 and 256) and with TrueType fonts it is one pixel wide and blinks; elsewhere it is
// the whole cell and steady. The page must be the source image too. Program thread only.
#pragma once

#include <cstdint>

#include "runtime/display/pages/image_surface.h"

namespace runtime {

struct PixelCursor {
    bool drawn = false;
};

// Draws or removes the cursor as it should be at `nowMs`; text pages are left alone.
void UpdatePixelCursor(PixelCursor& cursor, ImageSurface& page, std::uint32_t nowMs);

// Removes the cursor if it is drawn.
void RemovePixelCursor(PixelCursor& cursor, ImageSurface& page);

} // namespace runtime
