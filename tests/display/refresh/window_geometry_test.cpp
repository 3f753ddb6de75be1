#include "runtime/display/refresh/window_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/null/null_platform.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/refresh/pointer.h"

namespace runtime {
namespace {

using Modes = std::vector<platform::DisplayMode>;

struct ClosestCase {
    const char* what;
    Modes modes;
    int pageWidth;
    int pageHeight;
    int closest;
    int closestFourByThree;
};

TEST(WindowGeometry, ClosestModesHaveTheLeastExcessAmongModesThatHoldThePage) {
    const ClosestCase cases[] = {
        {"800x600 is closest and 4:3",       {{800, 600}, {1024, 768}},            640,  400, 0,  0 },
        {"1280x1024 is not 4:3",             {{1280, 1024}},                       640,  400, 0,  -1},
        {"1024x768 is 4:3 beside 1280x1024", {{1280, 1024}, {1024, 768}},          640,  400, 1,  1 },
        {"equal excess: the later wins",     {{800, 600}, {700, 700}, {800, 600}}, 640,  400, 2,  2 },
        {"narrower than 640 never used",     {{320, 240}, {512, 384}},             100,  100, -1, -1},
        {"too small for the page",           {{800, 600}},                         1024, 768, -1, -1},
        {"512x384 needs double",             {{800, 600}, {1024, 768}},            512,  384, 1,  1 },
        {"513x384 is not doubled",           {{800, 600}, {1024, 768}},            513,  384, 0,  0 },
        {"512x385 is not doubled",           {{800, 600}, {1024, 768}},            512,  385, 0,  0 },
        {"no modes",                         {},                                   640,  400, -1, -1},
    };
    for (const ClosestCase& test : cases) {
        const ClosestModes closest = FindClosestModes(test.modes, test.pageWidth, test.pageHeight);
        EXPECT_EQ(closest.closest, test.closest) << test.what;
        EXPECT_EQ(closest.closestFourByThree, test.closestFourByThree) << test.what;
    }
}

struct GeometryCase {
    const char* what;
    Modes modes;
    int pageWidth;
    int pageHeight;
    std::int32_t layout;
    WindowGeometry expected;
};

TEST(WindowGeometry, FullScreenCentresThePageDoublesSmallPagesAndEnlargesWhereTwiceFits) {
    const Modes small = {
        {800,  600},
        {1024, 768}
    };
    const Modes wide = {
        {1920, 1080}
    };
    const platform::DisplayMode mode800{800, 600};
    const platform::DisplayMode mode1024{1024, 768};
    const platform::DisplayMode mode1920{1920, 1080};
    const GeometryCase cases[] = {
        {"window: page size, unscaled",         small, 320, 200, 0, {320, 200, 0, 0, 1, std::nullopt}  },
        {"320x200 doubled and centred",         small, 320, 200, 1, {800, 600, 80, 100, 2, mode800}    },
        {"640x400 centred",                     small, 640, 400, 1, {800, 600, 80, 100, 1, mode800}    },
        {"512x384 doubled fills 1024x768",      small, 512, 384, 1, {1024, 768, 0, 0, 2, mode1024}     },
        {"513x384 one to one",                  small, 513, 384, 1, {800, 600, 143, 108, 1, mode800}   },
        {"640x400 in 1920x1080: half mode",     wide,  640, 400, 1, {960, 540, 160, 70, 1, mode1920}   },
        {"320x200 doubled, then the same",      wide,  320, 200, 1, {960, 540, 160, 70, 2, mode1920}   },
        {"800x600 fits once: one to one",       wide,  800, 600, 1, {1920, 1080, 560, 240, 1, mode1920}},
        {"640x200 fits 3 times across, 5 down", wide,  640, 200, 1, {640, 360, 0, 80, 1, mode1920}     },
    };
    for (const GeometryCase& test : cases) {
        const ClosestModes closest = FindClosestModes(test.modes, test.pageWidth, test.pageHeight);
        const WindowGeometry geometry = ComputeWindowGeometry(test.pageWidth, test.pageHeight,
                                                              test.layout, closest, test.modes);
        EXPECT_EQ(geometry.frameWidth, test.expected.frameWidth) << test.what;
        EXPECT_EQ(geometry.frameHeight, test.expected.frameHeight) << test.what;
        EXPECT_EQ(geometry.offsetX, test.expected.offsetX) << test.what;
        EXPECT_EQ(geometry.offsetY, test.expected.offsetY) << test.what;
        EXPECT_EQ(geometry.scale, test.expected.scale) << test.what;
        EXPECT_EQ(geometry.fullScreenMode, test.expected.fullScreenMode) << test.what;
    }
}

class FullScreenChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::null::Reset();
        ResetRefreshHandshake();
        ResetPointer();
        FrameValid = 1;
    }
    // One press handled, as a refresh pass does it.
    bool Press(const ClosestModes& closest) {
        ++FullScreenToggles;
        return ApplyFullScreenChange(closest);
    }
};

TEST_F(FullScreenChangeTest, AltEnterCyclesWindowClosestAndFourByThree) {
    // Given a closest mode and a distinct 4:3 mode
    const ClosestModes closest = FindClosestModes(
        Modes{
            {720, 480},
            {800, 600}
    },
        640, 400);
    // When Alt+Enter is pressed three times; Then the layout goes 1, 2, 0
    EXPECT_TRUE(Press(closest));
    EXPECT_EQ(FullScreenMode, 1);
    EXPECT_EQ(FrameValid, 0);
    EXPECT_FALSE(platform::null::Get().pointerShown);
    EXPECT_TRUE(Press(closest));
    EXPECT_EQ(FullScreenMode, 2);
    EXPECT_TRUE(Press(closest));
    EXPECT_EQ(FullScreenMode, 0);
    EXPECT_TRUE(platform::null::Get().pointerShown);
    EXPECT_EQ(FullScreenToggles, 0);
}

