/*
 * Checks what a request for a new text size does to the current destination: a text screen is made
 * again, a pixel screen takes a fitting font or turns into a text screen, a program image is
 * resized, and a bad request raises an error. Flags tell which of columns and rows were given, and
 * the results are read back from the destination. The window limit belongs to the null platform
 * and is shared between tests, so the test that sets it also resets it.
 */
#include "platform/null/null_platform.h"
#include "tests/display/text/text_fixture.h"

namespace runtime {
namespace {

class TextWidth : public TextScreen {};

TEST_F(TextWidth, TextScreensAreMadeAgainAtTheSizeAskedFor) {
    struct Case {
        std::int32_t columns, rows;
        std::uint32_t passed;
        int width, height, font;
    };
    // A size without its flag is filled in: 80 columns alone give 25 rows, and 43 rows alone give
    // 80 columns. The font follows from both, 16 for 80 x 25 but 17 for 40 x 25.
    const Case cases[] = {
        {80, 0,  TextColumnsGiven,                 80, 25, 16},
        {0,  43, TextRowsGiven,                    80, 43, 14},
        {0,  50, TextRowsGiven,                    80, 50, 8 },
        {40, 25, TextColumnsGiven | TextRowsGiven, 40, 25, 17},
        {80, 25, TextColumnsGiven | TextRowsGiven, 80, 25, 16},
        {80, 30, TextColumnsGiven | TextRowsGiven, 80, 30, 16}, // unusual sizes are asked for
    };
    for (const Case& c : cases) {
        // Set up again by hand, so each case starts from an 80 x 25 screen and not from the size
        // the case before it left.
        SetUp();
        Print("x");
        SetTextWidth(0, c.columns, c.rows, c.passed);
        EXPECT_EQ(TakeError(), 0);
        EXPECT_EQ(Destination().width, c.width) << c.columns << "x" << c.rows;
        EXPECT_EQ(Destination().height, c.height) << c.columns << "x" << c.rows;
        EXPECT_EQ(Destination().font, c.font) << c.columns << "x" << c.rows;
        // Asking for the size the screen already has keeps its contents, so the 'x' survives there
        // and a blank stands in its place after the other sizes.
        const bool unchanged = c.width == 80 && c.height == 25;
        EXPECT_EQ(Cell(1, 1).first, unchanged ? 'x' : 0x20) << "a new screen is cleared";
        TearDown();
    }
}

// The font follows the size asked for and is not shrunk to fit the window: 38 rows still take the
// 16-high font and need 608 pixels, while 75 rows take the 8-high one and need just 600. In the
// last case 800000 pixels each way give a product beyond 32 bits, which must still be refused.
TEST_F(TextWidth, TextScreensLargerThanTheLargestWindowAreRefusedBeforeAnyPageIsMade) {
    // Given a window system whose windows are at most 600 x 600 pixels
    platform::null::Get().largestWindow = {600, 600};
    struct Case {
        std::int32_t columns, rows;
        bool refused;
    };
    const Case cases[] = {
        {75,     37,     false}, // 600 x 592 with the 8 x 16 font
        {76,     37,     true },
        {75,     38,     true },
        {75,     75,     false}, // 600 x 600 with the 8 x 8 font
        {75,     76,     true },
        {40,     25,     true }, // 40 columns or fewer take the double-width font: 640
  // across
        {37,     25,     false},
        {100000, 100000, true },
    };
    for (const Case& c : cases) {
        SetUp();
        // Kept to show that a refusal leaves the page table entry of page 0 as it was.
        const std::int32_t firstPage = PageTable.at(0);
        Print("x");

        SetTextWidth(0, c.columns, c.rows, TextColumnsGiven | TextRowsGiven);

        EXPECT_EQ(TakeError(), c.refused ? IllegalFunctionCall : 0) << c.columns << "x" << c.rows;
        if (c.refused) {
            EXPECT_EQ(PageTable.at(0), firstPage) << "the screen stays";
            EXPECT_EQ(Destination().width, 80);
            EXPECT_EQ(Destination().height, 25);
            EXPECT_EQ(Cell(1, 1).first, 'x');
        } else {
            EXPECT_EQ(Destination().width, c.columns);
            EXPECT_EQ(Destination().height, c.rows);
        }
        TearDown();
    }
    // The limit outlasts SetUp and TearDown, which run in the loop while it must hold, so it is
    // taken off here or later tests would meet it.
    platform::null::Reset();
}

TEST_F(TextWidth, FortyColumnsBackToEightyMakesANewClearedScreen) {
    SetTextWidth(0, 40, 25, TextColumnsGiven | TextRowsGiven);
    Print("x");
    // The width differs from the current 40, so the screen is made again and the 'x' is lost,
    // unlike a request for the present size.
    SetTextWidth(0, 80, 0, TextColumnsGiven);
    EXPECT_EQ(Destination().width, 80);
    EXPECT_EQ(Destination().font, 16);
    EXPECT_EQ(Cell(1, 1).first, 0x20);
}

TEST_F(TextWidth, LegacyPixelScreensTakeAFittingFontOrBecomeTextScreens) {
    struct Case {
        int mode;
        std::int32_t columns, rows;
        std::uint32_t passed;
        int resultMode, font;
    };
    constexpr std::uint32_t Both = TextColumnsGiven | TextRowsGiven;
    // A pixel screen keeps its mode when a font fills its height with the rows asked for: mode 9
    // is 350 pixels high, so 25 rows take font 14 and 43 rows font 8. The last three sizes fit no
    // font of their mode and end in mode 0 with the font a text screen of that size would get.
    const Case cases[] = {
        {1,  40, 25, Both,             1,  8 },
        {9,  80, 43, Both,             9,  8 },
        {9,  0,  25, TextRowsGiven,    9,  14},
        {9,  80, 0,  TextColumnsGiven, 9,  14},
        {12, 80, 60, Both,             12, 8 },
        {12, 0,  30, TextRowsGiven,    12, 16},
        {1,  80, 0,  TextColumnsGiven, 0,  16},
        {1,  40, 43, Both,             0,  15},
        {2,  0,  50, TextRowsGiven,    0,  8 },
    };
    for (const Case& c : cases) {
        // The mode is set anew for each case, since the last three leave a text screen behind.
        SetScreenMode(c.mode, 0, 0, 0, ModePassed);
        SetTextWidth(0, c.columns, c.rows, c.passed);
        EXPECT_EQ(TakeError(), 0);
        EXPECT_EQ(Destination().mode, c.resultMode) << c.mode << ": " << c.columns << "x" << c.rows;
        EXPECT_EQ(Destination().font, c.font) << c.mode << ": " << c.columns << "x" << c.rows;
    }
}

TEST_F(TextWidth, ANewFontOnAPixelScreenClearsItKeepingItsColoursAndFreesOtherPages) {
    SetScreenMode(9, 0, 0, 0, ModePassed);
    // The mode argument is 0 but its flag is not passed, so the screen stays in mode 9.
    SetScreenMode(0, 0, 1, 0, ActivePagePassed | VisiblePagePassed); // page 1 made and selected
    SetScreenMode(0, 0, 0, 0, ActivePagePassed);
    ASSERT_NE(PageTable.at(1), 0);
    // A colour set by hand and a filled corner tell the two effects apart: the colour must survive
    // the new font and the pixels must not.
    Destination().foreground = 5;
    FillRect(Destination(), 0, 0, 9, 9, 7);
    // 43 rows need font 8 in place of 14, and this change of font is what clears the page and
    // frees page 1.
    SetTextWidth(0, 80, 43, TextColumnsGiven | TextRowsGiven);
    EXPECT_EQ(Destination().font, 8);
    EXPECT_EQ(Destination().foreground, 5u);
    EXPECT_EQ(ReadPixel(Destination(), 0, 0), 0u);
    EXPECT_EQ(PageTable.at(1), 0);
    // The display must follow page 0, as the entry of page 1 is now empty.
    EXPECT_EQ(DisplayImage.index, PageTable[0]);
}

TEST_F(TextWidth, ProgramImagesAreResizedToWholeCharacters) {
    const std::int32_t index = NewImage(100, 50, ModeTrueColour);
    ASSERT_NE(index, 0);
    // The same reference is read after the call, so the resize has to happen within this record.
    ImageSurface& image = ImageRecord(index);
    image.foreground = 0xFF123456;
    DestinationImage.Set(index, &image);
    // 10 columns of 8 pixels and 2 rows of 16 make 80 x 32, so the 100 x 50 image shrinks both
    // ways.
    SetTextWidth(0, 10, 2, TextColumnsGiven | TextRowsGiven); // font 16: 8 x 16 cells
    EXPECT_EQ(image.width, 80);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.foreground, 0xFF123456u);
    EXPECT_EQ(ReadPixel(image, 79, 31), 0u);
}

TEST_F(TextWidth, BadCallsRaise5) {
    struct Case {
        std::int32_t device, columns, rows;
        std::uint32_t passed;
    };
    // In turn: nothing passed, zero columns, a printer width of 256, rows given for the printer,
    // and device 1, which is refused here.
    const Case cases[] = {
        {0, 0,   0,  0                               },
        {0, 0,   25, TextColumnsGiven | TextRowsGiven},
        {2, 256, 0,  TextColumnsGiven                },
        {2, 80,  25, TextColumnsGiven | TextRowsGiven},
        {1, 80,  0,  TextColumnsGiven                },
    };
    for (const Case& c : cases) {
        SetTextWidth(c.device, c.columns, c.rows, c.passed);
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << c.device << " " << c.columns;
    }
    SetScreenMode(1, 0, 0, 0, ModePassed);
    // 60 columns are refused on a mode 1 screen, whereas 80 would turn it into a text screen.
    SetTextWidth(0, 60, 0, TextColumnsGiven);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    SetTextWidth(2, 132, 0, TextColumnsGiven);
    EXPECT_EQ(TakeError(), 0);
    EXPECT_EQ(PrinterLineWidth, 132);
}

} // namespace
} // namespace runtime
