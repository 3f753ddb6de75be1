// Where a refresh pass draws: the window's pixels (or the conversion buffer standing in for
// them) with the place and the scale of the page on them. Shared by the page drawers only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace runtime::detail {

struct FrameCanvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitchPixels = 0;
    int offsetX = 0; // window pixel of the page's top-left pixel
    int offsetY = 0;
    int scale = 1; // 2: every page pixel becomes a 2 x 2 block
};

// Writes `count` page pixels of page row `row`, starting at page column `column`, as
// scale x scale blocks; whatever falls outside the canvas is dropped.
void PutPageRow(const FrameCanvas& canvas, int column, int row, const std::uint32_t* colours,
                int count);

// Fills the whole canvas (not only the page's area) with black.
void ClearCanvas(const FrameCanvas& canvas);

// The parts of the canvas a pass drew, as a few rectangles: neighbours that line up are joined
// (a changed run of cells, a changed column of cells), and past its room the two rectangles
// whose joining adds the least area are joined.
struct ChangedArea {
    static constexpr std::size_t Room = 16;
    std::array<platform::FrameRect, Room> parts{};
    std::size_t count = 0;
    bool whole = false; // the whole canvas changed
};

// Notes `width` x `height` page pixels from page column `column` and row `row` as drawn, placed
// and clipped as PutPageRow places them.
void NoteDrawn(const FrameCanvas& canvas, ChangedArea& changed, int column, int row, int width,
               int height);

// The drawn parts, in the canvas's pixels; empty when nothing was drawn.
std::span<const platform::FrameRect> DrawnParts(const ChangedArea& changed);

} // namespace runtime::detail
