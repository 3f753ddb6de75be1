// Writing pixels of an image: one pixel, clipped or not, and filled rectangles. Palette images
// store a colour masked to their bits per pixel; true-colour images blend a colour by its alpha
// unless blending is off for the image (the blending tables must have been built).
#pragma once

#include <cstdint>

#include "runtime/display/pages/image_surface.h"

namespace runtime {

// The destination image of a drawing statement: nullptr when there is none, and nullptr with
// error 5 raised when it is a text image, which has no pixels to draw on.
ImageSurface* DrawingDestination();

// Writes pixel (x, y). No clipping: the caller keeps the pixel inside the image.
void PlotPixel(ImageSurface& image, std::int32_t x, std::int32_t y, std::uint32_t colour);

// Writes pixel (x, y) when it lies in the graphics view; otherwise (wherever it is) does nothing.
void PlotPixelClipped(ImageSurface& image, std::int64_t x, std::int64_t y, std::uint32_t colour);

// Fills pixels x1..x2, y1..y2 (inclusive, in order, inside the image) as PlotPixel would.
void FillRect(ImageSurface& image, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2, std::uint32_t colour);

// Fills the box between two corners in program coordinates, clipped to the graphics view.
void FillBox(ImageSurface& image, float x1, float y1, float x2, float y2, std::uint32_t colour);

// The stored value of pixel (x, y) inside the image: a palette index or 0xAARRGGBB.
std::uint32_t ReadPixel(const ImageSurface& image, std::int32_t x, std::int32_t y);

} // namespace runtime