TEST_F(FullScreenChangeTest, SameEntryAsFourByThreeGoesBackToTheWindow) {
    // Given 800x600 as both the closest and the closest 4:3 mode
    const ClosestModes closest = FindClosestModes(
        Modes{
            {800,  600},
            {1024, 768}
    },
        640, 400);
    // When pressed twice; Then full screen, then the window again
    Press(closest);
    EXPECT_EQ(FullScreenMode, 1);
    Press(closest);
    EXPECT_EQ(FullScreenMode, 0);
}

TEST_F(FullScreenChangeTest, PressWithoutALargeEnoughModeDoesNothing) {
    // Given no display mode that holds the page
    const ClosestModes none;
    // When pressed; Then the press is used up and the window stays
    EXPECT_FALSE(Press(none));
    EXPECT_EQ(FullScreenMode, 0);
    EXPECT_EQ(FullScreenToggles, 0);
    EXPECT_EQ(FrameValid, 1);
}

TEST_F(FullScreenChangeTest, OnePressIsHandledAPassAndRequestsComeFirst) {
    const ClosestModes closest = FindClosestModes(
        Modes{
            {720, 480},
            {800, 600}
    },
        640, 400);
    // Given two presses and a request for layout 2
    FullScreenToggles = 2;
    FullScreenRequest = 2;
    // When a pass applies changes; Then the request is taken and cleared, the presses wait
    EXPECT_TRUE(ApplyFullScreenChange(closest));
    EXPECT_EQ(FullScreenMode, 2);
    EXPECT_EQ(FullScreenRequest, -1);
    EXPECT_EQ(FullScreenToggles, 2);
    // When the next pass applies changes; Then one press is taken
    ApplyFullScreenChange(closest);
    EXPECT_EQ(FullScreenMode, 0);
    EXPECT_EQ(FullScreenToggles, 1);
}

TEST_F(FullScreenChangeTest, ProgramOwnedPointerKeepsItsVisibility) {
    const ClosestModes closest = FindClosestModes(
        Modes{
            {800, 600}
    },
        640, 400);
    PointerShownByProgram = 1;
    Press(closest);
    EXPECT_EQ(FullScreenMode, 1);
    EXPECT_TRUE(platform::null::Get().pointerShown);
}

TEST_F(FullScreenChangeTest, LayoutWhoseModeNoLongerHoldsThePageFallsBackToAWindow) {
    // Given full screen, and a page no display mode holds any more
    FullScreenMode = 1;
    // When changes are applied without a press; Then the window is back, with a mode set
    EXPECT_TRUE(ApplyFullScreenChange(ClosestModes{}));
    EXPECT_EQ(FullScreenMode, 0);
}

TEST_F(FullScreenChangeTest, FullScreenEndedBySystemBringsTheWindowBackUnlessTheProgramAsked) {
    const ClosestModes closest = FindClosestModes(
        Modes{
            {720, 480},
            {800, 600}
    },
        640, 400);
    // Full screen, ended by the system: the window comes back, and the next press goes to full
    // screen again
    Press(closest);
    NoteFullScreenEnded();
    EXPECT_TRUE(ApplyFullScreenChange(closest));
    EXPECT_EQ(FullScreenMode, 0);
    EXPECT_TRUE(Press(closest));
    EXPECT_EQ(FullScreenMode, 1);
    // The program's own request made meanwhile wins
    FullScreenRequest = 2;
    NoteFullScreenEnded();
    ApplyFullScreenChange(closest);
    EXPECT_EQ(FullScreenMode, 2);
    // In a window, an end of full screen changes nothing
    Press(closest);
    NoteFullScreenEnded();
    EXPECT_FALSE(ApplyFullScreenChange(closest));
    EXPECT_EQ(FullScreenMode, 0);
}

TEST(ChannelConversion, BytesGoWhereTheMasksSayAndTheFourthByteIsKept) {
    // Given a surface storing red low and blue high, holding 0xAB in its fourth byte
    std::vector<std::uint32_t> surfacePixels(4 * 2, 0xAB000000);
    platform::FrameBuffer surface;
    surface.pixels = surfacePixels.data();
    surface.width = 3;
    surface.height = 2;
    surface.pitchPixels = 4; // padded rows
    surface.redMask = 0x0000FF;
    surface.blueMask = 0xFF0000;
    const std::vector<std::uint32_t> frame = {0x112233, 0x445566, 0x778899,
                                              0xFF0000, 0x00FF00, 0x0000FF};
    // When converted
    ConvertChannels(frame.data(), surface);
    // Then red and blue swap places and the padding is untouched
    EXPECT_EQ(surfacePixels[0], 0xAB332211u);
    EXPECT_EQ(surfacePixels[2], 0xAB998877u);
    EXPECT_EQ(surfacePixels[3], 0xAB000000u);
    EXPECT_EQ(surfacePixels[4], 0xAB0000FFu);
    EXPECT_EQ(surfacePixels[5], 0xAB00FF00u);
    EXPECT_EQ(surfacePixels[6], 0xABFF0000u);
}

} // namespace
} // namespace runtime
