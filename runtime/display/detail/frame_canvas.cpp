/*
 * Writes page pixels onto a 32-bit canvas as square blocks, and blacks the canvas out.
 */
#include "runtime/display/detail/frame_canvas.h"

#include <algorithm>
#include <cstddef>

namespace runtime::detail {

void PutPageRow(const FrameCanvas& canvas, int column, int row, const std::uint32_t* colours,
                int count) {
    const int scale = canvas.scale;
    const int x = canvas.offsetX + column * scale;
    const int y = canvas.offsetY + row * scale;
    // A row that starts above or left of the canvas is dropped whole, not cut.
    if (y < 0 || x < 0 || x >= canvas.width) {
        return;
    }
    // Only whole blocks are written: with 5 canvas pixels left at scale 2, 5 / 2 gives 2 page
    // pixels, and the last canvas column keeps what it had.
    const int written = std::min(count, (canvas.width - x) / scale);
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
        std::fill_n(canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.pitchPixels,
                    canvas.width, 0u);
    }
}

} // namespace runtime::detail
