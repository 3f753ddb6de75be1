/*
 * Turns a request for columns and rows into a change of the destination image. SetTextWidth checks
 * the arguments and picks one of three paths: a text screen goes through SetScreenMode with the
 * Requested values, a program image gets new pixel dimensions, and another pixel screen changes
 * font or, if none fits, becomes a text screen. Resizing and font changes keep the same image
 * record, so they save what must survive ResetImageRecord and finish with ApplyFont. Sibling pages
 * are freed only while the refresh is paused.
 */
#include "runtime/display/text/text_width.h"

#include <cstring>
#include <new>

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/text/screen_mode.h"

namespace runtime {

// Starts at the same value as StartingPrinterWidth, so that start-up and ResetTextWidth agree;
// SetTextWidth stores only 1 to 255.
std::int32_t PrinterLineWidth = 80;

namespace {

constexpr std::int32_t StartingPrinterWidth = 80;
constexpr std::int32_t WidestPrinterLine = 255;
// The image record keeps its sides in 16 bits, so a larger side would be cut short by the casts in
// ResizeProgramImage.
constexpr std::int32_t LargestSide = 65535;
constexpr int NoFont = -1;

// The flags decide whether a number counts: a side that was not given still carries the caller's
// unchecked argument.
struct TextSize {
    bool columnsGiven = false;
    bool rowsGiven = false;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
};

// The built-in text font of a text screen of that size.
int TextFontFor(std::int32_t columns, std::int32_t rows) {
    // Fewer rows take a taller font, and 40 columns or fewer take the next font number: 80 by 25
    // gives 16, 80 by 43 gives 14, 40 by 50 gives 9.
    const int font = rows >= 50 ? 8 : rows >= 43 ? 14 : 16;
    return columns <= 40 ? font + 1 : font;
}

// A side that was not given keeps the image's own, which a text screen counts in characters. If
// neither size nor font changes, the screen is not made again.
void ResizeTextScreen(const ImageSurface& image, const TextSize& size) {
    const std::int32_t columns = size.columnsGiven ? size.columns : image.width;
    const std::int32_t rows = size.rowsGiven ? size.rows : image.height;
    const int font = TextFontFor(columns, rows);
    if (font == image.font && columns == image.width && rows == image.height) {
        return;
    }
    // A screen no window can show is refused before its pages are made.
    const platform::WindowSize largest = platform::LargestWindowSize();
    // The products are taken in 64 bits because the caller's only upper limit on columns and rows
    // is the 32-bit range.
    if (std::int64_t{columns} * FontWidths[font] > largest.width ||
        std::int64_t{rows} * FontHeights[font] > largest.height) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    // SetScreenMode takes no size arguments here; the request reaches it through these variables,
    // so they must be set first.
    RequestedColumns = columns;
    RequestedRows = rows;
    RequestedFont = font;
    SetScreenMode(0, 0, 0, 0, ModePassed);
}

// Frees the screen's pages 1 and up (but the destination), moving the selections that named
// them to the display, so that they are made again on demand at the new size.
void FreeOtherPages() {
    for (std::size_t page = 1; page < PageTable.size(); ++page) {
        const std::int32_t index = PageTable[page];
        if (index == 0 || index == DestinationImage.index) {
            continue;
        }
        // The display moves before the source, because the source is then pointed at whatever the
        // display has become. In the other order the source could be set to the very page about to
        // be discarded.
        if (index == DisplayImage.index) {
            DisplayImage.Set(PageTable[0], &ImageRecord(PageTable[0]));
        }
        if (index == SourceImage.index) {
            SourceImage.Set(DisplayImage.index, DisplayImage.Get());
        }
        DiscardImageRecord(index);
        PageTable[page] = 0;
    }
}

void ResizeProgramImage(std::int32_t index, const TextSize& size) {
    ImageSurface& image = ImageRecord(index);
    // A font without a fixed width counts as one pixel wide, so columns then mean pixels. With an
    // 8 by 16 font, 80 columns by 25 rows become 640 by 400 pixels.
    const std::int64_t cellWidth = FontWidths[image.font] > 0 ? FontWidths[image.font] : 1;
    const std::int64_t width = size.columnsGiven ? size.columns * cellWidth : image.width;
    const std::int64_t height =
        size.rowsGiven ? std::int64_t{size.rows} * FontHeights[image.font] : image.height;
    if (width == image.width && height == image.height) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(width * height) * image.bytesPerPixel;
    const bool ownsPixels = (image.flags & OwnsPixels) != 0;
    // A buffer the image does not own cannot grow.
    if (width < 1 || height < 1 || width > LargestSide || height > LargestSide ||
        (!ownsPixels && bytes > std::size_t{image.width} * image.height * image.bytesPerPixel)) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    std::uint8_t* buffer = image.pixels;
    // The new buffer is obtained before anything is changed, so running out of memory leaves the
    // image and the other pages intact. It starts zeroed; the old picture is not copied.
    if (ownsPixels) {
        buffer = new (std::nothrow) std::uint8_t[bytes]();
        if (buffer == nullptr) {
            RaiseError(OutOfMemoryError);
            return;
        }
    }
    bool paused = false;
    // The refresh must stay paused until the buffer, size and font agree again, since the old
    // pixels are deleted in between.
    if ((image.flags & IsScreenPage) != 0) {
        paused = PauseRefresh();
        FreeOtherPages();
        FrameValid = 0;
    }
    // These three are carried across ResetImageRecord by hand; the font goes back last, through
    // ApplyFont.
    const std::uint32_t foreground = image.foreground;
    const std::uint32_t background = image.background;
    const std::int32_t font = image.font;
    if (ownsPixels) {
        delete[] image.pixels;
        image.pixels = buffer;
    }
    // The new size is stored before the reset, so that ResetImageRecord works on the new
    // dimensions.
    image.width = static_cast<std::uint16_t>(width);
    image.height = static_cast<std::uint16_t>(height);
    ResetImageRecord(index);
    image.foreground = foreground;
    image.background = background;
    ApplyFont(font, image);
    ResumeRefresh(paused);
}

// Whether the given sides fill the image exactly; a side not given fits. With 8 by 8 characters,
// 80 by 25 fits 640 by 200 but not 640 by 350.
bool Fits(const TextSize& size, std::int32_t width, std::int32_t height, int cellWidth,
          int cellHeight) {
    return (!size.columnsGiven || size.columns * cellWidth == width) &&
           (!size.rowsGiven || size.rows * cellHeight == height);
}

// The font a legacy pixel screen takes for the size, or NoFont.
int FittingFont(const ImageSurface& image, const TextSize& size) {
    const std::int32_t width = image.width;
    const std::int32_t height = image.height;
    // With columns alone, the height cannot choose between fonts, so the present font's height
    // does: a tall font stays tall and an 8-pixel one stays at 8.
    const bool tallFont = FontHeights[image.font] > 8;
    const bool columnsAlone = size.columnsGiven && !size.rowsGiven;
    switch (image.mode) {
    case 9:
    case 10:
        if (columnsAlone) {
            return Fits(size, width, height, 8, 8) ? (tallFont ? 14 : 8) : NoFont;
        }
        if (Fits(size, width, height, 8, 8)) {
            return 8;
        }
        if (Fits(size, width, height, 8, 14)) {
            return 14;
        }
        // 43 rows of 8 pixels cover 344 of 350 lines, so the exact test above refuses them.
        // Passing 0 for both heights makes the row test 0 == 0 and leaves only the columns to
        // check.
        return Fits(size, width, 0, 8, 0) && size.rows == 43 && height == 350 ? 8 : NoFont;
    case 11:
    case 12:
        if (columnsAlone) {
            return Fits(size, width, height, 8, 8) ? (tallFont ? 16 : 8) : NoFont;
        }
        if (Fits(size, width, height, 8, 8)) {
            return 8;
        }
        return Fits(size, width, height, 8, 16) ? 16 : NoFont;
    default:
        return Fits(size, width, height, 8, 8) ? 8 : NoFont;
    }
}

// Re-applies the coordinate window from its corners after the record was reset: the corners
// span the graphics view.
void ReapplyCoordinateWindow(ImageSurface& image, float left, float top, float right,
                             float bottom) {
    image.windowLeft = left;
    image.windowTop = top;
    image.windowRight = right;
    image.windowBottom = bottom;
    // Equal corners would divide by zero, so the scale and offset then stay as the reset left
    // them. Otherwise a window from -10 to 10 over a view from 0 to 639 gives scale 31.95 and
    // offset 319.5, which places -10 at 0 and 10 at 639.
    if (right != left && bottom != top) {
        image.scaleX = static_cast<float>(image.clipRight - image.clipLeft) / (right - left);
        image.scaleY = static_cast<float>(image.clipBottom - image.clipTop) / (bottom - top);
        image.offsetX = -left * image.scaleX;
        image.offsetY = -top * image.scaleY;
    }
    image.coordinateMode = 0;
}

// A pixel screen no font fits becomes a text screen of a legacy size.
void BecomeTextScreen(const TextSize& size) {
    const bool columnsValid = size.columns == 40 || size.columns == 80;
    const bool rowsValid = size.rows == 25 || size.rows == 43 || size.rows == 50;
    // With both sides given the font can be worked out here. With one side given, only that
    // request is set, and the other side and the font are left as they stand.
    if (size.columnsGiven && size.rowsGiven && columnsValid && rowsValid) {
        RequestedColumns = size.columns;
        RequestedRows = size.rows;
        RequestedFont = TextFontFor(size.columns, size.rows);
    } else if (size.columnsGiven && !size.rowsGiven && columnsValid) {
        RequestedColumns = size.columns;
    } else if (size.rowsGiven && !size.columnsGiven && rowsValid) {
        RequestedRows = size.rows;
    } else {
        RaiseError(IllegalFunctionCall);
        return;
    }
    SetScreenMode(0, 0, 0, 0, ModePassed);
}

void ChangePixelScreenFont(std::int32_t index, const TextSize& size) {
    ImageSurface& image = ImageRecord(index);
    const int font = FittingFont(image, size);
    if (font == NoFont) {
        BecomeTextScreen(size);
        return;
    }
    // Nothing is reset when the font already fits, so the image and the other pages stay as they
    // are.
    if (font == image.font) {
        return;
    }
    if ((image.flags & IsScreenPage) != 0) {
        const bool paused = PauseRefresh();
        FreeOtherPages();
        ResumeRefresh(paused);
    }
    // Read before ResetImageRecord, which works on this same record; the window corners go back
    // only in modes 9 to 12.
    const std::uint32_t foreground = image.foreground;
    const std::uint32_t background = image.background;
    const float left = image.windowLeft;
    const float top = image.windowTop;
    const float right = image.windowRight;
    const float bottom = image.windowBottom;
    ResetImageRecord(index);
    image.foreground = foreground;
    image.background = background;
    if (image.mode >= 9 && image.mode <= 12) {
        ReapplyCoordinateWindow(image, left, top, right, bottom);
    }
    ApplyFont(font, image);
}

} // namespace

void SetTextWidth(std::int32_t device, std::int32_t columns, std::int32_t rows,
                  std::uint32_t passed) {
    if (ErrorPending()) {
        return;
    }
    const TextSize size{(passed & TextColumnsGiven) != 0, (passed & TextRowsGiven) != 0, columns,
                        rows};
    // A printer call that also gives rows does not match here and ends in the device error below.
    if (device == PrinterDevice && size.columnsGiven && !size.rowsGiven) {
        if (columns < 1 || columns > WidestPrinterLine) {
            RaiseError(IllegalFunctionCall);
            return;
        }
        PrinterLineWidth = columns;
        return;
    }
    if (device != ScreenDevice) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    // Cleared before the size is checked, so even a refused size counts as having touched the
    // screen.
    ScreenUntouched = 0;
    if ((!size.columnsGiven && !size.rowsGiven) || (size.columnsGiven && columns <= 0) ||
        (size.rowsGiven && rows <= 0)) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    const std::int32_t index = DestinationImage.index;
    const ImageSurface* image = DestinationImage.Get();
    if (image == nullptr) {
        return;
    }
    if (image->isText != 0) {
        ResizeTextScreen(*image, size);
    } else if (image->mode == ModeTrueColour || image->mode == Mode8BitImage) {
        ResizeProgramImage(index, size);
    } else {
        ChangePixelScreenFont(index, size);
    }
}

void ResetTextWidth() {
    PrinterLineWidth = StartingPrinterWidth;
}

} // namespace runtime
