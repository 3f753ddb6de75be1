/*
 * Clears the destination image, wholly or in part, and resets its text cursor and drawing state.
 * ClearScreen checks its arguments before changing anything, settles the fill colour and hands
 * over to ClearText for character cells or ClearPixels for pixels. Clears that may touch the last
 * row mark the key line dirty and refresh it, so it reappears if shown; clearing just the text
 * view leaves the line alone.
 */
#include "runtime/display/text/screen_clear.h"

#include <algorithm>

#include "runtime/core/errors.h"
#include "runtime/display/drawing/pixels.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/text/detail/glyph_drawing.h"
#include "runtime/display/text/key_line.h"

namespace runtime {

namespace {

constexpr std::int32_t WholeImage = 0;
constexpr std::int32_t GraphicsView = 1;
constexpr std::int32_t TextView = 2;
// Lies outside the accepted range 0 to 2, so a call without a method stays distinct from an
// explicit 0.
constexpr std::int32_t NoMethod = -1;
void FillCells(ImageSurface& image, std::int32_t firstRow, std::int32_t lastRow,
               std::uint8_t attribute) {
    // Clamping keeps the fill inside the cell buffer, and a range that ends up empty writes
    // nothing. Rows count from 1 and cells take two bytes: rows 2 to 3 of an 80-column image start
    // at byte 160 and span 160 cells.
    firstRow = std::max(firstRow, 1);
    lastRow = std::min<std::int32_t>(lastRow, image.height);
    if (firstRow <= lastRow) {
        FillTextCells(image.pixels + static_cast<std::size_t>(firstRow - 1) * image.width * 2,
                      static_cast<std::size_t>(lastRow - firstRow + 1) * image.width, attribute);
    }
}

void ClearText(ImageSurface& image, std::int32_t method, std::uint32_t fill) {
    // The blink bit and the foreground stay; only the background takes the fill colour.
    const std::uint8_t attribute = CellAttribute(image.foreground & 31, fill);
    switch (method) {
    case GraphicsView:
        // A text image has no graphics view, so nothing is filled and the key line is not redrawn.
        return;
    case TextView:
        FillCells(image, image.viewTop, image.viewBottom, attribute);
        return;
    case WholeImage:
        FillCells(image, 1, image.height, attribute);
        break;
    default:
        FillCells(image, image.viewTop, image.viewBottom, attribute);
        // Without a method the last row is cleared as well as the text view, since the key line
        // may stand there outside the view.
        FillCells(image, image.height, image.height, attribute);
        break;
    }
    KeyLineDirty = 1;
    RefreshKeyLine();
}

// Fills without blending: a clear stores the colour as it is.
void FillUnblended(ImageSurface& image, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, std::uint32_t fill) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min<std::int32_t>(x2, image.width - 1);
    y2 = std::min<std::int32_t>(y2, image.height - 1);
    if (x1 > x2 || y1 > y2) {
        return;
    }
    // FillRect reads the blend setting from the image, so it is switched for this one call and
    // then given back.
    const std::uint8_t noBlend = image.noBlend;
    image.noBlend = 1;
    FillRect(image, x1, y1, x2, y2, fill);
    image.noBlend = noBlend;
}

void ClearPixels(ImageSurface& image, std::int32_t method, std::uint32_t fill) {
    if (method == TextView) {
        const std::int32_t cellHeight = FontHeights[image.font];
        // View rows count from 1 and include both ends. With a 16-pixel font, rows 2 to 4 cover y
        // = 16 to 63.
        FillUnblended(image, 0, (image.viewTop - 1) * cellHeight, image.width - 1,
                      image.viewBottom * cellHeight - 1, fill);
        return;
    }
    if (method == WholeImage || image.coordinateMode == 0) {
        FillUnblended(image, 0, 0, image.width - 1, image.height - 1, fill);
    } else {
        FillUnblended(image, image.clipLeft, image.clipTop, image.clipRight, image.clipBottom,
                      fill);
    }
    // The last point goes to the middle of the graphics view.
    float x = static_cast<float>(image.clipRight - image.clipLeft + 1) / 2;
    float y = static_cast<float>(image.clipBottom - image.clipTop + 1) / 2;
    // The middle is in pixels of the view, so a scaled coordinate system needs it converted back:
    // pixel 160 with offset 100 and scale 2 becomes 30. A zero scale skips the division.
    if (image.coordinateMode == 2 && image.scaleX != 0 && image.scaleY != 0) {
        x = (x - image.offsetX) / image.scaleX;
        y = (y - image.offsetY) / image.scaleY;
    }
    image.lastX = x;
    image.lastY = y;
    KeyLineDirty = 1;
    RefreshKeyLine();
}

} // namespace

void ClearScreen(std::int32_t method, std::uint32_t colour, std::uint32_t passed) {
    if (ErrorPending()) {
        return;
    }
    ImageSurface* image = DestinationImage.Get();
    if (image == nullptr || image->pixels == nullptr) {
        return;
    }
    const bool colourGiven = (passed & ClearColourGiven) != 0;
    const bool methodGiven = (passed & ClearMethodGiven) != 0;
    // Only images with a palette mask limit the colour; 4-byte pixels accept any value. Raising
    // the error here leaves cursor and drawing state as they were.
    if ((colourGiven && image->bytesPerPixel != 4 && colour > image->colourMask) ||
        (methodGiven && (method < WholeImage || method > TextView))) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    const std::uint32_t fill = colourGiven ? colour : image->background;
    // Set before the clear runs: RefreshKeyLine saves and restores page 0's cursor, so the new
    // position survives the redraw.
    image->cursorRow = image->viewTop;
    image->cursorColumn = 1;
    image->drawAngle = 0;
    image->drawScale = 1.0;
    if (!methodGiven) {
        method = NoMethod;
    }
    if (image->isText != 0) {
        ClearText(*image, method, fill);
    } else {
        ClearPixels(*image, method, fill);
    }
}

} // namespace runtime
