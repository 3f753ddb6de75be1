/*
 * Takes program coordinates to image pixels, rounded by MapPoint or left exact by MapPointExact.
 * Both switch on the image's coordinateMode, and a mode other than view or window counts as plain
 * pixels. MapPoint adds the view origin after rounding and limiting, so a result can pass the
 * limit by that origin.
 */
#include "runtime/display/drawing/coordinates.h"

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

constexpr float PixelLimit = 1.0e9f;

enum CoordinateMode : std::uint8_t {
    PixelCoordinates = 0,
    ViewCoordinates = 1,
    WindowCoordinates = 2
};

} // namespace

std::int32_t RoundToPixel(float value) {
    const float rounded = std::nearbyint(value);
    // A value with no 32-bit integer becomes the lowest one, as the processor's conversion does.
    if (std::isnan(rounded)) {
        return static_cast<std::int32_t>(-PixelLimit);
    }
    return static_cast<std::int32_t>(std::clamp(rounded, -PixelLimit, PixelLimit));
}

std::int32_t RoundHalfAway(double value) {
    const double limit = PixelLimit;
    if (std::isnan(value)) {
        return static_cast<std::int32_t>(-limit);
    }
    // The cast cuts toward zero after the half is added: 2.5 gives 3 and -2.5 gives -3, where
    // RoundToPixel gives 2 and -2.
    return static_cast<std::int32_t>(
        std::clamp(value < 0 ? value - 0.5 : value + 0.5, -limit, limit));
}

PixelPoint MapPoint(const ImageSurface& image, float x, float y) {
    switch (image.coordinateMode) {
    case ViewCoordinates:
        return {RoundToPixel(x) + image.viewOriginX, RoundToPixel(y) + image.viewOriginY};
    case WindowCoordinates:
        return {RoundToPixel(image.scaleX * x + image.offsetX) + image.viewOriginX,
                RoundToPixel(image.scaleY * y + image.offsetY) + image.viewOriginY};
    default:
        return {RoundToPixel(x), RoundToPixel(y)};
    }
}

ExactPoint MapPointExact(const ImageSurface& image, double x, double y) {
    switch (image.coordinateMode) {
    case ViewCoordinates:
        return {x + image.viewOriginX, y + image.viewOriginY};
    // With scale 2, offset 10 and view origin 5, x = 3.3 gives 21.6 here, and 17 + 5 = 22 in
    // MapPoint.
    case WindowCoordinates:
        return {image.scaleX * x + image.offsetX + image.viewOriginX,
                image.scaleY * y + image.offsetY + image.viewOriginY};
    default:
        return {x, y};
    }
}

} // namespace runtime
