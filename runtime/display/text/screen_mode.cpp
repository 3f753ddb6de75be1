/*
 * Replaces the screen and switches its pages when a mode or page is asked for. SetScreenMode
 * checks the arguments, then stops the refresh, lets ChangeMode free the old pages and build the
 * new ones, and last selects the active and visible pages. PageTable maps page numbers to image
 * indices, with 0 for a page that does not exist. The display, destination and source selections
 * hold pointers into those images, so they must be set anew whenever page 0 is replaced.
 */
#include "runtime/display/text/screen_mode.h"

#include <algorithm>

#include "runtime/core/errors.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/images.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/text/key_line.h"
#include "runtime/values/conventional_memory.h"

namespace runtime {

std::int32_t ScreenIsImage = 0;
std::int32_t ScreenUntouched = 1;
std::int32_t RequestedColumns = -1;
std::int32_t RequestedRows = -1;
std::int32_t RequestedFont = -1;
std::int32_t LastActivePage = 0;

namespace {

constexpr int TextPageCount = 8;
constexpr std::size_t Mode13PageBytes = 320 * 200;

// Pixel modes made on the heap: their size, and the text grid after which they take font 8.
struct PixelScreen {
    int mode;
    int width;
    int height;
    int denseColumns; // 0: no dense grid
    int denseRows;
};

constexpr PixelScreen PixelScreens[] = {
    {1,  320, 200, 0,  0 },
    {2,  640, 200, 0,  0 },
    {7,  320, 200, 0,  0 },
    {8,  640, 200, 0,  0 },
    {9,  640, 350, 80, 43},
    {10, 640, 350, 80, 43},
    {11, 640, 480, 80, 60},
    {12, 640, 480, 80, 60},
};

// Size in character cells. The default 0 x 0 stands for having no screen and matches neither a
// kept layout nor a dense grid.
struct TextGrid {
    int columns = 0;
    int rows = 0;
};

struct TextLayout {
    int columns;
    int rows;
    int font;
};

// The text-mode layouts a previous grid carries over to.
constexpr TextLayout KeptTextLayouts[] = {
    {80, 50, 8 },
    {40, 50, 9 },
    {80, 43, 8 },
    {40, 43, 9 },
    {40, 25, 17},
};

// A new screen has no label line yet: draw it when shown.
void RedrawFunctionKeyLabels() {
    KeyLineDirty = 1;
    RefreshKeyLine();
}

// Accepts 0 to 2 and 7 to 13. Negative modes do not get here, since SetScreenMode takes them as
// image handles first.
bool ModeExists(std::int32_t mode) {
    return mode >= 0 && mode <= 13 && (mode < 3 || mode > 6);
}

bool TextSizeRequested() {
    return RequestedColumns != -1 || RequestedRows != -1 || RequestedFont != -1;
}

// Measures page 0 in character cells. A text image already counts its width and height in cells; a
// pixel image is divided by its font cell, so 640 x 480 with an 8 x 8 font gives 80 x 60.
TextGrid CurrentTextGrid() {
    if (PageTable[0] == 0) {
        return {};
    }
    const ImageSurface& page = ImageRecord(PageTable[0]);
    if (page.isText != 0) {
        return {page.width, page.height};
    }
    // A proportional font has width 0 in the table, so the divisor is raised to 1 to avoid
    // dividing by zero.
    return {page.width / std::max(FontWidths[page.font], 1),
            page.height / std::max(FontHeights[page.font], 1)};
}

// Frees the higher pages, then page 0 unless it is the program's own image. PageTable is left with
// one empty entry, which MakePageZero relies on when it writes entry 0.
void DisposeScreen() {
    for (std::size_t page = 1; page < PageTable.size(); ++page) {
        if (PageTable[page] != 0) {
            DiscardImageRecord(PageTable[page]);
        }
    }
    if (PageTable[0] != 0) {
        if (ScreenIsImage != 0) {
            // With the flag left on, SetScreenMode would refuse this image if the program later
            // asked to make it the screen again.
            ImageRecord(PageTable[0]).flags &= ~IsScreenPage; // the program's image survives
        } else {
            DiscardImageRecord(PageTable[0]);
        }
    }
    ScreenIsImage = 0;
    PageTable.assign(1, 0);
}

// All three selections move together, so that none still points at a page DisposeScreen has
// discarded.
void SelectAll(std::int32_t index) {
    ImageSurface* record = &ImageRecord(index);
    DisplayImage.Set(index, record);
    DestinationImage.Set(index, record);
    SourceImage.Set(index, record);
}

void MakePageZero(std::int32_t index) {
    ImageRecord(index).flags |= IsScreenPage;
    PageTable[0] = index;
    SelectAll(index);
}

// Picks the grid and font for mode 0. Three pending requests are taken as they stand; otherwise
// columns are looked at before rows, and the side not requested comes from the old grid or from
// the 80 x 25 default.
TextLayout ChooseTextLayout(const TextGrid& old) {
    TextLayout layout{80, 25, 16};
    if (RequestedColumns != -1 && RequestedRows != -1 && RequestedFont != -1) {
        layout = {RequestedColumns, RequestedRows, RequestedFont};
        RequestedColumns = RequestedRows = RequestedFont = -1;
    } else if (RequestedColumns != -1) {
        layout.columns = RequestedColumns;
        RequestedColumns = -1;
        if (old.rows == 43) {
            layout.rows = 43;
            layout.font = 14;
        } else if (old.rows == 50) {
            layout.rows = 50;
            layout.font = 8;
        }
        // The 40-column font is numbered one above the 80-column one. Asking for 40 columns on an
        // 80 x 50 screen gives font 8, raised to 9; on an 80 x 25 screen it gives 16, raised to
        // 17.
        if (layout.columns == 40) {
            ++layout.font;
        }
    } else if (RequestedRows != -1) {
        layout.rows = RequestedRows;
        RequestedRows = -1;
        // Asking for 50 rows on a 40 x 25 screen gives font 8, and the old 40 columns then raise
        // it to 9.
        layout.font = layout.rows == 43 ? 14 : layout.rows == 50 ? 8 : 16;
        if (old.columns == 40) {
            layout.columns = 40;
            ++layout.font;
        }
    } else {
        // With neither columns nor rows requested, a listed old grid is kept: 80 x 43 stays 80 x
        // 43 with font 8. An unlisted one falls back to 80 x 25.
        for (const TextLayout& kept : KeptTextLayouts) {
            if (kept.columns == old.columns && kept.rows == old.rows) {
                layout = kept;
            }
        }
    }
    return layout;
}

// Makes the eight text pages, as many as fit inside the text window and the rest on the heap.
bool MakeTextScreen(const TextGrid& old) {
    const TextLayout layout = ChooseTextLayout(old);
    int font = layout.font;
    std::size_t pageBytes = std::size_t(layout.columns) * layout.rows * 2;
    // The 25-row grids are spaced 2048 and 4096 bytes apart instead of their exact 2000 and 4000,
    // as text-mode pages are in video memory. They also take their fixed font here, whatever the
    // layout chose.
    if (layout.columns == 40 && layout.rows == 25) {
        font = 17;
        pageBytes = 2048;
    } else if (layout.columns == 80 && layout.rows == 25) {
        font = 16;
        pageBytes = 4096;
    }
    // The division drops a partial page, so no page runs past the end of the window.
    const std::size_t pagesInWindow =
        std::min<std::size_t>(TextWindowSize / pageBytes, TextPageCount);
    // Entries start at 0, so if a later page cannot be made, DisposeScreen finds the ones that
    // were and skips the rest.
    PageTable.assign(TextPageCount, 0);
    for (std::size_t page = 0; page < TextPageCount; ++page) {
        const std::int32_t index =
            page < pagesInWindow
                ? InitImageRecord(ConventionalMemory + TextPagesOffset + page * pageBytes,
                                  layout.columns, layout.rows, 0)
                : NewImage(layout.columns, layout.rows, 0);
        if (index == 0) {
            return false;
        }
        ImageSurface& record = ImageRecord(index);
        ApplyFont(font, record);
        record.flags |= IsScreenPage;
        PageTable[page] = index;
    }
    // The window is counted in two-byte cells, hence the division by 2. Pages on the heap are not
    // reached by this fill.
    FillTextCells(ConventionalMemory + TextPagesOffset, TextWindowSize / 2);
    SelectAll(PageTable[0]);
    return true;
}

// Mode 13 lays its page over a fixed place in conventional memory and clears it there; the other
// pixel modes get a new image from the table. Returns false if the image could not be made.
bool MakePixelScreen(std::int32_t mode, const TextGrid& old) {
    if (mode == 13) {
        const std::int32_t index =
            InitImageRecord(ConventionalMemory + Mode13PageOffset, 320, 200, 13);
        if (index == 0) {
            return false;
        }
        std::fill_n(ConventionalMemory + Mode13PageOffset, Mode13PageBytes, std::uint8_t{0});
        MakePageZero(index);
        return true;
    }
    for (const PixelScreen& screen : PixelScreens) {
        if (screen.mode != mode) {
            continue;
        }
        const std::int32_t index = NewImage(screen.width, screen.height, mode);
        if (index == 0) {
            return false;
        }
        // A dense text grid carries over to the pixel mode: coming from 80 x 43, mode 9 takes font
        // 8 so that the rows stay small.
        if (screen.denseColumns != 0 && old.columns == screen.denseColumns &&
            old.rows == screen.denseRows) {
            ApplyFont(8, ImageRecord(index));
        }
        MakePageZero(index);
        return true;
    }
    return false;
}

// Replaces the screen. Returns false when its page 0 could not be made.
bool ChangeMode(std::int32_t mode) {
    // Must come before DisposeScreen, which empties PageTable; measured afterwards, the grid would
    // be 0 x 0 and no layout would carry over.
    const TextGrid old = CurrentTextGrid();
    DisposeScreen();
    bool made = true;
    if (mode < 0) {
        MakePageZero(-mode);
        // Set after DisposeScreen, which uses the old value to decide the fate of page 0 and then
        // clears it.
        ScreenIsImage = 1;
    } else if (mode == 0) {
        made = MakeTextScreen(old);
    } else {
        made = MakePixelScreen(mode, old);
    }
    if (!made) {
        return false;
    }
    ImageSurface* destination = DestinationImage.Get();
    // Page 0 is the destination by now. A program image may bring an angle or scale from earlier
    // drawing, which must not carry into the new screen.
    destination->drawAngle = 0;
    destination->drawScale = 1.0;
    LastActivePage = 0;
    RedrawFunctionKeyLabels();
    return true;
}

// The colours, text view and cursor row of the active page after a page switch.
void ResetActivePageView() {
    ResetColours();
    ImageSurface& destination = *DestinationImage.Get();
    destination.viewTop = 1;
    const int rows = TextGridRows(destination);
    if (destination.cursorRow > rows) {
        destination.cursorRow = 1;
    }
    // The last row stays outside the view: a 25-row grid gets rows 1 to 24. The lower bound of 1
    // keeps a one-row grid from getting a bottom above its top.
    destination.viewBottom = static_cast<std::int16_t>(std::max(rows - 1, 1));
}

// Copies clipping, view, window scaling, last point and drawing state. Colours, font and cursor
// are left as the receiving page has them.
void CopyGraphicsState(const ImageSurface& from, ImageSurface& to) {
    to.clipLeft = from.clipLeft;
    to.clipTop = from.clipTop;
    to.clipRight = from.clipRight;
    to.clipBottom = from.clipBottom;
    to.viewOriginX = from.viewOriginX;
    to.viewOriginY = from.viewOriginY;
    to.lastX = from.lastX;
    to.lastY = from.lastY;
    to.coordinateMode = from.coordinateMode;
    to.scaleX = from.scaleX;
    to.scaleY = from.scaleY;
    to.offsetX = from.offsetX;
    to.offsetY = from.offsetY;
    to.windowLeft = from.windowLeft;
    to.windowTop = from.windowTop;
    to.windowRight = from.windowRight;
    to.windowBottom = from.windowBottom;
    to.drawAngle = from.drawAngle;
    to.drawScale = from.drawScale;
}

void SelectActivePage(std::int32_t page) {
    const std::int32_t index = EnsurePage(page);
    if (index == 0) {
        return;
    }
    // The selections are compared by image index, not by LastActivePage, because they can point at
    // an image other than the page last made active.
    if (index != DestinationImage.index || index != SourceImage.index) {
        ImageSurface* record = &ImageRecord(index);
        DestinationImage.Set(index, record);
        SourceImage.Set(index, record);
        ResetActivePageView();
    }
    if (page == LastActivePage) {
        return;
    }
    ImageSurface& destination = *DestinationImage.Get();
    const auto last = static_cast<std::size_t>(LastActivePage);
    // In a pixel mode the graphics state follows the program from page to page, so a window set on
    // page 0 also holds on page 1. The last page is looked up with care, as its number may lie
    // beyond the table or its entry may be empty.
    if (destination.isText == 0 && last < PageTable.size() && PageTable[last] != 0) {
        CopyGraphicsState(ImageRecord(PageTable[last]), destination);
    }
    LastActivePage = page;
}

void SelectVisiblePage(std::int32_t page) {
    const std::int32_t index = EnsurePage(page);
    if (index == 0 || index == DisplayImage.index) {
        return;
    }
    DisplayImage.Set(index, &ImageRecord(index));
    ResetActivePageView();
}

} // namespace

void SetScreenMode(std::int32_t mode, std::int32_t /*colourSwitch*/, std::int32_t activePage,
                   std::int32_t visiblePage, std::uint32_t passed) {
    if (ErrorPending()) {
        return;
    }
    const bool modePassed = (passed & ModePassed) != 0;
    // A call that asks for mode 0 and nothing else leaves ScreenUntouched as it is. Every other
    // call clears it, even one refused below, and SetCursorPosition then no longer grows the
    // screen.
    if (!(modePassed && mode == 0 && passed == ModePassed)) {
        ScreenUntouched = 0;
    }

    bool modeChange = false;
    if (modePassed && mode < 0) {
        // Widened before the sign is turned, since the negative of -2147483648 does not fit in 32
        // bits.
        const std::int64_t index = -std::int64_t{mode};
        if (!IsImageInUse(index)) {
            RaiseError(InvalidHandle);
            return;
        }
        modeChange = PageTable[0] != index;
        // A page of the current screen is freed by the change itself and cannot become page 0.
        if (modeChange && (ImageRecord(static_cast<std::int32_t>(index)).flags & IsScreenPage)) {
            RaiseError(IllegalFunctionCall);
            return;
        }
    } else if (modePassed) {
        if (!ModeExists(mode)) {
            RaiseError(IllegalFunctionCall);
            return;
        }
        // Asking for the mode already set changes nothing unless a text size is pending, so the
        // pages and their contents stay.
        modeChange =
            PageTable[0] == 0 || ImageRecord(PageTable[0]).mode != mode || TextSizeRequested();
    }

    bool pageChange = false;
    if ((passed & ActivePagePassed) != 0) {
        if (activePage < 0) {
            RaiseError(IllegalFunctionCall);
            return;
        }
        // An active page given alone is shown as well; setting the bit sends it through the
        // visible-page steps below.
        if ((passed & VisiblePagePassed) == 0) {
            visiblePage = activePage;
            passed |= VisiblePagePassed;
        }
        // When the mode changes too, the pages belong to a screen that does not exist yet, so the
        // lookup waits for SelectActivePage.
        if (!modeChange) {
            const std::int32_t index = EnsurePage(activePage);
            if (ErrorPending()) {
                return;
            }
            pageChange = index != DestinationImage.index || index != SourceImage.index;
        }
    }
    if ((passed & VisiblePagePassed) != 0) {
        if (visiblePage < 0) {
            RaiseError(IllegalFunctionCall);
            return;
        }
        if (!modeChange) {
            const std::int32_t index = EnsurePage(visiblePage);
            if (ErrorPending()) {
                return;
            }
            pageChange = pageChange || index != DisplayImage.index;
        }
    }
    if (!modeChange && !pageChange) {
        return;
    }

    // Only a mode change frees pages, so a plain page switch does not stop the refresh. The result
    // goes to ResumeRefresh on both ways out.
    const bool paused = modeChange && PauseRefresh();
    FrameValid = 0;
    if (modeChange && !ChangeMode(mode)) {
        // Going on without a page 0 would leave nothing to display or draw into.
        RaiseError(ImageTableOutOfMemoryError);
        ResumeRefresh(paused);
        return;
    }
    // The active page goes first: SelectVisiblePage resets the view of the destination, which must
    // be the new active page by then.
    if ((passed & ActivePagePassed) != 0) {
        SelectActivePage(activePage);
    }
    if ((passed & VisiblePagePassed) != 0) {
        SelectVisiblePage(visiblePage);
    }
    ResumeRefresh(paused);
}

void ResetScreenState() {
    ScreenIsImage = 0;
    ScreenUntouched = 1;
    RequestedColumns = -1;
    RequestedRows = -1;
    RequestedFont = -1;
    LastActivePage = 0;
}

} // namespace runtime
