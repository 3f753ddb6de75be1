#include "runtime/input/line_input/input_cursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/display/drawing/pixels.h"
#include "runtime/display/pages/images.h"
#include "runtime/display/pages/selections.h"
#include "tests/display/pages/screen_fixture.h"

namespace runtime {
namespace {

class InputCursor : public StartUpScreen {
protected:
    // The image as the input sees it: destination and source at once.
    static ImageSurface& Use(std::int32_t handle) {
        SetDestinationImage(handle);
        SetSourceImage(handle);
        return *DestinationImage.Get();
    }

    static std::vector<std::uint32_t> Pixels(const ImageSurface& image) {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                pixels.push_back(ReadPixel(image, x, y));
            }
        }
        return pixels;
    }
};

TEST_F(InputCursor, InvertsTheWholeCellSteadilyOnALegacyScreen) {
    // Given a mode 13 image with the cursor in column 2, row 2 of its 8 x 8 cells
    ImageSurface& page = Use(CreateImage(32, 24, 13, true));
    page.foreground = 15;
    page.cursorColumn = 2;
    page.cursorRow = 2;
    PlotPixel(page, 9, 9, 3);
    const std::vector<std::uint32_t> before = Pixels(page);
    PixelCursor cursor;

    // When the cursor is shown, at any time
    UpdatePixelCursor(cursor, page, 0);
    UpdatePixelCursor(cursor, page, 512);

    // Then exactly its cell is XORed with the foreground
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool inCell = x >= 8 && x < 16 && y >= 8 && y < 16;
            EXPECT_EQ(ReadPixel(page, x, y), before[y * 32 + x] ^ (inCell ? 15u : 0u))
                << x << "," << y;
        }
    }

    // And removing it gives the image back
    RemovePixelCursor(cursor, page);
    EXPECT_EQ(Pixels(page), before);
}

TEST_F(InputCursor, IsOnePixelWideAndBlinksOnATrueColourImage) {
    ImageSurface& page = Use(CreateImage(32, 16, 32, true));
    page.foreground = 0xFFFFFFFF;
    page.cursorColumn = 3;
    page.cursorRow = 1;
    const std::vector<std::uint32_t> before = Pixels(page);
    PixelCursor cursor;

    UpdatePixelCursor(cursor, page, 1024); // bit 9 clear: shown
    EXPECT_EQ(ReadPixel(page, 16, 0), 0xFFFFFFFFu);
    EXPECT_EQ(ReadPixel(page, 17, 0), 0u);
    EXPECT_EQ(page.noBlend, 0) << "blending is put back";

    UpdatePixelCursor(cursor, page, 1024 + 512); // bit 9 set: hidden
    EXPECT_EQ(Pixels(page), before);
}

TEST_F(InputCursor, LeavesTextPagesToTheRefresh) {
    ImageSurface& page = *DestinationImage.Get();
    const std::uint8_t cell = page.pixels[1];
    PixelCursor cursor;

    UpdatePixelCursor(cursor, page, 0);

    EXPECT_FALSE(cursor.drawn);
    EXPECT_EQ(page.pixels[1], cell);
}

} // namespace
} // namespace runtime
