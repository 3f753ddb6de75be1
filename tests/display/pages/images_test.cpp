#include "runtime/display/pages/images.h"

#include "runtime/display/pages/palettes.h"
#include "tests/display/pages/screen_fixture.h"

namespace runtime {
namespace {

using Images = StartUpScreen;

TEST_F(Images, CreateWithoutModeTakesTheDestinationsLook) {
    // Given a mode 1 destination with its own palette entry, font and colours
    SetScreenMode(1, 0, 0, 0, ModePassed);
    SetPaletteEntry(2, 0xFF010203, 0, false);
    SetFont(16, 0, false);
    ImageSurface& destination = *DestinationImage.Get();
    destination.foreground = 2;
    destination.printMode = 1;
    // When an image is made without a mode
    const std::int32_t handle = CreateImage(50, 40, 0, false);
    // Then it is a mode 1 image with the destination's palette, font, colours and print mode
    ASSERT_LT(handle, -1);
    const ImageSurface& image = ImageRecord(-handle);
    EXPECT_EQ(image.mode, 1);
    EXPECT_EQ(image.palette[2], 0xFF010203u);
    EXPECT_NE(image.palette, destination.palette);
    EXPECT_EQ(image.font, 16);
    EXPECT_EQ(image.foreground, 2u);
    EXPECT_EQ(image.printMode, 1);
    EXPECT_EQ(image.flags, OwnsPixels | OwnsPalette);
}

TEST_F(Images, CreateWithTrueColourModeHasNoPalette) {
    const std::int32_t handle = CreateImage(4, 3, ModeTrueColour, true);
    const ImageSurface& image = ImageRecord(-handle);
    EXPECT_EQ(image.palette, nullptr);
    EXPECT_EQ(image.bytesPerPixel, 4);
    EXPECT_EQ(image.colourMask, 0xFFFFFFFFu);
    EXPECT_EQ(image.foreground, 0xFFFFFFFFu);
    EXPECT_EQ(image.background, 0xFF000000u);
    EXPECT_EQ(image.transparentColour, 0);
}

TEST_F(Images, CreateRejectsBadSizesAndModes) {
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::int32_t mode;
    };
    const Case cases[] = {
        {0,     10, 13 },
        {10,    -1, 13 },
        {10,    10, 3  },
        {10,    10, 14 },
        {10,    10, 255},
        {70000, 1,  13 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreateImage(c.width, c.height, c.mode, true), 0);
        EXPECT_EQ(TakeError(), IllegalFunctionCall)
            << c.width << " x " << c.height << " " << c.mode;
    }
}

TEST_F(Images, CopyDuplicatesPixelsAndPaletteIntoBuffersOfItsOwn) {
    // Given text on page 0 of the text screen (which lives in low memory)
    Page(0).pixels[0] = 'A';
    // When the destination is copied
    const std::int32_t handle = CopyImage(0, false);
    // Then the copy has its own cells and palette with the same contents, and is no page
    ImageSurface& copy = ImageRecord(-handle);
    EXPECT_NE(copy.pixels, Page(0).pixels);
    EXPECT_EQ(copy.pixels[0], 'A');
    EXPECT_EQ(copy.pixels[1], 0x07);
    EXPECT_NE(copy.palette, Page(0).palette);
    EXPECT_EQ(copy.palette[9], Page(0).palette[9]);
    EXPECT_EQ(copy.flags, OwnsPixels | OwnsPalette);
    EXPECT_EQ(copy.width, 80);
    // And the copy can be made the destination and freed again
    SetDestinationImage(handle);
    FreeImage(0, false);
    EXPECT_EQ(TakeError(), 0);
    EXPECT_EQ(GetDestinationImage(), -2);
}

TEST_F(Images, CopyOfAMissingImageRaisesInvalidHandle) {
    EXPECT_EQ(CopyImage(-50, true), 0);
    EXPECT_EQ(TakeError(), InvalidHandle);
}

TEST_F(Images, FreeRejectsPagesNumbersAndUnknownHandles) {
    const std::int32_t image = CreateImage(8, 8, 13, true);
    struct Case {
        std::int64_t handle;
        bool given;
        std::int32_t error;
    };
    const Case cases[] = {
        {3,     true,  IllegalFunctionCall}, // a page number
        {-2,    true,  IllegalFunctionCall}, // page 0
        {0,     false, IllegalFunctionCall}, // the destination, page 0
        {-1,    true,  InvalidHandle      },
        {-40,   true,  InvalidHandle      }, // never handed out
        {image, true,  0                  },
        {image, true,  InvalidHandle      }, // already freed
    };
    for (const Case& c : cases) {
        FreeImage(c.handle, c.given);
        EXPECT_EQ(TakeError(), c.error) << "handle " << c.handle;
    }
}

TEST_F(Images, FreeingTheSelectedImageFallsBackToTheVisiblePageAndItsIndexIsReused) {
    // Given an image that is both destination and source, with page 1 visible
    SetScreenMode(0, 0, 0, 1, VisiblePagePassed);
    const std::int32_t image = CreateImage(8, 8, 13, true);
    SetDestinationImage(image);
    SetSourceImage(image);
    // When it is freed
    FreeImage(image, true);
    // Then destination and source are the visible page
    EXPECT_EQ(GetDestinationImage(), -PageTable[1]);
    EXPECT_EQ(GetSourceImage(), -PageTable[1]);
    EXPECT_EQ(ImageRecord(-image).inUse, 0);
    // And the next image takes its index again
    EXPECT_EQ(CreateImage(2, 2, 13, true), image);
}

TEST_F(Images, PaletteEntryOutsideTheTableOrOfATrueColourImageRaises) {
    const std::int32_t trueColour = CreateImage(2, 2, ModeTrueColour, true);
    SetPaletteEntry(256, 1, 0, false);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    SetPaletteEntry(-1, 1, 0, false);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    SetPaletteEntry(0, 1, trueColour, true);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    SetPaletteEntry(255, 0x12345678, -2, true);
    EXPECT_EQ(TakeError(), 0);
    EXPECT_EQ(Page(0).palette[255], 0x12345678u);
}

TEST_F(Images, FontOfATextScreenGoesToEveryPageAndKeepsCursors) {
    // Given a cursor away from home on page 0
    Page(0).cursorRow = 10;
    Page(0).cursorColumn = 5;
    // When font 8 is set on the destination
    SetFont(8, 0, false);
    // Then every page has font 8, the cursor stays, and a full redraw is due
    for (std::size_t page = 0; page < 8; ++page) {
        EXPECT_EQ(Page(page).font, 8) << "page " << page;
    }
    EXPECT_EQ(Page(0).cursorRow, 10);
    EXPECT_EQ(Page(0).cursorColumn, 5);
    EXPECT_EQ(FrameValid, 0);
}

TEST_F(Images, FontOfAPixelImageHomesCursorAndFitsTheView) {
    const std::int32_t image = CreateImage(320, 200, 13, true);
    ImageRecord(-image).cursorRow = 9;
    SetFont(16, image, true);
    EXPECT_EQ(ImageRecord(-image).font, 16);
    EXPECT_EQ(ImageRecord(-image).cursorRow, 1);
    EXPECT_EQ(ImageRecord(-image).viewBottom, 11); // 12 rows of 16 pixels, the last left out
}

TEST_F(Images, FontMustExistAndBeMonospaceOnText) {
    // Given a loaded proportional TrueType font 40
    int fakeFont = 0;
    FontHandles[40] = &fakeFont;
    FontHeights[40] = 12;
    const std::int32_t image = CreateImage(64, 64, 13, true);
    struct Case {
        std::int32_t font;
        std::int64_t image;
        std::int32_t error;
    };
    const Case cases[] = {
        {10,   image, InvalidHandle      },
        {41,   image, InvalidHandle      },
        {-1,   image, InvalidHandle      },
        {1024, image, InvalidHandle      },
        {40,   -2,    IllegalFunctionCall}, // text page
        {40,   image, 0                  },
    };
    for (const Case& c : cases) {
        SetFont(c.font, c.image, true);
        EXPECT_EQ(TakeError(), c.error) << "font " << c.font;
    }
    EXPECT_EQ(ImageRecord(-image).font, 40);
}

TEST_F(Images, BlendingIsAFacilityOfTrueColourImagesOnly) {
    const std::int32_t trueColour = CreateImage(2, 2, ModeTrueColour, true);
    DisableBlend(trueColour, true);
    EXPECT_EQ(ImageRecord(-trueColour).noBlend, 1);
    EnableBlend(trueColour, true);
    EXPECT_EQ(ImageRecord(-trueColour).noBlend, 0);
    DisableBlend(0, false);
    EXPECT_EQ(TakeError(), 0);
    EnableBlend(0, false);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
}

TEST_F(Images, PendingErrorMakesOperationsInertButGetsStillAnswer) {
    // Given an error pending from earlier in the statement
    RaiseError(IllegalFunctionCall);
    // Then nothing is made, selected or changed
    EXPECT_EQ(CreateImage(5, 5, 13, true), 0);
    SetDestinationImage(4);
    SetScreenMode(1, 0, 0, 0, ModePassed);
    EXPECT_EQ(Page(0).mode, 0);
    EXPECT_EQ(PageTable.size(), 8u);
    EXPECT_EQ(GetDestinationImage(), -2);
}

} // namespace
} // namespace runtime
