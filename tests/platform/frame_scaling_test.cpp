#include "platform/sdl/frame_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform::sdl {
namespace {

struct PlacementCase {
    const char* name;
    int windowWidth;
    int windowHeight;
    FramePlacement expected; // of a 320 x 200 frame
};

const PlacementCase PlacementCases[] = {
    {"SameSizeIsOneToOne",          320,  200,  {0, 0, 320, 200}   },
    {"TwiceFitsExactly",            640,  400,  {0, 0, 640, 400}   },
    {"TallerWindowCentresDown",     1280, 1024, {0, 112, 1280, 800}},
    {"WholeStepsBelowTheFit",       1000, 700,  {20, 50, 960, 600} },
    {"SlightlyLargerStaysOneToOne", 321,  250,  {0, 25, 320, 200}  },
    {"NarrowerShrinksToTheWidth",   160,  200,  {0, 50, 160, 100}  },
    {"LowerShrinksToTheHeight",     640,  100,  {240, 0, 160, 100} },
    {"TinyWindowKeepsAPixel",       1,    1,    {0, 0, 1, 1}       },
};

TEST(FrameScaling, PlacesTheFrameCentredInWholeStepsOrShrunkToFit) {
    for (const PlacementCase& test : PlacementCases) {
        const FramePlacement placed = PlaceFrame(320, 200, test.windowWidth, test.windowHeight);
        EXPECT_EQ(placed.x, test.expected.x) << test.name;
        EXPECT_EQ(placed.y, test.expected.y) << test.name;
        EXPECT_EQ(placed.width, test.expected.width) << test.name;
        EXPECT_EQ(placed.height, test.expected.height) << test.name;
    }
}

// A 3 x 2 frame whose every pixel differs.
const std::vector<std::uint32_t> SmallFrame = {1, 2, 3, 4, 5, 6};

TEST(FrameScaling, EveryFramePixelBecomesASquareBlockOnBlack) {
    // Given a window of 8 x 7 with padded rows, holding old pixels
    constexpr int Pitch = 9;
    std::vector<std::uint32_t> window(Pitch * 7, 0xDEAD);
    // When the frame is scaled into it (factor 2: 6 x 4 at 1, 1)
    ScaleFrame(SmallFrame.data(), 3, 2, window.data(), 8, 7, Pitch);
    // Then each frame pixel is a 2 x 2 block and all else in the window is black
    const std::vector<std::vector<std::uint32_t>> expected = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 1, 1, 2, 2, 3, 3, 0},
        {0, 1, 1, 2, 2, 3, 3, 0},
        {0, 4, 4, 5, 5, 6, 6, 0},
        {0, 4, 4, 5, 5, 6, 6, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 7; ++y) {
        const std::vector<std::uint32_t> row(window.begin() + y * Pitch,
                                             window.begin() + y * Pitch + 8);
        EXPECT_EQ(row, expected[static_cast<std::size_t>(y)]) << "row " << y;
        EXPECT_EQ(window[static_cast<std::size_t>(y * Pitch + 8)], 0xDEADu) << "padding " << y;
    }
}

TEST(FrameScaling, AShrunkFrameTakesTheNearestPixels) {
    // A 4 x 2 frame in a 2 x 3 window: halved to 2 x 1, centred down.
    const std::vector<std::uint32_t> frame = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::uint32_t> window(6, 0xDEAD);
    ScaleFrame(frame.data(), 4, 2, window.data(), 2, 3, 2);
    EXPECT_EQ(window, (std::vector<std::uint32_t>{0, 0, 1, 3, 0, 0}));
}

TEST(FrameScaling, AnEnlargedPartRepaintsOnlyItsOwnBlocks) {
    // Given the 3 x 2 frame already enlarged twice into an 8 x 7 window at (1, 1)
    constexpr int Pitch = 9;
    std::vector<std::uint32_t> window(Pitch * 7, 0);
    ScaleFrame(SmallFrame.data(), 3, 2, window.data(), 8, 7, Pitch);
    const FramePlacement placed = PlaceFrame(3, 2, 8, 7);
    ASSERT_EQ(WholeFactor(placed, 3), 2);
    // When its middle column changes and only that part is enlarged
    std::vector<std::uint32_t> frame = SmallFrame;
    frame[1] = 7;
    frame[4] = 8;
    const FramePlacement covered =
        EnlargeFramePart(frame.data(), 3, {1, 0, 1, 2}, placed, 2, window.data(), Pitch);
    // Then the window holds the whole new frame enlarged, and the part's blocks are what it covers
    std::vector<std::uint32_t> expected(Pitch * 7, 0);
    ScaleFrame(frame.data(), 3, 2, expected.data(), 8, 7, Pitch);
    EXPECT_EQ(window, expected);
    EXPECT_EQ(covered.x, 3);
    EXPECT_EQ(covered.y, 1);
    EXPECT_EQ(covered.width, 2);
    EXPECT_EQ(covered.height, 4);
    EXPECT_EQ(WholeFactor(PlaceFrame(3, 2, 2, 2), 3), 0) << "a shrunk frame has no whole factor";
}

struct PointCase {
    const char* name;
    int x;
    int y;
    FramePoint expected; // 320 x 200 frame in a 1280 x 1024 window (factor 4 at 0, 112)
};

const PointCase PointCases[] = {
    {"TopLeftOfTheFrame",   0,    112,  {0, 0}    },
    {"InsideABlock",        7,    119,  {1, 1}    },
    {"BottomRightCorner",   1279, 911,  {319, 199}},
    {"BlackAboveIsClamped", 640,  0,    {160, 0}  },
    {"BlackBelowIsClamped", 640,  1023, {160, 199}},
};

TEST(FrameScaling, WindowPositionsMapToFramePixels) {
    for (const PointCase& test : PointCases) {
        const FramePoint point = WindowToFrame(test.x, test.y, 320, 200, 1280, 1024);
        EXPECT_EQ(point.x, test.expected.x) << test.name;
        EXPECT_EQ(point.y, test.expected.y) << test.name;
    }
}

} // namespace
} // namespace platform::sdl
