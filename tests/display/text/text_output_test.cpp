#include <string>

#include "runtime/display/fonts/glyphs.h"
#include "runtime/display/text/text_colours.h"
#include "tests/display/text/text_fixture.h"

namespace runtime {
namespace {

using Position = std::pair<int, int>; // row, column

class TextOutput : public TextScreen {};

TEST_F(TextOutput, CharactersFillCellsWithTheCurrentAttributeAndAdvance) {
    // Given row 5, column 14 and colours 4 on 0
    MoveTo(5, 14);
    SetColours(4, 0, 0, FirstColourGiven | SecondColourGiven);
    // When ABC is printed without newline
    Print("ABC");
    // Then
    EXPECT_EQ(Cursor(), Position(5, 17));
    EXPECT_EQ(Cell(5, 14), std::make_pair(0x41, 0x04));
    EXPECT_EQ(Cell(5, 16), std::make_pair(0x43, 0x04));
    EXPECT_EQ(Cell(5, 17), std::make_pair(0x20, 0x07));
}

int BellTones = 0;

void CountBellTone() {
    ++BellTones;
}

TEST_F(TextOutput, EachBellSoundsTheInstalledToneAndPrintsNothing) {
    // Given a bell tone that counts its calls
    BellTones = 0;
    SetBellToneHook(CountBellTone);
    // When text with two bells is printed
    Print("a\a\ab");
    SetBellToneHook(nullptr);
    // Then each bell sounded once and the text stands without them
    EXPECT_EQ(BellTones, 2);
    EXPECT_EQ(Cell(1, 1).first, 'a');
    EXPECT_EQ(Cell(1, 2).first, 'b');
    EXPECT_EQ(Cursor(), Position(1, 3));
}

TEST_F(TextOutput, AFullLineLeavesAWrapPendingThatTheNextPrintResolves) {
    const std::string line(80, 'x');
    struct Case {
        const char* next;
        std::int32_t newline;
        Position cursor;
        int code; // in column 1 of row 2
    };
    const Case cases[] = {
        {"",  1, {2, 1},  0x20}, // one line break, not two
        {"y", 0, {2, 2},  'y' },
        {"",  0, {1, 80}, 0x20}, // nothing to print: still pending
    };
    for (const Case& c : cases) {
        SetUp();
        Print(line);
        EXPECT_EQ(Cursor(), Position(1, 80));
        EXPECT_EQ(Destination().wrapPending, 1);
        Print(c.next, c.newline);
        EXPECT_EQ(Cursor(), c.cursor) << c.next << c.newline;
        EXPECT_EQ(Cell(2, 1).first, c.code);
        TearDown();
    }
}

TEST_F(TextOutput, The81stCharacterGoesToColumn1OfTheNextRow) {
    Print(std::string(80, 'x') + "z");
    EXPECT_EQ(Cell(2, 1).first, 'z');
    EXPECT_EQ(Cursor(), Position(2, 2));
    EXPECT_EQ(Destination().wrapPending, 0);
}

TEST_F(TextOutput, ANewLineAtTheViewBottomScrollsTheViewAndLeavesTheLastRow) {
    // Given a marked first, 24th and last row
    Print("top", 1);
    MoveTo(24, 1);
    Print("bottom");
    MoveTo(25, 1);
    Print("last");
    // When a newline is printed on row 24
    MoveTo(24, 7);
    Print("", 1);
    // Then rows moved up, the new row 24 is blank in the current colours and row 25 stayed
    EXPECT_EQ(Cell(23, 1).first, 'b');
    EXPECT_EQ(Cell(1, 1).first, 0x20);
    EXPECT_EQ(Cell(24, 1), std::make_pair(0x20, 0x07));
    EXPECT_EQ(Cell(25, 1).first, 'l');
    EXPECT_EQ(Cursor(), Position(24, 1));
}

TEST_F(TextOutput, ANewLineFromTheLastRowScrollsAndLandsOnTheViewBottom) {
    MoveTo(25, 1);
    Print("last", 1);
    EXPECT_EQ(Cursor(), Position(24, 1));
    EXPECT_EQ(Cell(25, 1).first, 'l');
}

TEST_F(TextOutput, TabsStopEveryEightColumns) {
    const std::pair<int, int> cases[] = {
        {1,  9 },
        {8,  9 },
        {9,  17},
        {16, 17},
    };
    for (const auto& [from, to] : cases) {
        MoveTo(3, from);
        Print("\t");
        EXPECT_EQ(Cursor(), Position(3, to)) << "from " << from;
    }
}

TEST_F(TextOutput, ControlCharactersMoveTheCursorAndPrintNothing) {
    struct Case {
        Position from;
        const char* text;
        Position to;
    };
    const Case cases[] = {
        {{5, 10},  "\x1C", {5, 11} }, // right
        {{5, 80},  "\x1C", {6, 1}  }, // right past the last column
        {{24, 80}, "\x1C", {24, 80}}, // not past the view's end
        {{5, 10},  "\x1D", {5, 9}  }, // left
        {{5, 1},   "\x1D", {4, 80} }, // left to the row above
        {{1, 1},   "\x1D", {1, 1}  }, // not before the view's start
        {{5, 10},  "\x1E", {4, 10} }, // up
        {{1, 10},  "\x1E", {1, 10} },
        {{5, 10},  "\x1F", {6, 10} }, // down
        {{24, 10}, "\x1F", {24, 10}},
        {{5, 10},  "\x0B", {1, 1}  }, // home
        {{5, 10},  "\r",   {6, 1}  },
        {{5, 10},  "\n",   {6, 1}  },
    };
    for (const Case& c : cases) {
        MoveTo(c.from.first, c.from.second);
        Print(c.text);
        EXPECT_EQ(Cursor(), c.to) << int(c.text[0]) << " from " << c.from.first << ","
                                  << c.from.second;
    }
    for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(Cell(5, column).first, 0x20);
    }
}

TEST_F(TextOutput, TheFormFeedClearsTheScreen) {
    Print("text");
    MoveTo(10, 10);
    Print("\x0C");
    EXPECT_EQ(Cell(1, 1).first, 0x20);
    EXPECT_EQ(Cursor(), Position(1, 1));
}

TEST_F(TextOutput, NewLineIfNoRoomBreaksOnlyWhenTheTextDoesNotFit) {
    const StringValue tenCharacters = Text("0123456789");
    MoveTo(3, 75);
    NewLineIfNoRoom(&tenCharacters);
    EXPECT_EQ(Cursor(), Position(4, 1));
    MoveTo(3, 71);
    NewLineIfNoRoom(&tenCharacters);
    EXPECT_EQ(Cursor(), Position(3, 71));
}

TEST_F(TextOutput, NothingIsPrintedWhileAnErrorIsPending) {
    PendingError = IllegalFunctionCall;
    Print("A", 1);
    EXPECT_EQ(Cell(1, 1).first, 0x20);
    EXPECT_EQ(Cursor(), Position(1, 1));
}

// The game's 320 x 200 four-colour screen with font 8.
class PixelTextOutput : public TextScreen {
protected:
    void SetUp() override {
        TextScreen::SetUp();
        SetScreenMode(1, 0, 0, 0, ModePassed);
    }

