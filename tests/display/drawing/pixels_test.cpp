/*
 * Checks single-pixel plots and rectangle fills on two kinds of image, a palette screen that masks
 * colours and a true-colour image that blends them. The drawing calls take the image record
 * directly, and the results are read back from its storage. True-colour blending depends on lookup
 * tables, so these are built before each test body, and one test checks their entries directly.
 */
#include "runtime/display/drawing/pixels.h"

#include "runtime/display/pages/blend_tables.h"
#include "tests/display/drawing/drawing_fixture.h"

namespace runtime {
namespace {

class Pixels : public DrawingTest {
protected:
    TestImage colours{4, 3, 4, ModeTrueColour};

    void SetUp() override {
        // The base set-up clears the pending error and selects the screen; overriding it without
        // this call would lose both. If the tables can't be built, the fatal assertion keeps the
        // test body from running.
        DrawingTest::SetUp();
        ASSERT_TRUE(BuildBlendTables());
    }
};

TEST_F(Pixels, PaletteImagesStoreTheColourMaskedToTheirBits) {
    PlotPixel(screen.record, 5, 7, 6);
    // Both corners are included, so this covers 3 x 2 = 6 pixels. With two bits a pixel, 0xFD is
    // stored as 0xFD & 3 = 1.
    FillRect(screen.record, 10, 10, 12, 11, 0xFD);

    EXPECT_EQ(screen.At(5, 7), 2u);
    EXPECT_EQ(screen.Lit().size(), 1u + 6u);
    EXPECT_EQ(screen.At(10, 10), 1u);
    EXPECT_EQ(screen.At(12, 11), 1u);
}

TEST_F(Pixels, ClippedPlotKeepsInsideTheViewEdgesInclusive) {
    screen.record.clipLeft = 10;
    screen.record.clipTop = 20;
    screen.record.clipRight = 30;
    screen.record.clipBottom = 40;
    // The first two points are opposite corners of the view. The next four each miss it by one
    // pixel on a different side, and the last is outside the image too.
    const Pixel tries[] = {
        {10, 20},
        {30, 40},
        {9,  20},
        {31, 40},
        {10, 19},
        {30, 41},
        {-5, -5}
    };

    for (const auto& [x, y] : tries) {
        PlotPixelClipped(screen.record, x, y, 1);
    }

    EXPECT_EQ(screen.Lit(), (std::vector<Pixel>{
                                {10, 20},
                                {30, 40}
    }));
}

TEST_F(Pixels, TrueColourPixelsBlendByTheColoursAlpha) {
    struct Case {
        std::uint32_t under;
        std::uint32_t colour;
        std::uint32_t expected;
    };
    // Each channel is mixed separately. In the last case red is 0x34 = 52, and 52 x 200 / 255 =
    // 40.8 gives 41 = 0x29.
    const Case cases[] = {
        {0x8064FF00, 0x00C800FF, 0x8064FF00}, // alpha 0: unchanged
        {0x8064FF00, 0xFFC800FF, 0xFFC800FF}, // alpha 255: stored
        {0x400120FF, 0x80FF1001, 0xA07F187F}, // alpha 128: halves, low bits dropped
        {0x400120FF, 0x7FFF1001, 0x9F7F187F}, // alpha 127: the same halves, its own alpha
        {0x8064FF00, 0x40C800FF, 0xA07DBF40}, // alpha 64: by the tables
        {0x00000000, 0xC8345678, 0xC829435E}, // alpha 200 over nothing
    };
    for (const Case& test : cases) {
        // Given a pixel and a colour of that alpha, put on alone and as a filled rectangle
        colours.storage.assign(colours.storage.size(), test.under);
        PlotPixel(colours.record, 0, 0, test.colour);
        FillRect(colours.record, 1, 1, 3, 2, test.colour);
        // Then both give the blend
        EXPECT_EQ(colours.At(0, 0), test.expected) << std::hex << test.colour;
        EXPECT_EQ(colours.At(1, 1), test.expected) << std::hex << test.colour;
        EXPECT_EQ(colours.At(3, 2), test.expected) << std::hex << test.colour;
        // This pixel lies just above the rectangle, so it must keep its old value.
        EXPECT_EQ(colours.At(1, 0), test.under) << std::hex << test.colour;
    }
}

TEST_F(Pixels, NoBlendStoresTheColourWhateverItsAlpha) {
    colours.record.noBlend = 1;
    colours.storage.assign(colours.storage.size(), 0xFF102030);

    // Alpha 0 would leave the pixel unchanged if blended, so finding the colour stored shows that
    // blending was skipped.
    PlotPixel(colours.record, 0, 0, 0x00ABCDEF);
    FillRect(colours.record, 0, 1, 3, 2, 0x80ABCDEF);

    EXPECT_EQ(colours.At(0, 0), 0x00ABCDEFu);
    EXPECT_EQ(colours.At(0, 1), 0x80ABCDEFu);
    EXPECT_EQ(colours.At(3, 2), 0x80ABCDEFu);
    EXPECT_EQ(colours.At(3, 0), 0xFF102030u);
}

TEST_F(Pixels, BlendTablesHoldTheEndsAndRoundToNearest) {
    // Steps of 17 and 15 both divide 255, so the loops reach 0 and 255 as well as values between.
    for (int s = 0; s < 256; s += 17) {
        for (int d = 0; d < 256; d += 15) {
            EXPECT_EQ(BlendTable[(0 << 16) | (s << 8) | d], d);
            EXPECT_EQ(BlendTable[(255 << 16) | (s << 8) | d], s);
        }
        EXPECT_EQ(AlphaTable[(0 << 8) | s], s);
        EXPECT_EQ(AlphaTable[(255 << 8) | s], 255);
        EXPECT_EQ(AlphaTable[(s << 8) | 255], 255);
    }
    // 64 / 255 x 200 + 191 / 255 x 100 = 125.098; 1 - 127 / 255 x 191 / 255 = 159.13 / 255
    EXPECT_EQ(BlendTable[(64 << 16) | (200 << 8) | 100], 125);
    // Alpha 128 over 64: 255 - 127 x 191 / 255 = 159.87, which rounds to 160.
    EXPECT_EQ(AlphaTable[(128 << 8) | 64], 160);
    EXPECT_EQ(AlphaTable[(127 << 8) | 64], 159);
}

TEST_F(Pixels, FillBoxMapsOrdersAndClampsTheCorners) {
    struct Case {
        float x1, y1, x2, y2;
        Pixel first;
        Pixel last;
        std::size_t count;
    };
    // In the third case x runs from 2 to 4, while 3.5 and 4.5 both round to row 4, leaving one row
    // of 3 pixels.
    const Case cases[] = {
        {-10, -10, 5,   5,   {0, 0},     {5, 5},     36  }, // clamped at the top left
        {319, 199, 310, 195, {310, 195}, {319, 199}, 50  }, // corners reversed
        {2.5, 3.5, 3.5, 4.5, {2, 4},     {4, 4},     3   }, // ties to even
        {300, -9,  400, 500, {300, 0},   {319, 199}, 4000},
    };
    for (const Case& test : cases) {
        std::fill(screen.storage.begin(), screen.storage.end(), 0);
        FillBox(screen.record, test.x1, test.y1, test.x2, test.y2, 1);
        const std::vector<Pixel> lit = screen.Lit();
        // This stops the test on a wrong count, so the calls to front and back below never see an
        // empty list.
        ASSERT_EQ(lit.size(), test.count) << test.x1 << "," << test.y1;
        EXPECT_EQ(lit.front(), test.first) << test.x1 << "," << test.y1;
        EXPECT_EQ(lit.back(), test.last) << test.x1 << "," << test.y1;
    }
    // Wholly outside: nothing
    std::fill(screen.storage.begin(), screen.storage.end(), 0);
    // Each box ends or starts one pixel beyond the screen, at column -1 and at row 200, so
    // clamping must not pull it onto the edge.
    FillBox(screen.record, -20, 10, -1, 50, 1);
    FillBox(screen.record, 10, 200, 50, 300, 1);
    EXPECT_TRUE(screen.Lit().empty());
}

} // namespace
} // namespace runtime
