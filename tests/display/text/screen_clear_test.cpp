/*
 * Clears the destination with each method, with and without a given colour, on text and pixel
 * screens, then reads back cells, pixels, cursor and last graphics point. Which arguments count is
 * decided by the passed flags, so a zero without its flag means "not given". Each test sets its
 * own screen mode and fills it with marks or colour 3 first, so that what a clear leaves alone can
 * be told from what it erases.
 */
#include "runtime/display/text/screen_clear.h"
#include "runtime/display/text/text_colours.h"
#include "tests/display/text/text_fixture.h"

namespace runtime {
namespace {

class ScreenClear : public TextScreen {
protected:
    // Marks every row's first cell with its row number's letter.
    static void MarkRows() {
        // Row 24 gets 'X' and row 25 gets 'Y', the letters the clear test looks for. MoveTo is
        // needed for each row because Print without a newline leaves the cursor on the same row.
        for (int row = 1; row <= 25; ++row) {
            MoveTo(row, 1);
            const char mark[1] = {static_cast<char>('A' + row - 1)};
            Print(std::string_view(mark, 1));
        }
    }
};

TEST_F(ScreenClear, TextMethodsClearTheirRows) {
    struct Case {
        std::uint32_t passed;
        std::int32_t method;
        bool viewCleared;
        bool lastRowCleared;
    };
    const Case cases[] = {
        {0,                0, true,  true },
        {ClearMethodGiven, 0, true,  true },
        {ClearMethodGiven, 1, false, false},
        {ClearMethodGiven, 2, true,  false},
    };
    for (const Case& c : cases) {
        SetColours(7, 1, 0, FirstColourGiven | SecondColourGiven);
        MarkRows();
        // Set after MarkRows, because MoveTo resets it. The clear homes the cursor but must leave
        // this flag as it was.
        Destination().wrapPending = 1;
        ClearScreen(c.method, 0, c.passed);
        // Colours 7 on 1 give attribute 1 * 16 + 7 = 0x17. A kept 'A' has it too, since the marks
        // were printed after SetColours.
        EXPECT_EQ(Cell(1, 1),
                  c.viewCleared ? std::make_pair(0x20, 0x17) : std::make_pair(int{'A'}, 0x17))
            << c.method;
        EXPECT_EQ(Cell(24, 1).first, c.viewCleared ? 0x20 : 'X');
        EXPECT_EQ(Cell(25, 1).first, c.lastRowCleared ? 0x20 : 'Y');
        // Holds for method 1 as well, which erases nothing here yet still homes the cursor.
        EXPECT_EQ(Cursor(), std::make_pair(1, 1));
        EXPECT_EQ(Destination().wrapPending, 1);
    }
}

TEST_F(ScreenClear, AGivenColourFillsAndBadArgumentsRaise5) {
    ClearScreen(0, 4, ClearColourGiven);
    // The given colour 4 becomes the paper and the foreground stays 7: 4 * 16 + 7 = 0x47.
    EXPECT_EQ(Cell(10, 10), std::make_pair(0x20, 0x47));

    SetScreenMode(1, 0, 0, 0, ModePassed);
    ClearScreen(0, 4, ClearColourGiven); // beyond 2 bits a pixel
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    ClearScreen(3, 0, ClearMethodGiven);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);

    ClearScreen(0, 2, ClearColourGiven);
    EXPECT_EQ(ReadPixel(Destination(), 0, 0), 2u);
    EXPECT_EQ(ReadPixel(Destination(), 319, 199), 2u);
    // A full clear puts the last point at the centre of the 320 x 200 screen.
    EXPECT_EQ(Destination().lastX, 160.0f);
    EXPECT_EQ(Destination().lastY, 100.0f);
}

TEST_F(ScreenClear, PixelTextViewClearLeavesTheLastRow) {
    SetScreenMode(1, 0, 0, 0, ModePassed);
    FillRect(Destination(), 0, 0, 319, 199, 3);
    ClearScreen(2, 1, ClearMethodGiven | ClearColourGiven);
    EXPECT_EQ(ReadPixel(Destination(), 0, 0), 1u);
    // Font 8 puts text rows 1 to 24 on pixel rows 0 to 191, so 191 is the last one cleared and 192
    // begins row 25.
    EXPECT_EQ(ReadPixel(Destination(), 319, 191), 1u);
    EXPECT_EQ(ReadPixel(Destination(), 0, 192), 3u);
}

TEST_F(ScreenClear, WithoutMethodAPixelImageInViewModeClearsOnlyTheView) {
    SetScreenMode(1, 0, 0, 0, ModePassed);
    ImageSurface& screen = Destination();
    FillRect(screen, 0, 0, 319, 199, 3);
    screen.coordinateMode = 1;
    screen.clipLeft = 10;
    screen.clipTop = 20;
    screen.clipRight = 29;
    screen.clipBottom = 39;
    ClearScreen(0, 0, 0);
    // Both corners of the clip rectangle are inside it, so columns 10 to 29 are cleared while 9
    // and 30 keep colour 3.
    EXPECT_EQ(ReadPixel(screen, 10, 20), 0u);
    EXPECT_EQ(ReadPixel(screen, 29, 39), 0u);
    EXPECT_EQ(ReadPixel(screen, 9, 20), 3u);
    EXPECT_EQ(ReadPixel(screen, 30, 39), 3u);
    // The last point is relative to the view's corner: the view is 20 x 20, so its centre is (10,
    // 10), not (20, 30).
    EXPECT_EQ(screen.lastX, 10.0f);
    EXPECT_EQ(screen.lastY, 10.0f);
}

} // namespace
} // namespace runtime
