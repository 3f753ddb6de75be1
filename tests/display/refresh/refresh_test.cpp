#include "runtime/display/refresh/refresh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "platform/null/null_platform.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/fonts/glyphs.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/refresh/composition_overlay.h"
#include "runtime/display/refresh/display_hooks.h"
#include "runtime/display/refresh/pointer.h"
#include "runtime/display/refresh/window_geometry.h"
#include "tests/display/refresh/shown_page.h"

namespace runtime {
namespace {

constexpr std::uint8_t FullBlock = 219;
constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr int CellWidth = 8;
constexpr int CellHeight = 16;

// A visible page built by hand: its cells or pixels and its palette live in the fixture.
class RefreshTest : public ::testing::Test, protected testing_pages::ShownPage {
protected:
    void SetUp() override {
        platform::null::Reset();
        ResetRefreshHandshake();
        ResetRefresh();
        ResetPointer();
        ResetFontTable();
        LoadGlyphTables();
        for (std::size_t i = 0; i < palette.size(); ++i) {
            palette[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010203);
        }
    }
    void TearDown() override {
        DisplayImage.Clear();
        SetFullScreenModes({});
    }

    // An 80 x 25 text page in font 16, every cell a space on attribute 0x17.
    void ShowTextPage(int columns = Columns, int rows = Rows, int font = 16) {
        ShowBlankTextPage(columns, rows, font);
        for (std::size_t at = 0; at < bytes.size(); at += 2) {
            bytes[at] = ' ';
            bytes[at + 1] = 0x17;
        }
    }

    void SetCell(int column, int row, std::uint8_t code, std::uint8_t attribute) {
        const std::size_t at = static_cast<std::size_t>((row * page.width + column) * 2);
        bytes[at] = code;
        bytes[at + 1] = attribute;
    }

    std::uint32_t& Pixel(int x, int y) {
        platform::FrameBuffer& frame = platform::null::Get().frameBuffer;
        return frame.pixels[static_cast<std::size_t>(y * frame.pitchPixels + x)];
    }

    // Marks a window pixel, to see whether a pass draws over it.
    void Scribble(int x, int y) {
        Pixel(x, y) = Marker;
    }

    int Presented() {
        return platform::null::Get().presentedFrames;
    }

    // Makes the next pass count to `count`.
    void NextPassCounts(std::uint32_t count) {
        RefreshCount = count - 1;
    }

