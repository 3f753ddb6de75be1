// Where a refresh pass draws: the window's pixels (or the conversion buffer standing in for
// them) with the place and the scale of the page on them. Shared by the page drawers only.
#pragma once

#include <cstdint>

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

} // namespace runtime::detail
