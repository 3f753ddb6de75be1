/*
 * Prints text at the cursor of the destination image, as cells on a text image and as glyphs on a
 * pixel image. PrintBytes splits the bytes into codes, offers the low ones to ActOnControl and
 * passes the rest to PrintCharacter, while NewLine moves down and scrolls at the bottom of the
 * view. The cursor column counts cells from 1, but with a proportional font it counts pixels from
 * 1. A row filled by the last character of a text without a newline is not left at once:
 * wrapPending holds the wrap until the next print.
 */
#include "runtime/display/text/text_output.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/display/drawing/pixels.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/text/detail/glyph_drawing.h"
#include "runtime/display/text/key_line.h"
#include "runtime/display/text/screen_clear.h"

namespace runtime {

namespace {

constexpr std::uint32_t Space = 32;
constexpr int TabStopColumns = 8;
constexpr int ProportionalTabPixels = 64;

bool IsProportional(const ImageSurface& image) {
    return image.isText == 0 && FontWidths[image.font] == 0;
}

// Written at start-up (or by a test) before the program thread prints.
std::atomic<BellToneHook> SoundBellTone{nullptr};

// The tone is queued, not waited for: the program goes on after the bell's own pause.
void RingBell() {
    // Read once into a local, so that the null test and the call see the same hook.
    if (const BellToneHook hook = SoundBellTone; hook != nullptr) {
        hook();
    }
    platform::SleepMs(BellDelayMs);
}

// Prints one character that is not a control character; returns whether it wrapped.
bool PrintCharacter(std::uint32_t code, bool lastCharacter, std::int32_t newline) {
    ImageSurface& image = *DestinationImage.Get();
    const bool proportional = IsProportional(image);
    std::int32_t glyphWidth = 0;
    if (proportional) {
        glyphWidth = GlyphWidth(code);
        // With a proportional font the glyph's own width decides. On a 640-pixel row, column 632
        // plus a width of 9 gives 641, so the glyph starts the next row.
        if (image.cursorColumn + glyphWidth > image.width) {
            NewLine();
        }
    }
    DrawGlyph(code);
    image.cursorColumn =
        static_cast<std::int16_t>(image.cursorColumn + (proportional ? glyphWidth : 1));
    bool pastEdge = false;
    std::int32_t lastColumn = image.width;
    if (image.isText != 0) {
        pastEdge = image.cursorColumn > image.width;
    } else {
        const std::int32_t cellWidth = proportional ? 1 : FontWidths[image.font];
        // True when one more cell would not fit. For width 640 and cell width 8, column 80 gives
        // 632 < 632, which is false, and column 81 gives 632 < 640, which is true.
        pastEdge = image.width - cellWidth < cellWidth * (image.cursorColumn - 1);
        lastColumn = image.width / cellWidth;
    }
    if (!pastEdge) {
        return false;
    }
    // With more to print or a newline due, the wrap happens now. Returning true tells PrintBytes
    // that the line has already ended, so it does not add a second newline.
    if (newline != 0 || !lastCharacter) {
        NewLine();
        return true;
    }
    // The cursor is put back on the last column, since the column just past it is outside the
    // grid.
    image.cursorColumn = static_cast<std::int16_t>(lastColumn);
    image.wrapPending = 1;
    return false;
}

// Fills pixels x1..x2 of the cursor's text row with the background.
void FillRowPixels(ImageSurface& image, std::int32_t x1, std::int32_t x2) {
    const std::int32_t cellHeight = FontHeights[image.font];
    const std::int32_t top = (image.cursorRow - 1) * cellHeight;
    // The last text row may be cut short by the bottom of the image, so the fill stops at the last
    // pixel line.
    const std::int32_t bottom = std::min<std::int32_t>(top + cellHeight, image.height) - 1;
    x2 = std::min<std::int32_t>(x2, image.width - 1);
    if (top >= 0 && top <= bottom && x1 <= x2) {
        FillRect(image, x1, top, x2, bottom, image.background);
    }
}

bool PrintTab(bool lastCharacter, std::int32_t newline) {
    ImageSurface& image = *DestinationImage.Get();
    if (!IsProportional(image)) {
        bool wrapped = false;
        // Prints spaces up to and including a column divisible by 8: from column 3 it fills 3 to 8
        // and leaves the cursor at 9.
        for (;;) {
            const std::int32_t printedAt = image.cursorColumn;
            wrapped = PrintCharacter(Space, lastCharacter, newline);
            // A column held at the right edge would never reach a tab stop.
            if (printedAt % TabStopColumns == 0 || image.wrapPending != 0) {
                return wrapped;
            }
        }
    }
    const std::int32_t x = image.cursorColumn - 1;
    // Tab stops are 64 pixels apart. From x = 70 the stop is (1 + 1) * 64 = 128, so pixels 70 to
    // 127 are filled and the cursor column becomes 129.
    const std::int32_t stop = (x / ProportionalTabPixels + 1) * ProportionalTabPixels;
    if (stop < image.width) {
        FillRowPixels(image, x, stop - 1);
        image.cursorColumn = static_cast<std::int16_t>(stop + 1);
        return false;
    }
    FillRowPixels(image, x, image.width - 1);
    NewLine();
    return false;
}

// Past the last column the cursor goes to column 1 of the next row. On the view's bottom row, or
// below it, it stays in the last column, so this move does not scroll.
void MoveCursorRight(ImageSurface& image) {
    const int lastColumn = TextGridColumns(image);
    if (image.cursorRow < image.viewBottom || image.cursorColumn < lastColumn) {
        ++image.cursorColumn;
        if (image.cursorColumn > lastColumn) {
            image.cursorColumn = 1;
            ++image.cursorRow;
        }
    }
}

// From column 1 the cursor goes to the end of the row above, except on the view's top row or on a
// row below the view, from which it must not slip into the view.
void MoveCursorLeft(ImageSurface& image) {
    const bool atViewStart = image.cursorColumn == 1 && image.cursorRow == image.viewTop;
    const bool belowViewStart = image.cursorColumn == 1 && image.cursorRow > image.viewBottom;
    if (atViewStart || belowViewStart) {
        return;
    }
    --image.cursorColumn;
    if (image.cursorColumn < 1) {
        image.cursorColumn = static_cast<std::int16_t>(TextGridColumns(image));
        --image.cursorRow;
    }
}

// Acts on a control character; returns false for a code that is printed instead.
bool ActOnControl(std::uint32_t code, bool lastCharacter, std::int32_t newline, bool& wrapped) {
    ImageSurface& image = *DestinationImage.Get();
    switch (code) {
    case CursorRightCharacter:
        MoveCursorRight(image);
        return true;
    case CursorLeftCharacter:
        MoveCursorLeft(image);
        return true;
    case CursorUpCharacter:
        // Up and down act only on a cursor inside the view and stop at its edges; a cursor on the
        // last row, below the view, stays there.
        if (image.viewTop < image.cursorRow && image.cursorRow <= image.viewBottom) {
            --image.cursorRow;
        }
        return true;
    case CursorDownCharacter:
        if (image.viewTop <= image.cursorRow && image.cursorRow < image.viewBottom) {
            ++image.cursorRow;
        }
        return true;
    case FormFeedCharacter:
        ClearScreen(0, 0, 0);
        return true;
    case HomeCharacter:
        image.cursorColumn = 1;
        image.cursorRow = image.viewTop;
        return true;
    case TabCharacter:
        wrapped = PrintTab(lastCharacter, newline);
        return true;
    case BellCharacter:
        RingBell();
        return true;
    case LineFeedCharacter:
    case CarriageReturnCharacter:
        NewLine();
        return true;
    default:
        return false;
    }
}

void FillTextRow(ImageSurface& image, std::int32_t row) {
    const std::uint8_t attribute = CellAttribute(image.foreground, image.background);
    // Rows count from 1 and a cell takes two bytes, so row 3 of an 80-column image starts at byte
    // 320.
    FillTextCells(image.pixels + static_cast<std::size_t>(row - 1) * image.width * 2, image.width,
                  attribute);
}

void ScrollTextView(ImageSurface& image) {
    const std::size_t rowBytes = std::size_t{image.width} * 2;
    std::uint8_t* top = image.pixels + static_cast<std::size_t>(image.viewTop - 1) * rowBytes;
    // The ranges overlap, hence memmove. A view of rows 1 to 24 moves 23 rows up, and row 24 is
    // then blanked in the current colours.
    std::memmove(top, top + rowBytes,
                 static_cast<std::size_t>(image.viewBottom - image.viewTop) * rowBytes);
    FillTextRow(image, image.viewBottom);
}

void ScrollPixelView(ImageSurface& image) {
    const std::size_t cellHeight = static_cast<std::size_t>(FontHeights[image.font]);
    const std::size_t rowBytes = std::size_t{image.width} * image.bytesPerPixel;
    const std::size_t bandBytes = cellHeight * rowBytes;
    // The end of the view in bytes, held to the end of the image; the fill of the new row stops
    // here.
    const std::size_t viewEnd = std::min(static_cast<std::size_t>(image.viewBottom) * bandBytes,
                                         std::size_t{image.height} * rowBytes);
    std::uint8_t* top = image.pixels + static_cast<std::size_t>(image.viewTop - 1) * bandBytes;
    std::uint8_t* bottomRow =
        image.pixels + static_cast<std::size_t>(image.viewBottom - 1) * bandBytes;
    // The bottom row starts at or beyond the end of the image, so there is no row to scroll into.
    if (bottomRow >= image.pixels + viewEnd) {
        return;
    }
    std::memmove(top, top + bandBytes, static_cast<std::size_t>(bottomRow - top));
    // The new row takes the background as it is: bytes, or whole words unblended.
    std::uint8_t* end = image.pixels + viewEnd;
    if (image.bytesPerPixel == 1) {
        std::fill(bottomRow, end, static_cast<std::uint8_t>(image.background));
    } else {
        std::fill(reinterpret_cast<std::uint32_t*>(bottomRow),
                  reinterpret_cast<std::uint32_t*>(end), image.background);
    }
}

} // namespace

void SetBellToneHook(BellToneHook hook) {
    SoundBellTone = hook;
}

void PrintText(const StringValue* text, std::int32_t newline) {
    if (ErrorPending()) {
        return;
    }
    // A null text prints like an empty one, so a newline asked for still happens.
    PrintBytes(text == nullptr ? nullptr : text->bytes, text == nullptr ? 0 : text->length,
               newline);
}

void PrintBytes(const std::uint8_t* bytes, std::uint32_t length, std::int32_t newline) {
    ImageSurface* image = DestinationImage.Get();
    if (image == nullptr || image->pixels == nullptr) {
        return;
    }
    // Settles a wrap held by the previous print. More text performs it now; an empty text with a
    // newline only drops the flag, as the newline below moves down once; an empty text without a
    // newline keeps it held.
    if (image->wrapPending != 0) {
        if (length > 0) {
            image->wrapPending = 0;
            NewLine();
        } else if (newline != 0) {
            image->wrapPending = 0;
        }
    }
    const std::uint32_t step = image->isText == 0 && IsUnicodeFont(image->font) ? 4 : 1;
    bool wrapped = false;
    // Codes take four bytes, lowest first, with a Unicode font on a pixel image, and one byte
    // otherwise. Bytes at the end that do not make a whole code are ignored.
    for (std::uint32_t at = 0; at + step <= length; at += step) {
        std::uint32_t code = bytes[at];
        if (step == 4) {
            code |= std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
                    std::uint32_t{bytes[at + 3]} << 24;
        }
        // True when no whole code follows. With four-byte codes and length 10, position 4 gives 12
        // > 10, so the two bytes left over do not count as another character.
        const bool lastCharacter = at + 2 * step > length;
        wrapped = false;
        // While the key line is printed, control codes are not acted on but drawn as characters.
        if (KeyLinePrinting == 0 && code < Space &&
            ActOnControl(code, lastCharacter, newline, wrapped)) {
            continue;
        }
        wrapped = PrintCharacter(code, lastCharacter, newline);
    }
    if (newline != 0 && !wrapped) {
        NewLine();
    }
}

void NewLineIfNoRoom(const StringValue* text) {
    if (ErrorPending()) {
        return;
    }
    const ImageSurface* image = DestinationImage.Get();
    // A new line gains no room when the cursor is already in column 1, and a held wrap will move
    // down by itself at the next print.
    if (image == nullptr || image->wrapPending != 0 || image->cursorColumn == 1) {
        return;
    }
    const std::int32_t length = text == nullptr ? 0 : static_cast<std::int32_t>(text->length);
    if (image->isText != 0) {
        // On 80 columns, three characters from column 78 end at 80 and fit; a fourth would need
        // column 81.
        if (image->cursorColumn + length - 1 > image->width) {
            NewLine();
        }
        return;
    }
    // A proportional font's width of 0 becomes 1, which suits its cursor column, as that already
    // counts pixels.
    const std::int32_t cellWidth = std::max(FontWidths[image->font], 1);
    const std::int32_t textWidth = TextPixelWidth(text, 0, false);
    if ((image->cursorColumn - 1) * cellWidth + textWidth > image->width) {
        NewLine();
    }
}

void NewLine() {
    ImageSurface* image = DestinationImage.Get();
    if (image == nullptr || image->pixels == nullptr) {
        return;
    }
    ++image->cursorRow;
    image->cursorColumn = 1;
    // A cursor on the row below the view also fails this test: from row 25 with a view of 1 to 24,
    // the view scrolls and the cursor comes back to row 24.
    if (image->cursorRow <= image->viewBottom) {
        return;
    }
    if (image->isText != 0) {
        ScrollTextView(*image);
    } else {
        ScrollPixelView(*image);
    }
    image->cursorRow = image->viewBottom;
}

} // namespace runtime
