/*
 * Checks copying between screen pages and images, and reading pixels from the source image.
 * CopyPageContents takes page numbers from 0 up or negative image handles, and reports a refusal
 * through the pending error. The tests therefore take the error after a copy and then look at the
 * target's pixels to see whether it was written.
 */
#include "runtime/display/pages/page_copies.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/display/drawing/pixels.h"
#include "runtime/display/pages/images.h"
#include "tests/display/pages/screen_fixture.h"

namespace runtime {
namespace {

class PageCopies : public StartUpScreen {
protected:
    // A handle is the negated index of the image's record, so the minus sign turns it back into an
    // index.
    static ImageSurface& Image(std::int32_t handle) {
        return ImageRecord(-handle);
    }
};

TEST_F(PageCopies, CopiesCellsIntoAPageMadeOnDemand) {
    // Given a character on page 0 and no page 1 yet
    Page(0).pixels[0] = 'Q';

    // When page 0 is copied to page 1
    CopyPageContents(0, 1);

    // Then page 1 exists and holds the same cells
    ASSERT_EQ(TakeError(), 0);
    // ASSERT, because Page(1) throws if the table is too short.
    ASSERT_GE(PageTable.size(), 2u);
    // 80 x 25 cells of two bytes, character then attribute: 4000 bytes in all.
    EXPECT_EQ(std::memcmp(Page(1).pixels, Page(0).pixels, 80 * 25 * 2), 0);
}

TEST_F(PageCopies, CopiesPixelsWhenTheTargetsColoursCoverTheSources) {
    // Given a 2-bit and an 8-bit image of one size
    const std::int32_t fourColours = CreateImage(16, 8, 1, true);
    const std::int32_t manyColours = CreateImage(16, 8, 13, true);
    PlotPixel(Image(fourColours), 3, 2, 3);

    // When the 2-bit image goes into the 8-bit one
    CopyPageContents(fourColours, manyColours);

    // Then the pixels arrive
    EXPECT_EQ(TakeError(), 0);
    // The colour number is carried over unchanged; 3 is the highest a 2-bit image can hold.
    EXPECT_EQ(ReadPixel(Image(manyColours), 3, 2), 3u);
}

TEST_F(PageCopies, RefusesImagesThatDoNotMatch) {
    const std::int32_t small = CreateImage(16, 8, 13, true);
    const std::int32_t wide = CreateImage(32, 8, 13, true);
    const std::int32_t fourColours = CreateImage(16, 8, 1, true);
    // Mode 32 stores four bytes per pixel against one in mode 13, so equal sizes are not enough
    // for a copy.
    const std::int32_t trueColour = CreateImage(16, 8, 32, true);
    struct Case {
        const char* name;
        std::int64_t from;
        std::int64_t to;
    };
    const Case cases[] = {
        {"different widths",            small, wide       },
        {"a target with fewer colours", small, fourColours},
        {"different bytes per pixel",   small, trueColour },
        {"a text page and an image",    0,     small      },
        {"a handle naming no image",    small, -5000      },
        {"a freed image",               -1,    small      },
    };
    // Marks the image that is the target in the text page and freed image cases; the 7 must
    // outlast every refusal.
    Image(small).pixels[0] = 7;
    for (const Case& c : cases) {
        CopyPageContents(c.from, c.to);
        // Taking the error clears it, so that the next case does not start with one pending, which
        // would stop its copy before any check.
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << c.name;
    }
    EXPECT_EQ(Image(small).pixels[0], 7);
}

TEST_F(PageCopies, DoesNothingForOneImageOrAPendingError) {
    const std::int32_t from = CreateImage(4, 4, 13, true);
    const std::int32_t to = CreateImage(4, 4, 13, true);
    Image(from).pixels[0] = 9;

    CopyPageContents(from, from);
    EXPECT_EQ(TakeError(), 0);

    PendingError = Overflow;
    CopyPageContents(from, to);
    EXPECT_EQ(TakeError(), Overflow);
    // The target keeps the 0 it was created with instead of receiving the 9, and the earlier
    // Overflow is reported unchanged.
    EXPECT_EQ(Image(to).pixels[0], 0);
}

TEST_F(PageCopies, ReadSourcePixelMasksPalettePixelsAndKeepsTrueColour) {
    const std::int32_t palette = CreateImage(4, 4, 1, true);
    const std::int32_t trueColour = CreateImage(4, 4, 32, true);
    // Row 1, column 2 of an image 4 pixels wide, written past PlotPixel to store an oversized
    // value. Masked to two bits, 0xFE reads as 2.
    Image(palette).pixels[4 + 2] = 0xFE; // beyond the image's two bits
    // With blending on, the half-transparent pixel would be mixed with what lies beneath and could
    // not be read back exactly.
    DisableBlend(trueColour, true);
    PlotPixel(Image(trueColour), 1, 3, 0x80112233);

    SetSourceImage(palette);
    EXPECT_EQ(ReadSourcePixel(2, 1), 2u);
    SetSourceImage(trueColour);
    EXPECT_EQ(ReadSourcePixel(1, 3), 0x80112233u);
}

} // namespace
} // namespace runtime
