/*
 * Fits a frame into a window of another size and maps window positions back to frame pixels.
 * PlaceFrame works out the rectangle; ScaleFrame fills it and WindowToFrame inverts it, so picture
 * and pointer agree. WholeFactor and EnlargeFramePart serve redrawing just a part, on a placement
 * the caller passes in. Nothing is kept between calls.
 */
#include "platform/sdl/frame_scaling.h"

#include <algorithm>
#include <cstddef>

namespace platform::sdl {

FramePlacement PlaceFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        return {};
    }
    // A 640x480 frame in a 1920x1080 window gets min(3, 2) = 2: 1280x960, placed at 320, 60.
    const int wholeFactor = std::min(windowWidth / frameWidth, windowHeight / frameHeight);
    int width = frameWidth * wholeFactor;
    int height = frameHeight * wholeFactor;
    // In a 500x480 window the factor is 0: 500 * 480 <= 480 * 640, so the width binds and the
    // height becomes 480 * 500 / 640 = 375.
    if (wholeFactor == 0) {
        // Shrunk to the side that is shortest in proportion; 64-bit, as sides multiply.
        const bool widthBinds = static_cast<std::int64_t>(windowWidth) * frameHeight <=
                                static_cast<std::int64_t>(windowHeight) * frameWidth;
        width = widthBinds ? windowWidth
                           : static_cast<int>(static_cast<std::int64_t>(frameWidth) * windowHeight /
                                              frameHeight);
        height = widthBinds ? static_cast<int>(static_cast<std::int64_t>(frameHeight) *
                                               windowWidth / frameWidth)
                            : windowHeight;
        // A very flat or narrow frame can round down to 0 here, and the callers divide by these
        // sides.
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

void ScaleFrame(const std::uint32_t* frame, int frameWidth, int frameHeight, std::uint32_t* window,
                int windowWidth, int windowHeight, int pitchPixels) {
    const FramePlacement placed = PlaceFrame(frameWidth, frameHeight, windowWidth, windowHeight);
    for (int y = 0; y < windowHeight; ++y) {
        std::uint32_t* row = window + static_cast<std::ptrdiff_t>(y) * pitchPixels;
        const int placedY = y - placed.y;
        if (placedY < 0 || placedY >= placed.height) {
            std::fill_n(row, windowWidth, 0u);
            continue;
        }
        // The division comes before the last multiplication, so the offset is a whole number of
        // rows.
        const std::uint32_t* source =
            frame + static_cast<std::ptrdiff_t>(placedY) * frameHeight / placed.height * frameWidth;
        std::fill_n(row, placed.x, 0u);
        for (int x = 0; x < placed.width; ++x) {
            row[placed.x + x] = source[static_cast<std::ptrdiff_t>(x) * frameWidth / placed.width];
        }
        std::fill(row + placed.x + placed.width, row + windowWidth, 0u);
    }
}

int WholeFactor(const FramePlacement& placed, int frameWidth) {
    return frameWidth > 0 ? placed.width / frameWidth : 0;
}

// Nothing is clipped: the part must lie within the frame, and the placement must fit this window
// at this factor.
FramePlacement EnlargeFramePart(const std::uint32_t* frame, int framePitchPixels,
                                const FramePart& part, const FramePlacement& placed, int factor,
                                std::uint32_t* window, int pitchPixels) {
    const FramePlacement covered{placed.x + part.x * factor, placed.y + part.y * factor,
                                 part.width * factor, part.height * factor};
    for (int y = 0; y < covered.height; ++y) {
        // With factor 2, window rows 0 and 1 both read the part's first row.
        const std::uint32_t* source =
            frame + static_cast<std::ptrdiff_t>(part.y + y / factor) * framePitchPixels + part.x;
        std::uint32_t* row =
            window + static_cast<std::ptrdiff_t>(covered.y + y) * pitchPixels + covered.x;
        for (int x = 0; x < part.width; ++x) {
            std::fill_n(row + static_cast<std::ptrdiff_t>(x) * factor, factor, source[x]);
        }
    }
    return covered;
}

FramePoint WindowToFrame(int x, int y, int frameWidth, int frameHeight, int windowWidth,
                         int windowHeight) {
    const FramePlacement placed = PlaceFrame(frameWidth, frameHeight, windowWidth, windowHeight);
    // An empty placement has no size to divide by, so the position passes through unchanged.
    if (placed.width == 0 || placed.height == 0) {
        return {x, y};
    }
    // With 640 pixels shown as 1280 from 320, position 330 gives 5, while 100 gives -110 and is
    // clamped to 0.
    const auto toFrame = [](int position, int start, int placedSize, int frameSize) {
        const std::int64_t inFrame =
            static_cast<std::int64_t>(position - start) * frameSize / placedSize;
        return static_cast<int>(std::clamp<std::int64_t>(inFrame, 0, frameSize - 1));
    };
    return {toFrame(x, placed.x, placed.width, frameWidth),
            toFrame(y, placed.y, placed.height, frameHeight)};
}

} // namespace platform::sdl
