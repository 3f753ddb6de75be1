#include <string>

#include "runtime/display/text/screen_clear.h"
#include "tests/display/text/text_fixture.h"

namespace runtime {
namespace {

class KeyLine : public TextScreen {
protected:
    static std::string Row(int row) {
        std::string text;
        for (int column = 1; column <= Destination().width; ++column) {
            text += static_cast<char>(Cell(row, column).first);
        }
        return text;
    }
};

TEST_F(KeyLine, ShownLineHasTwelveSlotsWithLabelsInReverseVideo) {
    // Given a label for key 2 (with a tab), cursor elsewhere
    const StringValue two = Text("RUN\t");
    SetKeyLabel(2, &two);
    MoveTo(7, 9);
    // When the line is shown
    ShowKeyLine();
    // Then row 25 holds ten 8-column slots (80 / 12 is too narrow), the tab shown as a glyph;
    // the cursor and colours are restored
    EXPECT_EQ(Row(25), std::string("1       2RUN\x1A   3       4       5       6       7       ") +
                           "8       9       10      ");
    EXPECT_EQ(Cell(25, 1).second, 0x07);
    EXPECT_EQ(Cell(25, 10).second, 0x70);
    EXPECT_EQ(Cell(25, 16).second, 0x70);
    EXPECT_EQ(Cursor(), std::make_pair(7, 9));
    EXPECT_EQ(Destination().foreground, 7u);
    // And hiding it erases the row
    HideKeyLine();
    EXPECT_EQ(Row(25), std::string(80, ' '));
}

TEST_F(KeyLine, ItIsRedrawnAfterAClearAndAModeChange) {
    ShowKeyLine();
    ClearScreen(0, 0, ClearMethodGiven);
    EXPECT_EQ(Cell(25, 1).first, '1');
    SetScreenMode(0, 0, 0, 0, ModePassed | ColourSwitchPassed);
    EXPECT_EQ(Cell(25, 1).first, '1');
}

TEST_F(KeyLine, HidingAtStartFindsNothingToDo) {
    MoveTo(25, 1);
    Print("mine");
    HideKeyLine();
    EXPECT_EQ(Cell(25, 1).first, 'm');
}

TEST_F(KeyLine, BadLabelsRaise5) {
    const StringValue sixteen = Text("0123456789ABCDEF");
    const StringValue label = Text("x");
    SetKeyLabel(1, &sixteen);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    SetKeyLabel(11, &label);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
}

TEST_F(KeyLine, OnAPixelScreenTheLineIsDrawnWithGlyphs) {
    SetScreenMode(1, 0, 0, 0, ModePassed);
    ShowKeyLine();
    // 40 columns: slots of 8; key 1's digit at pixel row 192
    bool ink = false;
    for (int y = 192; y < 200; ++y) {
        for (int x = 0; x < 8; ++x) {
            ink = ink || ReadPixel(Destination(), x, y) != 0;
        }
    }
    EXPECT_TRUE(ink);
    EXPECT_EQ(ReadPixel(Destination(), 0, 0), 0u);
}

} // namespace
} // namespace runtime
