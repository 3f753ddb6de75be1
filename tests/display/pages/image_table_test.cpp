#include "runtime/display/pages/image_table.h"

#include "runtime/display/pages/palettes.h"
#include "tests/display/pages/screen_fixture.h"

namespace runtime {
namespace {

using ImageTable = StartUpScreen;

TEST_F(ImageTable, ReleasedIndicesComeBackLastInFirstOut) {
    const std::int32_t first = AllocateImageRecord();
    const std::int32_t second = AllocateImageRecord();
    ReleaseImageRecord(first);
    ReleaseImageRecord(second);
    ReleaseImageRecord(second); // not in use: ignored
    ReleaseImageRecord(1);      // reserved: ignored
    EXPECT_EQ(AllocateImageRecord(), second);
    EXPECT_EQ(AllocateImageRecord(), first);
    EXPECT_EQ(AllocateImageRecord(), second + 1);
}

TEST_F(ImageTable, GrowingTheTableMovesNoRecord) {
    // Given the display record's address
    const ImageSurface* display = DisplayImage.Get();
    // When more records are taken than the first chunk holds
    std::int32_t last = 0;
    for (int i = 0; i < ImageTableGrowth + 10; ++i) {
        last = AllocateImageRecord();
    }
    // Then the display is where it was and the new records are zeroed and in use
    EXPECT_EQ(&ImageRecord(DisplayImage.index), display);
    EXPECT_EQ(display->width, 80);
    EXPECT_EQ(last, ImageTableUsedCount() - 1);
    EXPECT_EQ(ImageRecord(last).inUse, 1);
    EXPECT_EQ(ImageRecord(last).pixels, nullptr);
}

TEST_F(ImageTable, NewTextImageIsBlankCellsAndUnknownModesMakeNothing) {
    const std::int32_t index = NewImage(3, 2, 0);
    const ImageSurface& image = ImageRecord(index);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(image.pixels[2 * i], 0x20);
        EXPECT_EQ(image.pixels[2 * i + 1], 0x07);
    }
    EXPECT_EQ(image.cursorStart, 4);
    EXPECT_EQ(image.transparentColour, -1);
    const std::int32_t used = ImageTableUsedCount();
    EXPECT_EQ(NewImage(10, 10, 4), 0);
    EXPECT_EQ(InitImageRecord(nullptr, 0, 10, 13), 0);
    EXPECT_EQ(ImageTableUsedCount(), used);
}

TEST_F(ImageTable, ResetRecordRestoresDefaultsButKeepsTheGraphicsViewOrigin) {
    // Given a mode 12 image whose state has been changed
    const std::int32_t index = NewImage(640, 480, 12);
    ImageSurface& image = ImageRecord(index);
    image.clipLeft = 5;
    image.clipRight = 100;
    image.viewOriginX = 7;
    image.coordinateMode = 2;
    image.scaleX = 3;
    image.foreground = 2;
    image.palette[1] = 0;
    image.pixels[10] = 4;
    image.wrapPending = 1;
    // When it is reset
    ResetImageRecord(index);
    // Then the size-dependent fields, colours, palette and pixels are back to their defaults
    EXPECT_EQ(image.clipRight, 639);
    EXPECT_EQ(image.scaleX, 1.0f);
    EXPECT_EQ(image.foreground, 15u);
    EXPECT_EQ(image.palette[1], DefaultPalette256[1]);
    EXPECT_EQ(image.pixels[10], 0);
    // And the view's top-left corner, origin, coordinate mode and pending wrap are kept
    EXPECT_EQ(image.clipLeft, 5);
    EXPECT_EQ(image.viewOriginX, 7);
    EXPECT_EQ(image.coordinateMode, 2);
    EXPECT_EQ(image.wrapPending, 1);
}

TEST_F(ImageTable, ResolvingImagesChecksHandlesAndMakesPages) {
    EXPECT_EQ(ResolveImage(0, false), DestinationImage.index);
    EXPECT_EQ(ResolveImage(-2, true), 2);
    EXPECT_EQ(ResolveImage(-3000, true), 0);
    EXPECT_EQ(TakeError(), InvalidHandle);
    EXPECT_EQ(ResolveImage(INT64_MIN, true), 0);
    EXPECT_EQ(TakeError(), InvalidHandle);
    // A text screen page named beyond the eight is made on the heap, sharing page 0's palette
    const std::int32_t page = ResolveImage(9, true);
    EXPECT_EQ(PageTable.size(), 10u);
    EXPECT_EQ(ImageRecord(page).isText, 1);
    EXPECT_EQ(ImageRecord(page).palette, Page(0).palette);
    EXPECT_EQ(ImageRecord(page).flags, IsScreenPage | OwnsPixels);
}

} // namespace
} // namespace runtime
