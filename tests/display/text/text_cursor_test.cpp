/*
 * Moves the cursor through SetCursorPosition and checks position, visibility, shape and the errors
 * for bad arguments. Flags say which arguments count; the others keep their present values. A row
 * below the text view can also enlarge the start-up screen, but only while that screen has not
 * been changed, which the last two tests tell apart.
 */
#include "runtime/display/text/text_cursor.h"
#include "tests/display/text/text_fixture.h"

namespace runtime {
namespace {

class TextCursor : public TextScreen {};

constexpr std::uint32_t RowAndColumn = CursorRowGiven | CursorColumnGiven;

TEST_F(TextCursor, PositionsInsideTheGridMoveTheCursorAndClearWrapPending) {
    struct Case {
        std::int32_t row, column;
        std::uint32_t passed;
        std::pair<int, int> cursor;
    };
    // The zeros in the second and third rows have no flag, so they are ignored: from (3, 5), row
    // 10 alone gives (10, 5).
    const Case cases[] = {
        {25, 80, RowAndColumn,      {25, 80}}, // the last row is allowed
        {10, 0,  CursorRowGiven,    {10, 5} },
        {0,  40, CursorColumnGiven, {3, 40} }, // the row stays
    };
    for (const Case& c : cases) {
        MoveTo(3, 5);
        // Must follow MoveTo, which clears the flag and would leave nothing to test.
        Destination().wrapPending = 1;
        SetCursorPosition(c.row, c.column, 0, 0, 0, c.passed);
        EXPECT_EQ(TakeError(), 0);
        EXPECT_EQ(Cursor(), c.cursor);
        EXPECT_EQ(Destination().wrapPending, 0);
    }
}

TEST_F(TextCursor, BadArgumentsRaise5AndChangeNothing) {
    struct Case {
        std::int32_t row, column, cursor, start, stop;
        std::uint32_t passed;
    };
    const Case cases[] = {
        {0, 1,  0, 0, 0,  CursorRowGiven                        },
        {1, 81, 0, 0, 0,  RowAndColumn                          },
        {1, 0,  0, 0, 0,  CursorColumnGiven                     },
        {1, 1,  2, 0, 0,  CursorRowGiven | CursorVisibilityGiven},
        {1, 1,  1, 0, 32, CursorRowGiven | CursorShapeGiven     },
    };
    for (const Case& c : cases) {
        MoveTo(3, 5);
        SetCursorPosition(c.row, c.column, c.cursor, c.start, c.stop, c.passed);
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << c.row << " " << c.column;
        EXPECT_EQ(Cursor(), std::make_pair(3, 5));
        EXPECT_EQ(Destination().cursorVisible, 0);
    }
}

TEST_F(TextCursor, VisibilityAndShapeApplyToEveryPage) {
    // Row and column are passed as 0 without their flags, so they raise no error here.
    SetCursorPosition(0, 0, 1, 0, 7, CursorVisibilityGiven | CursorShapeGiven);
    for (std::size_t page = 0; page < PageTable.size(); ++page) {
        EXPECT_EQ(Page(page).cursorVisible, 1) << page;
        EXPECT_EQ(Page(page).cursorStop, 7) << page;
    }
}

TEST_F(TextCursor, ARowBelowTheViewGrowsTheStartUpScreenOnce) {
    // Given text on row 25 and colours of its own
    MoveTo(25, 1);
    Print("kept");
    // Set on the record after printing, to show that the larger screen takes over the current
    // foreground instead of the default 7.
    Destination().foreground = 14;
    // When row 30 is asked for
    SetCursorPosition(30, 2, 0, 0, 0, RowAndColumn);
    // Then the screen is 80 x 50 with the first 25 rows kept
    EXPECT_EQ(TakeError(), 0);
    EXPECT_EQ(Destination().width, 80);
    EXPECT_EQ(Destination().height, 50);
    // 50 rows of font 8 take the same 400 pixel rows as 25 rows of font 16.
    EXPECT_EQ(Destination().font, 8);
    EXPECT_EQ(Cell(25, 1).first, 'k');
    EXPECT_EQ(Cursor(), std::make_pair(30, 2));
    EXPECT_EQ(Destination().foreground, 14u);
    // And only once: row 50 is the last row, 51 is refused
    SetCursorPosition(51, 0, 0, 0, 0, CursorRowGiven);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
}

TEST_F(TextCursor, AfterAWidthChangeARowBelowTheViewRaises5) {
    // Asks for the 80 columns the screen already has. Even so, the call ends the start-up state,
    // and row 30 is then refused instead of enlarging the screen.
    SetTextWidth(0, 80, 0, TextColumnsGiven);
    SetCursorPosition(30, 0, 0, 0, 0, CursorRowGiven);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    EXPECT_EQ(Destination().height, 25);
}

} // namespace
} // namespace runtime
