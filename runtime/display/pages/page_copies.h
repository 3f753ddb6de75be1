// Copying the whole contents of one image into another of the same shape, and reading the
// source image's pixels: what line input needs to redraw the page it edits on and to invert
// its cursor cell. Program thread only.
#pragma once

#include <cstdint>

namespace runtime {

// Copies every cell or pixel of `from` into `to`. Each is a screen page number (0 or more,
// made when missing) or an image handle (negative; one naming no image raises 5). The two must
// agree in bytes per pixel, width and height, and a palette target's colour mask must cover the
// source's; else 5 is raised. The same image on both sides does nothing.
void CopyPageContents(std::int64_t from, std::int64_t to);

// The source image's pixel at (x, y), which must lie inside it: a palette image's byte masked to
// its colours, a true-colour image's 0xAARRGGBB, a text image's cell (character, then attribute
// in the high byte).
std::uint32_t ReadSourcePixel(std::int32_t x, std::int32_t y);

} // namespace runtime