    static bool Ink(std::uint8_t code, int x, int y) {
        return BuiltInGlyph(8, code)[y * BuiltInGlyphWidth + x] != 0;
    }
};

TEST_F(PixelTextOutput, GlyphsFollowThePrintMode) {
    struct Case {
        std::uint8_t printMode;
        std::uint32_t inkColour; // 9 = left as it was
        std::uint32_t paperColour;
    };
    constexpr std::uint32_t Kept = 9;
    const Case cases[] = {
        {3, 3,    0   },
        {1, 3,    Kept},
        {2, Kept, 0   },
    };
    for (const Case& c : cases) {
        // Given a cell filled with colour 2 and foreground 3 on 0
        ImageSurface& screen = Destination();
        FillRect(screen, 0, 0, 7, 7, 2);
        screen.printMode = c.printMode;
        MoveTo(1, 1);
        // When A is printed
        Print("A");
        // Then ink pixels and the others take the mode's colours
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const std::uint32_t wanted = Ink('A', x, y) ? c.inkColour : c.paperColour;
                ASSERT_EQ(ReadPixel(screen, x, y), wanted == Kept ? 2u : wanted)
                    << "mode " << int(c.printMode) << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(Cursor(), Position(1, 2));
    }
}

TEST_F(PixelTextOutput, TheFortiethColumnWrapsAndScrollingMovesPixelRowsButNotTheLastRow) {
    ImageSurface& screen = Destination();
    // Given ink on the last text row (row 25: pixel rows 192 to 199)
    FillRect(screen, 0, 192, 319, 199, 1);
    // When 41 characters are printed from row 24
    MoveTo(24, 1);
    Print(std::string(40, '\xDB') + "A");
    // Then the first 40 moved up a cell, row 24 holds the A and row 25 kept its pixels
    EXPECT_EQ(ReadPixel(screen, 0, 22 * 8), 3u);
    EXPECT_EQ(ReadPixel(screen, 319, 22 * 8 + 7), 3u);
    EXPECT_EQ(ReadPixel(screen, 2, 23 * 8), 3u); // top of A
    EXPECT_EQ(ReadPixel(screen, 0, 23 * 8), 0u);
    EXPECT_EQ(ReadPixel(screen, 100, 23 * 8), 0u);
    EXPECT_EQ(ReadPixel(screen, 5, 195), 1u);
    EXPECT_EQ(Cursor(), Position(24, 2));
}

TEST_F(PixelTextOutput, NewLineIfNoRoomMeasuresInPixels) {
    const StringValue fiveCharacters = Text("abcde");
    MoveTo(2, 36); // 35 cells used: 280 + 40 pixels fit
    NewLineIfNoRoom(&fiveCharacters);
    EXPECT_EQ(Cursor(), Position(2, 36));
    MoveTo(2, 37);
    NewLineIfNoRoom(&fiveCharacters);
    EXPECT_EQ(Cursor(), Position(3, 1));
}

} // namespace
} // namespace runtime