    static constexpr std::uint32_t Marker = 0x00ABCDEF;
};

TEST_F(RefreshTest, FirstPassSizesTheWindowAfterTheTextPageAndDrawsItAll) {
    // Given a text page with a full block in white on blue at the last cell
    ShowTextPage();
    SetCell(Columns - 1, Rows - 1, FullBlock, 0x1F);
    // When the first pass runs
    RefreshDisplay();
    // Then the window is 640 x 400, shows the page and was presented once
    const platform::null::State& window = platform::null::Get();
    EXPECT_EQ(window.frameBuffer.width, 640);
    EXPECT_EQ(window.frameBuffer.height, 400);
    EXPECT_FALSE(window.fullScreen);
    EXPECT_EQ(Presented(), 1);
    EXPECT_EQ(FrameValid, 1);
    EXPECT_EQ(RefreshCount, 1u);
    EXPECT_EQ(Pixel(0, 0), palette[1]);
    EXPECT_EQ(Pixel(639, 399), palette[15]);
}

TEST_F(RefreshTest, FontEightTextPageGivesA640By200Window) {
    ShowTextPage(Columns, Rows, 8);
    RefreshDisplay();
    EXPECT_EQ(platform::null::Get().frameBuffer.width, 640);
    EXPECT_EQ(platform::null::Get().frameBuffer.height, 200);
}

TEST_F(RefreshTest, UnchangedTextPageRedrawsAndPresentsNothing) {
    // Given a drawn page
    ShowTextPage();
    RefreshDisplay();
    Scribble(100, 100);
    // When a pass in the same phases runs
    RefreshDisplay();
    // Then nothing was drawn or presented
    EXPECT_EQ(Pixel(100, 100), Marker);
    EXPECT_EQ(Presented(), 1);
}

TEST_F(RefreshTest, ChangedCellIsTheOnlyCellRedrawn) {
    // Given a drawn page with two scribbled cells
    ShowTextPage();
    RefreshDisplay();
    Scribble(3 * CellWidth, 2 * CellHeight);
    Scribble(4 * CellWidth, 2 * CellHeight);
    // When one cell's character changes
    SetCell(3, 2, FullBlock, 0x17);
    RefreshDisplay();
    // Then that cell is drawn anew, the other is not, and the window is presented
    EXPECT_EQ(Pixel(3 * CellWidth, 2 * CellHeight), palette[7]);
    EXPECT_EQ(Pixel(4 * CellWidth, 2 * CellHeight), Marker);
    EXPECT_EQ(Presented(), 2);
}

TEST_F(RefreshTest, OnlyTheDrawnPartsArePresentedJoinedWhereTheyLineUp) {
    // Given a drawn page
    ShowTextPage();
    RefreshDisplay();
    // When the top row and the first and last columns of rows 2 to 21 change (a border)
    for (int column = 0; column < Columns; ++column) {
        SetCell(column, 0, '*', 0x14);
    }
    for (int row = 1; row <= 20; ++row) {
        SetCell(0, row, '*', 0x14);
        SetCell(Columns - 1, row, '*', 0x14);
    }
    RefreshDisplay();
    // Then the pass presents three rectangles: the row and the two columns
    const std::vector<platform::FrameRect>& parts = platform::null::Get().presentedParts;
    ASSERT_EQ(parts.size(), 3u);
    const auto same = [](const platform::FrameRect& a, const platform::FrameRect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    EXPECT_TRUE(same(parts[0], {0, 0, Columns * CellWidth, CellHeight}));
    EXPECT_TRUE(same(parts[1], {0, CellHeight, CellWidth, 20 * CellHeight}));
    EXPECT_TRUE(
        same(parts[2], {(Columns - 1) * CellWidth, CellHeight, CellWidth, 20 * CellHeight}));
}

TEST_F(RefreshTest, ScatteredChangesArePresentedInFewPartsThatCoverThemAll) {
    // Given a drawn page
    ShowTextPage();
    RefreshDisplay();
    // When every other cell of rows 3 to 5 changes: far more cells than the parts a pass keeps
    std::vector<std::pair<int, int>> changed;
    for (int row = 3; row <= 5; ++row) {
        for (int column = 0; column < Columns; column += 2) {
            SetCell(column, row, '*', 0x14);
            changed.emplace_back(column, row);
        }
    }
    RefreshDisplay();
    // Then a few parts are presented, and every changed cell lies inside one of them
    const std::vector<platform::FrameRect>& parts = platform::null::Get().presentedParts;
    EXPECT_LE(parts.size(), 16u);
    for (const auto& [column, row] : changed) {
        const int x = column * CellWidth;
        const int y = row * CellHeight;
        const bool covered = std::any_of(parts.begin(), parts.end(), [&](const auto& part) {
            return x >= part.x && x + CellWidth <= part.x + part.width && y >= part.y &&
                   y + CellHeight <= part.y + part.height;
        });
        EXPECT_TRUE(covered) << "cell " << column << "," << row << " was not presented";
    }
}

TEST_F(RefreshTest, AMovingBorderIsPresentedAsStripsNotAsTheWholeFrame) {
    // Given a drawn page
    ShowTextPage();
    RefreshDisplay();
    // When rows 1 and 22 change, and every other cell of the first and last columns between them
    // (far more parts than a pass keeps)
    for (int column = 0; column < Columns; ++column) {
        SetCell(column, 0, '*', 0x14);
        SetCell(column, 21, '*', 0x14);
    }
    for (int row = 1; row <= 20; row += 2) {
        SetCell(0, row, '*', 0x14);
        SetCell(Columns - 1, 20 - row + 1, '*', 0x14);
    }
    RefreshDisplay();
    // Then what is presented is about the border's own area: two rows and two columns
    const std::vector<platform::FrameRect>& parts = platform::null::Get().presentedParts;
    ASSERT_FALSE(parts.empty());
    long presented = 0;
    for (const platform::FrameRect& part : parts) {
        presented += static_cast<long>(part.width) * part.height;
    }
    const long border = (2L * Columns + 2L * 20) * CellWidth * CellHeight;
    EXPECT_LE(presented, border);
}

TEST_F(RefreshTest, CursorMoveRepaintsTheCellItLeftAndShowsItAtTheNewCell) {
    // Given a visible cursor drawn in cell 1,1 in its shown phase (row 14 of the cell)
    ShowTextPage();
    SetCell(0, 0, ' ', 0x10);
    SetCell(1, 0, ' ', 0x10);
    page.cursorVisible = 1;
    NextPassCounts(4);
    RefreshDisplay();
    ASSERT_EQ(Pixel(0, 14), palette[0]);
    ASSERT_EQ(Pixel(0, 13), palette[1]);
    // When the cursor moves one cell right within the same phase
    page.cursorColumn = 2;
    RefreshDisplay();
    // Then the cell it left shows its background and the cursor is in the new cell
    EXPECT_EQ(Pixel(0, 14), palette[1]);
    EXPECT_EQ(Pixel(CellWidth, 14), palette[0]);
}

TEST_F(RefreshTest, HiddenCursorIsNeverDrawnButItsCellRepaintsOnPhaseChange) {
    // Given a page with the cursor switched off, drawn in the hidden phase
    ShowTextPage();
    NextPassCounts(3);
    RefreshDisplay();
    Scribble(0, 14);
    Scribble(CellWidth, 14);
    // When the cursor phase turns to shown
    RefreshDisplay();
    // Then only the cursor cell is repainted, without a cursor
    EXPECT_EQ(Pixel(0, 14), palette[1]);
    EXPECT_EQ(Pixel(CellWidth, 14), Marker);
}

TEST_F(RefreshTest, BlinkingCellShowsOnlyItsBackgroundInTheSecondBlinkPhase) {
    // Given a blinking full block, white on blue
    ShowTextPage();
    SetCell(5, 5, FullBlock, 0x9F);
    const int x = 5 * CellWidth;
    const int y = 5 * CellHeight;
    RefreshDisplay();
    EXPECT_EQ(Pixel(x, y), palette[15]);
    Scribble(0, 0);
    // When the blink phase turns (count 8), and back (count 16)
    NextPassCounts(8);
    RefreshDisplay();
    EXPECT_EQ(Pixel(x, y), palette[1]);
    NextPassCounts(16);
    RefreshDisplay();
    // Then the character came and went, and cells that do not blink were left alone
    EXPECT_EQ(Pixel(x, y), palette[15]);
    EXPECT_EQ(Pixel(0, 0), Marker);
}

TEST_F(RefreshTest, PaletteChangeRedrawsEveryCellWithoutClearingTheWindow) {
    // Given a text page drawn full screen in 800 x 600, so that a border surrounds it
    SetFullScreenModes(std::vector<platform::DisplayMode>{
        {800, 600}
    });
    FullScreenRequest = 1;
    ShowTextPage();
    RefreshDisplay();
    ASSERT_EQ(platform::null::Get().frameBuffer.width, 800);
    Scribble(0, 0);
    Scribble(80 + 40 * CellWidth, 100 + 12 * CellHeight);
    // When a palette entry no cell uses changes
    palette[200] ^= 1;
    RefreshDisplay();
    // Then every cell is redrawn but the border keeps what it had
    EXPECT_EQ(Pixel(80 + 40 * CellWidth, 100 + 12 * CellHeight), palette[1]);
    EXPECT_EQ(Pixel(0, 0), Marker);
    EXPECT_EQ(Presented(), 2);
}

TEST_F(RefreshTest, SmallTextPageIsDrawnDoubledInFullScreen) {
    // Given a 40 x 25 page in font 8 (320 x 200 pixels) shown in 800 x 600
    SetFullScreenModes(std::vector<platform::DisplayMode>{
        {800, 600}
    });
    FullScreenRequest = 1;
    ShowTextPage(40, 25, 8);
    SetCell(0, 0, FullBlock, 0x1F);
    // When drawn
    RefreshDisplay();
    // Then the first cell covers 16 x 16 window pixels from the centred origin
    EXPECT_EQ(Pixel(80, 100), palette[15]);
    EXPECT_EQ(Pixel(95, 115), palette[15]);
    EXPECT_EQ(Pixel(96, 100), palette[1]);
    EXPECT_EQ(Pixel(80, 116), palette[1]);
    EXPECT_EQ(Pixel(79, 100), 0u);
}

TEST_F(RefreshTest, PalettePageInFullScreenIsDrawnAsCentredTwoByTwoBlocks) {
    // Given a 320 x 200 page shown full screen in 800 x 600
    SetFullScreenModes(std::vector<platform::DisplayMode>{
        {800, 600}
    });
    FullScreenRequest = 1;
    ShowBlankPalettePage();
    bytes[0] = 1;
    bytes[1] = 2;
    bytes[320] = 3;
    // When drawn
    RefreshDisplay();
    // Then each page pixel is a 2 x 2 block at (80, 100) onward, and the border is black
    EXPECT_TRUE(platform::null::Get().fullScreen);
    for (const auto& [x, y] : {
             std::pair{80, 100},
             {81, 100},
             {80, 101},
             {81, 101}
    }) {
        EXPECT_EQ(Pixel(x, y), palette[1]) << x << "," << y;
    }
    EXPECT_EQ(Pixel(82, 100), palette[2]);
    EXPECT_EQ(Pixel(83, 101), palette[2]);
    EXPECT_EQ(Pixel(80, 102), palette[3]);
    EXPECT_EQ(Pixel(84, 100), palette[0]);
    EXPECT_EQ(Pixel(719, 499), palette[0]);
    EXPECT_EQ(Pixel(79, 100), 0u);
    EXPECT_EQ(Pixel(720, 100), 0u);
}

TEST_F(RefreshTest, UnchangedPalettePagePresentsNothingUntilAByteOrColourChanges) {
    ShowBlankPalettePage();
    RefreshDisplay();
    RefreshDisplay();
    EXPECT_EQ(Presented(), 1);
    // A colour beyond the page's four does not count
    palette[4] ^= 1;
    RefreshDisplay();
    EXPECT_EQ(Presented(), 1);
    palette[3] ^= 1;
    RefreshDisplay();
    EXPECT_EQ(Presented(), 2);
    bytes[1000] = 2;
    RefreshDisplay();
    EXPECT_EQ(Presented(), 3);
    EXPECT_EQ(Pixel(1000 % 320, 1000 / 320), palette[2]);
}

TEST_F(RefreshTest, ModeTenSetsItsFirstFourColoursFromTheAttributesInEntriesFourToSeven) {
    ShowBlankPalettePage();
    page.mode = 10;
    palette[4] = 0;
    palette[5] = 2;
    palette[6] = 4;
    palette[7] = 8;
    RefreshDisplay();
    // Attributes 0, 4 and 8 look the same in both phases; 2 blinks between black and white
    EXPECT_EQ(palette[0], 0x000000u);
    EXPECT_TRUE(palette[1] == 0x000000u || palette[1] == 0xFFFFFFu);
    EXPECT_EQ(palette[2], 0x808080u);
    EXPECT_EQ(palette[3], 0xFFFFFFu);
}

TEST_F(RefreshTest, SwappedChannelMasksAreConvertedIntoTheWindow) {
    // Given a window surface that stores red in the low byte
    platform::null::Get().frameBuffer.redMask = 0x0000FF;
    platform::null::Get().frameBuffer.blueMask = 0xFF0000;
    ShowBlankPalettePage();
    palette[1] = 0x00102030;
    bytes[0] = 1;
    // When drawn
    RefreshDisplay();
    // Then red and blue trade places
    EXPECT_EQ(Pixel(0, 0), 0x00302010u);
}

TEST_F(RefreshTest, ShownOverlaySitsTopRightAndForcesAFullRedrawEveryPass) {
    // Given a drawn page and a 10-pixel composition shown
    ShowBlankPalettePage();
    RefreshDisplay();
    CompositionOverlay.pixels[0] = 0x00123456;
    OverlayWidth = 10;
    OverlayState = OverlayShown;
    // When two passes run
    RefreshDisplay();
    RefreshDisplay();
    // Then both presented the frame with the overlay in the top-right corner
    EXPECT_EQ(Presented(), 3);
    EXPECT_EQ(Pixel(310, 0), 0x00123456u);
    EXPECT_EQ(FrameValid, 0);
    // When the overlay is hidden; Then the next pass draws it away
    OverlayState = 0;
    RefreshDisplay();
    EXPECT_EQ(Pixel(310, 0), palette[0]);
    EXPECT_EQ(FrameValid, 1);
}

TEST_F(RefreshTest, OverlayShownOverAnUnchangedTextPageIsPresentedAtOnce) {
    // Given a text page drawn and not changed since
    ShowTextPage();
    RefreshDisplay();
    const int presented = Presented();
    // When a composition is shown
    CompositionOverlay.pixels[0] = 0x00123456;
    OverlayWidth = 4;
    OverlayState = OverlayShown;
    RefreshDisplay();
    // Then the pass presents the frame with the overlay in the top-right corner
    EXPECT_EQ(Presented(), presented + 1);
    EXPECT_EQ(Pixel(platform::null::Get().frameBuffer.width - 4, 0), 0x00123456u);
}

TEST_F(RefreshTest, PassWithAPauseAskedOnlyGrantsItAndCounts) {
    ShowTextPage();
    DisplayPause = PauseAsked;
    RefreshDisplay();
    EXPECT_EQ(DisplayPause, PauseGranted);
    EXPECT_EQ(platform::null::Get().videoModeSets, 0);
    EXPECT_EQ(RefreshCount, 1u);
}

TEST_F(RefreshTest, AltEnterSwitchesTheWindowToFullScreenAtTheNextPass) {
    SetFullScreenModes(std::vector<platform::DisplayMode>{
        {800,  600},
        {1024, 768}
    });
    ShowTextPage();
    RefreshDisplay();
    FullScreenToggles = 1;
    RefreshDisplay();
    EXPECT_TRUE(platform::null::Get().fullScreen);
    EXPECT_EQ(platform::null::Get().frameBuffer.width, 800);
    EXPECT_EQ(Pixel(80, 100), palette[1]);
    EXPECT_EQ(MotionSkipCount, 4);
    FullScreenToggles = 1;
    RefreshDisplay();
    EXPECT_FALSE(platform::null::Get().fullScreen);
    EXPECT_EQ(platform::null::Get().frameBuffer.width, 640);
}

TEST_F(RefreshTest, ProgramThreadReplacesThePageWhileTheRefreshRuns) {
    // Given a running event loop refreshing a text page
    ShowTextPage();
    EventLoopRunning = 1;
    std::vector<std::uint8_t> otherBytes(320 * 200, 1);
    ImageSurface other = page;
    other.mode = 13;
    other.width = 320;
    other.height = 200;
    other.bitsPerPixel = 8;
    other.pixels = otherBytes.data();
    // When the program thread pauses the refresh, replaces the page and resumes
    std::atomic<bool> done{false};
    std::thread program([&] {
        const bool paused = PauseRefresh();
        DisplayImage.Set(1, &other);
        FrameValid = 0;
        ResumeRefresh(paused);
        done = true;
    });
    while (!done) {
        RefreshDisplay();
    }
    program.join();
    RefreshDisplay();
    // Then the next pass shows the new page
    EXPECT_EQ(platform::null::Get().frameBuffer.width, 320);
    EXPECT_EQ(Pixel(319, 199), palette[1]);
}

TEST_F(RefreshTest, DisplayNowWaitsForOneLastAutomaticPass) {
    ShowTextPage();
    std::atomic<bool> done{false};
    std::thread program([&] {
        DisplayNow();
        done = true;
    });
    while (!done) {
        RefreshDisplay();
    }
    program.join();
    EXPECT_EQ(AutoDisplay, 0);
    EXPECT_GE(Presented(), 1);
}

TEST_F(RefreshTest, AWaitForARefreshPassEndsWithAPassOfEitherPaceOrItsLimit) {
    ShowTextPage();
    for (const RefreshPace pace : {RefreshPace::Paced, RefreshPace::Early}) {
        // Given a program thread waiting for a pass
        std::atomic<bool> done{false};
        bool passCame = false;
        std::thread program([&] {
            passCame = WaitForRefreshPass(10000);
            done = true;
        });
        // When the event loop runs passes
        while (!done) {
            RefreshDisplay(pace);
            platform::SleepMs(1);
        }
        program.join();
        // Then the wait ends with one, long before its limit
        EXPECT_TRUE(passCame);
    }
    // And without a pass it ends at its limit
    EXPECT_FALSE(WaitForRefreshPass(1));
}

TEST_F(RefreshTest, RequestFullScreenFallsBackToTheOtherLayout) {
    // Given one display mode, the closest and 4:3 at once, so layout 2 cannot take
    SetFullScreenModes(std::vector<platform::DisplayMode>{
        {800, 600}
    });
    ShowTextPage();
    std::atomic<bool> done{false};
    std::thread program([&] {
        RequestFullScreen(2);
        done = true;
    });
    while (!done) {
        RefreshDisplay();
        platform::SleepMs(1);
    }
    program.join();
    // Then the second request for layout 1 took
    EXPECT_EQ(FullScreenMode, 1);
    EXPECT_EQ(FullScreenRequest, -1);
}

// Early passes show what the program changed at once, but the cursor and blinking characters
// keep the pace of the paced passes: however often early passes run, the cursor blinks every
// four paced passes.
TEST_F(RefreshTest, EarlyPassesShowChangesWithoutMovingTheBlinkClock) {
    // Given a text page drawn by a paced pass, the cursor in its shown phase
    ShowTextPage();
    page.cursorVisible = 1;
    NextPassCounts(4);
    RefreshDisplay(RefreshPace::Paced);
    const int cursorY = 14; // the shape of a new page lights row 14 of the cell
    ASSERT_EQ(Pixel(0, cursorY), palette[7]);
    const int presented = Presented();

    // When many early passes run with nothing changed
    for (int pass = 0; pass < 20; ++pass) {
        RefreshDisplay(RefreshPace::Early);
    }
    // Then nothing is presented and the cursor stays in its phase
    EXPECT_EQ(Presented(), presented);
    EXPECT_EQ(RefreshCount, 4u);
    EXPECT_EQ(Pixel(0, cursorY), palette[7]);

    // When a cell changes, the next early pass shows it
    SetCell(10, 3, FullBlock, 0x1F);
    RefreshDisplay(RefreshPace::Early);
    EXPECT_EQ(Presented(), presented + 1);
    EXPECT_EQ(Pixel(10 * CellWidth, 3 * CellHeight), palette[15]);

    // and the cursor goes only at the paced pass that reaches its hidden phase
    for (std::uint32_t count = 5; count <= 8; ++count) {
        EXPECT_EQ(Pixel(0, cursorY), palette[7]) << "before paced pass " << count;
        RefreshDisplay(RefreshPace::Paced);
    }
    EXPECT_EQ(Pixel(0, cursorY), palette[1]);
}

TEST_F(RefreshTest, EarlyPassesLeaveATrueColourPageToThePacedOnes) {
    // Given a 32-bit page, which has no change detection
    std::vector<std::uint32_t> colours(320 * 200, 0xFF123456u);
    page = ImageSurface{};
    page.inUse = 1;
    page.width = 320;
    page.height = 200;
    page.bytesPerPixel = 4;
    page.bitsPerPixel = 32;
    page.mode = 13;
    page.pixels = reinterpret_cast<std::uint8_t*>(colours.data());
    page.palette = palette.data();
    DisplayImage.Set(0, &page);
    RefreshDisplay(RefreshPace::Paced);
    ASSERT_EQ(Presented(), 1);
    // When early passes run, nothing is presented; a paced pass presents again
    RefreshDisplay(RefreshPace::Early);
    EXPECT_EQ(Presented(), 1);
    RefreshDisplay(RefreshPace::Paced);
    EXPECT_EQ(Presented(), 2);
}

} // namespace
} // namespace runtime
