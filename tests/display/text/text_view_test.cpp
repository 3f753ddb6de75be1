/*
 * Checks that setting a text view moves the view's rows and the cursor of the destination
 * together, and that a refused range leaves both alone.
 */
#include "runtime/display/text/text_view.h"
#include "tests/display/text/text_fixture.h"

namespace runtime {
namespace {

class TextView : public TextScreen {};

TEST_F(TextView, ARangeOrTheWholeGridBecomesTheViewWithTheCursorAtItsStart) {
    MoveTo(10, 20);
    // The flag is set by hand, so the zero expected below can only come from the call.
    Destination().wrapPending = 1;

    SetTextView(25, 25, true);
    EXPECT_EQ(TakeError(), 0);
    EXPECT_EQ(Destination().viewTop, 25);
    EXPECT_EQ(Destination().viewBottom, 25);
    EXPECT_EQ(Cursor(), std::make_pair(25, 1));
    EXPECT_EQ(Destination().wrapPending, 0);

    // With the last argument false, the zeros are not taken as a range: the view becomes rows 1 to
    // 25.
    SetTextView(0, 0, false);
    EXPECT_EQ(Destination().viewTop, 1);
    EXPECT_EQ(Destination().viewBottom, 25);
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(TextView, BadRangesRaise5AndChangeNothing) {
    SetTextView(3, 20, true);
    MoveTo(5, 7);
    // In turn: a top above row 1, a row past the last one of 25, a top below its bottom, and a
    // bottom past the last row.
    const std::pair<int, int> ranges[] = {
        {0,  5 },
        {26, 26},
        {10, 9 },
        {1,  26}
    };
    for (const auto& [top, bottom] : ranges) {
        SetTextView(top, bottom, true);
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << top << " " << bottom;
        EXPECT_EQ(Destination().viewTop, 3);
        EXPECT_EQ(Destination().viewBottom, 20);
        EXPECT_EQ(Cursor(), std::make_pair(5, 7));
    }
}

} // namespace
} // namespace runtime
