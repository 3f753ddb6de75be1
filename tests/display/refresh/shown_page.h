// A visible page built by hand for the refresh's tests and benchmark: its cells or pixels and its
// palette live here, and it is made the display image without the image table.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/display/pages/image_surface.h"
#include "runtime/display/pages/selections.h"

namespace testing_pages {

struct ShownPage {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> palette = std::vector<std::uint32_t>(256);
    runtime::ImageSurface page;

    // A text page of columns x rows cells in `font`, every byte 0, the cursor in row 4 of the
    // first cell.
    void ShowBlankTextPage(int columns, int rows, int font) {
        bytes.assign(static_cast<std::size_t>(columns * rows * 2), 0);
        page = runtime::ImageSurface{};
        page.inUse = 1;
        page.isText = 1;
        page.width = static_cast<std::uint16_t>(columns);
        page.height = static_cast<std::uint16_t>(rows);
        page.bytesPerPixel = 2;
        page.bitsPerPixel = 16;
        page.font = font;
        page.cursorColumn = 1;
        page.cursorRow = 1;
        page.cursorStart = 4;
        page.cursorStop = 4;
        Show();
    }

    // A 320 x 200 page of mode 1, 2 bits a pixel, all colour 0.
    void ShowBlankPalettePage() {
        bytes.assign(320 * 200, 0);
        page = runtime::ImageSurface{};
        page.inUse = 1;
        page.width = 320;
        page.height = 200;
        page.bytesPerPixel = 1;
        page.bitsPerPixel = 2;
        page.mode = 1;
        Show();
    }

private:
    void Show() {
        page.pixels = bytes.data();
        page.palette = palette.data();
        runtime::DisplayImage.Set(0, &page);
    }
};

} // namespace testing_pages
