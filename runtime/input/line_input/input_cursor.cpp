#include "runtime/input/line_input/input_cursor.h"

#include <algorithm>

#include "runtime/display/drawing/pixels.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/pages/page_copies.h"

namespace runtime {

namespace {

// While this bit of the millisecond count is 0 a blinking cursor shows.
constexpr std::uint32_t BlinkPhaseBit = 512;

bool Blinks(const ImageSurface& page) {
    return page.mode == ModeTrueColour || page.mode == Mode8BitImage ||
           page.font >= FirstTrueTypeFont;
}

// Inverting twice gives the cell back, so drawing and removing are the same step.
void InvertCursorCell(ImageSurface& page) {
    const std::int32_t fontWidth = FontWidths[page.font];
    const std::int32_t cellWidth = Blinks(page) ? 1 : std::max(fontWidth, 1);
    const std::int32_t cellHeight = FontHeights[page.font];
    // Proportional fonts keep the cursor column in pixels.
    const std::int32_t left =
        fontWidth > 0 ? (page.cursorColumn - 1) * fontWidth : page.cursorColumn - 1;
    const std::int32_t top = (page.cursorRow - 1) * cellHeight;
    const std::int32_t right = std::min<std::int32_t>(left + cellWidth, page.width);
    const std::int32_t bottom = std::min<std::int32_t>(top + cellHeight, page.height);
    const std::uint8_t noBlend = page.noBlend;
    page.noBlend = 1;
    for (std::int32_t y = std::max(top, 0); y < bottom; ++y) {
        for (std::int32_t x = std::max(left, 0); x < right; ++x) {
            PlotPixel(page, x, y, ReadSourcePixel(x, y) ^ page.foreground);
        }
    }
    page.noBlend = noBlend;
}

} // namespace

void UpdatePixelCursor(PixelCursor& cursor, ImageSurface& page, std::uint32_t nowMs) {
    if (page.isText != 0) {
        return;
    }
    const bool shown = !Blinks(page) || (nowMs & BlinkPhaseBit) == 0;
    if (shown != cursor.drawn) {
        InvertCursorCell(page);
        cursor.drawn = shown;
    }
}

void RemovePixelCursor(PixelCursor& cursor, ImageSurface& page) {
    if (cursor.drawn) {
        InvertCursorCell(page);
        cursor.drawn = false;
    }
}

} // namespace runtime
