/*
 * Draws scaled page rows into a frame and keeps a short list of the rectangles that changed.
 * PutPageRow writes pixels only; NoteDrawn records the area separately, in the same page
 * coordinates, and DrawnParts hands the list out. The list has a fixed size, so once it is full,
 * rectangles are merged and may cover pixels that did not change.
 */
#include "runtime/display/refresh/detail/frame_canvas.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace runtime::detail {

void PutPageRow(const FrameCanvas& canvas, int column, int row, const std::uint32_t* colours,
                int count) {
    const int scale = canvas.scale;
    const int x = canvas.offsetX + column * scale;
    const int y = canvas.offsetY + row * scale;
    if (y < 0 || x < 0 || x >= canvas.width) {
        return;
    }
    // Only whole scaled pixels are written: at scale 3 with 40 frame pixels left, 13 colours fit
    // and the last frame pixel is not touched.
    const int written = std::min(count, (canvas.width - x) / scale);
    // Each colour row is repeated `scale` times, and the copies that fall below the canvas are cut
    // off.
    for (int copy = 0; copy < scale && y + copy < canvas.height; ++copy) {
        std::uint32_t* target =
            canvas.pixels + static_cast<std::ptrdiff_t>(y + copy) * canvas.pitchPixels + x;
        if (scale == 1) {
            std::copy_n(colours, written, target);
        } else {
            for (int i = 0; i < written; ++i) {
                std::fill_n(target + i * scale, scale, colours[i]);
            }
        }
    }
}

void ClearCanvas(const FrameCanvas& canvas) {
    for (int y = 0; y < canvas.height; ++y) {
        // Rows lie pitchPixels apart, but only `width` pixels of each are cleared.
        std::fill_n(canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.pitchPixels,
                    canvas.width, 0u);
    }
}

namespace {

// Joins `part` to a drawn rectangle it continues downward or rightward; false when none.
bool JoinNeighbour(ChangedArea& changed, const platform::FrameRect& part) {
    // Rectangles grow only down or right, so parts noted from top to bottom or left to right join
    // best: 16-high strips at y 0 and y 16 with equal x and width become one 32 high.
    for (std::size_t i = 0; i < changed.count; ++i) {
        platform::FrameRect& drawn = changed.parts[i];
        if (drawn.x == part.x && drawn.width == part.width && drawn.y + drawn.height == part.y) {
            drawn.height += part.height;
            return true;
        }
        if (drawn.y == part.y && drawn.height == part.height && drawn.x + drawn.width == part.x) {
            drawn.width += part.width;
            return true;
        }
    }
    return false;
}

// The smallest rectangle holding both, including any gap between them.
platform::FrameRect Around(const platform::FrameRect& a, const platform::FrameRect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

long Area(const platform::FrameRect& rect) {
    return static_cast<long>(rect.width) * rect.height;
}

// Past its room, the two rectangles (the new part among them) whose joining adds the least area
// become one: scattered changes around the edges (a moving border) then stay a few thin strips
// instead of one rectangle around the frame.
void JoinClosestPair(ChangedArea& changed, const platform::FrameRect& part) {
    // One slot more than the list holds, so the new part competes on equal terms; this relies on
    // the list being full.
    std::array<platform::FrameRect, ChangedArea::Room + 1> rects;
    std::copy(changed.parts.begin(), changed.parts.end(), rects.begin());
    rects.back() = part;
    std::size_t first = 0;
    std::size_t second = 1;
    long leastAdded = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            // Overlap makes this negative: two identical 10 by 10 rectangles give 100 - 100 - 100
            // = -100, so they are joined before any pair lying apart.
            const long added = Area(Around(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
            if (added < leastAdded) {
                first = i;
                second = j;
                leastAdded = added;
            }
        }
    }
    rects[first] = Around(rects[first], rects[second]);
    // The last rectangle moves into the freed slot. `first` is always below `second`, so the
    // joined rectangle is never in the last slot, which the copy below drops.
    rects[second] = rects.back();
    std::copy_n(rects.begin(), ChangedArea::Room, changed.parts.begin());
}

} // namespace

// Converts page units to frame pixels and clips them to the canvas: with offset 10 and scale 2,
// column 3 and width 4 cover x 16 up to 24. Nothing is noted when the clipped area is empty or
// `whole` is already set.
void NoteDrawn(const FrameCanvas& canvas, ChangedArea& changed, int column, int row, int width,
               int height) {
    const int scale = canvas.scale;
    const int left = std::max(canvas.offsetX + column * scale, 0);
    const int top = std::max(canvas.offsetY + row * scale, 0);
    const int right = std::min(canvas.offsetX + (column + width) * scale, canvas.width);
    const int bottom = std::min(canvas.offsetY + (row + height) * scale, canvas.height);
    if (changed.whole || left >= right || top >= bottom) {
        return;
    }
    const platform::FrameRect part{left, top, right - left, bottom - top};
    if (JoinNeighbour(changed, part)) {
        return;
    }
    if (changed.count < ChangedArea::Room) {
        changed.parts[changed.count++] = part;
        return;
    }
    JoinClosestPair(changed, part);
}

// The span points into `changed`, so it must not outlive it, and later notes alter what it shows.
// It does not reflect `whole`, which has to be checked separately.
std::span<const platform::FrameRect> DrawnParts(const ChangedArea& changed) {
    return {changed.parts.data(), changed.count};
}

} // namespace runtime::detail
