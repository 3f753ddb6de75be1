/*
 * Places the text cursor of the destination image and sets its visibility and shape.
 * SetCursorPosition stores nothing in the cursor fields until its checks have passed, but a row
 * below the view can first rebuild the untouched start-up screen through GrowStartUpScreen. The
 * position belongs to one image, while visibility and shape reach all pages of a screen through
 * OnEveryPage.
 */
#include "runtime/display/text/text_cursor.h"

#include <algorithm>
#include <array>

#include "runtime/core/errors.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/text/screen_mode.h"
#include "runtime/display/text/text_width.h"
#include "runtime/values/conventional_memory.h"

namespace runtime {

namespace {

constexpr std::int32_t GrownColumns = 80;
constexpr std::int32_t GrownRows = 50;
constexpr std::size_t KeptScreenBytes = 80 * 25 * 2;
constexpr std::int32_t LastShapeLine = 31;

// The start-up screen becomes 80 x 50, keeping its 25 rows of cells and its colours.
void GrowStartUpScreen() {
    std::array<std::uint8_t, KeptScreenBytes> cells{};
    std::uint8_t* window = ConventionalMemory + TextPagesOffset;
    // Both grids are 80 columns wide, so the same 4000 bytes hold the first 25 rows before and
    // after the change.
    std::copy_n(window, KeptScreenBytes, cells.begin());
    const ImageSurface& before = *DestinationImage.Get();
    // Copied out now, because setting the width can replace the record that `before` refers to.
    const std::uint32_t foreground = before.foreground;
    const std::uint32_t background = before.background;
    SetTextWidth(0, GrownColumns, GrownRows, TextColumnsGiven | TextRowsGiven);
    std::copy(cells.begin(), cells.end(), window);
    ImageSurface& after = *DestinationImage.Get();
    after.foreground = foreground;
    after.background = background;
}

bool OutsideColumns(std::int32_t column, int columns) {
    return column < 1 || column > columns;
}

// An image that is not a screen page is changed alone. For a screen page the change goes to each
// page that exists.
template <typename Change> void OnEveryPage(ImageSurface& image, Change change) {
    if ((image.flags & IsScreenPage) == 0) {
        change(image);
        return;
    }
    for (const std::int32_t page : PageTable) {
        if (page != 0) {
            change(ImageRecord(page));
        }
    }
}

} // namespace

void SetCursorPosition(std::int32_t row, std::int32_t column, std::int32_t cursor,
                       std::int32_t start, std::int32_t stop, std::uint32_t passed) {
    if (ErrorPending()) {
        return;
    }
    ImageSurface* image = DestinationImage.Get();
    if (image == nullptr) {
        return;
    }
    const bool rowGiven = (passed & CursorRowGiven) != 0;
    const bool columnGiven = (passed & CursorColumnGiven) != 0;
    const bool cursorGiven = (passed & CursorVisibilityGiven) != 0;
    const bool shapeGiven = (passed & CursorShapeGiven) != 0;
    if (rowGiven) {
        if (row < image->viewTop) {
            RaiseError(IllegalFunctionCall);
            return;
        }
        // The last row is allowed although it lies outside the view: with 25 rows and a view of 1
        // to 24, row 25 passes and row 26 does not.
        if (row != TextGridRows(*image) && row > image->viewBottom) {
            if (ScreenUntouched == 0) {
                RaiseError(IllegalFunctionCall);
                return;
            }
            // Cleared before the tests below, so the screen gets one chance to grow even if this
            // request is refused.
            ScreenUntouched = 0;
            if (row > GrownRows ||
                (columnGiven && OutsideColumns(column, TextGridColumns(*image)))) {
                RaiseError(IllegalFunctionCall);
                return;
            }
            GrowStartUpScreen();
            // Fetched again, since the old pointer may name a page that growing the screen has
            // freed.
            image = DestinationImage.Get();
            if (ErrorPending()) {
                return;
            }
        }
    }
    if ((columnGiven && OutsideColumns(column, TextGridColumns(*image))) ||
        (cursorGiven && cursor != 0 && cursor != 1) ||
        (shapeGiven && (start < 0 || start > LastShapeLine || stop < 0 || stop > LastShapeLine))) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    if (rowGiven) {
        image->cursorRow = static_cast<std::int16_t>(row);
        // A wrap still held from earlier printing is dropped; otherwise the next text would start
        // with a new line and leave the row just set.
        image->wrapPending = 0;
    }
    if (columnGiven) {
        image->cursorColumn = static_cast<std::int16_t>(column);
        image->wrapPending = 0;
    }
    if (cursorGiven) {
        OnEveryPage(*image, [cursor](ImageSurface& page) {
            page.cursorVisible = static_cast<std::uint8_t>(cursor != 0 ? 1 : 0);
        });
    }
    if (shapeGiven) {
        OnEveryPage(*image, [start, stop](ImageSurface& page) {
            page.cursorStart = static_cast<std::uint8_t>(start);
            page.cursorStop = static_cast<std::uint8_t>(stop);
        });
    }
}

} // namespace runtime
