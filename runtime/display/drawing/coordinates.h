// From the program's drawing coordinates to pixels of an image, by the image's coordinate mode:
// 0 the coordinates are pixels, 1 they are relative to the view origin, 2 they go through the
// coordinate window's scale and offset and then the view origin.
#pragma once

#include <cstdint>

#include "runtime/display/pages/image_surface.h"

namespace runtime {

struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct ExactPoint {
    double x = 0;
    double y = 0;
};

// Rounds to the nearest integer, ties to even. Values beyond a billion pixels are held at a
// billion, so that differences of two positions (plus a view origin) still fit 32 bits.
std::int32_t RoundToPixel(float value);

// The pixel of a program point (single precision, ties to even).
PixelPoint MapPoint(const ImageSurface& image, float x, float y);

// The same mapping in double precision without rounding (circles measure their radius with it).
ExactPoint MapPointExact(const ImageSurface& image, double x, double y);

// Rounds half away from zero and cuts to an integer (+0.5 or -0.5, then toward zero).
std::int32_t RoundHalfAway(double value);

} // namespace runtime
