/*
 * Checks how a composition is painted into an overlay by posting a change event to the input
 * method queue, drawing, and sampling pixels. Text outside the clause is black on white and the
 * clause is inverted, so one background pixel tells the two apart. The expected positions come
 * from rendering each piece separately with the same font and adding up the widths. The drawing
 * code also reports its right edge through the global runtime::OverlayWidth, which the tests read
 * after the call.
 */
#include "runtime/inputmethod/composition_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inputmethod/input_method.h"
#include "runtime/display/fonts/truetype_glyph.h"

namespace inputmethod {

namespace {

const std::string FontPath = std::string(TEST_FONT_DIR) + "/DejaVuSans.ttf";
// Letters without ascenders or descenders leave the bottom row to the background.
const std::u16string Composed = u"aceno";

// A piece of the drawn composition: text in normal or clause colours, or the caret.
struct Piece {
    std::u16string text;
    bool clause = false;
    bool caret = false;
};

struct ClauseCase {
    const char* what;
    int clauseStart;
    int clauseLength;
    int caret;
    std::vector<Piece> pieces; // left to right
};

class CompositionDrawing : public ::testing::Test {
protected:
    // InputMethod_Init returns 1 when it is already running, so the Quit before it is what makes
    // the expected 0 certain.
    void SetUp() override {
        ASSERT_TRUE(runtime::InitTrueType());
        font = runtime::OpenTrueTypeFont(FontPath, 20);
        ASSERT_NE(font, nullptr);
        InputMethod_Quit();
        ASSERT_EQ(InputMethod_Init(), 0);
        overlay = std::make_unique<runtime::OverlayImage>();
    }
    // Undoes the set-up in reverse: the font is closed while the font library is still running.
    void TearDown() override {
        InputMethod_Quit();
        runtime::CloseTrueTypeFont(font);
        runtime::QuitTrueType();
    }

    int Width(const std::u16string& text) const {
        runtime::TextImage image;
        runtime::RenderTrueTypeText(font, text, OverlayBlack, OverlayWhite, image);
        return image.width;
    }
    // Pixels are stored row by row; there is no bounds check, so callers must stay inside the
    // overlay.
    std::uint32_t Pixel(int x, int y) const {
        return overlay->pixels[y * runtime::OverlayPixelWidth + x];
    }

    void* font = nullptr;
    std::unique_ptr<runtime::OverlayImage> overlay;
};

TEST_F(CompositionDrawing, RunsAreCutAtTheClauseAndTheCaretSitsInItsRun) {
    // The last case has a clause of 3 + 5 = 8 on a text of 5 letters: the clause is cut at the end
    // of the text, leaving "no" inverted.
    const ClauseCase cases[] = {
        {"no clause",                             0, 0, 2, {{u"ac"}, {u"", false, true}, {u"eno"}}             },
        {"clause is the whole text",              0, 5, 5, {{u"aceno", true}, {u"", true, true}}               },
        {"clause at the start, caret at the end",
         0,                                          2,
         5,                                                {{u"ac", true}, {u"eno"}, {u"", false, true}}       },
        {"clause inside, caret at its end",
         2,                                          2,
         4,                                                {{u"ac"}, {u"en", true}, {u"", true, true}, {u"o"}} },
        {"clause to the end, caret before it",
         3,                                          5,
         1,                                                {{u"a"}, {u"", false, true}, {u"ce"}, {u"no", true}}},
    };
    const int caretWidth = Width(u"|");
    // Row 23 lies below the letters and shows the run's background; row 12 crosses the caret's
    // bar.
    const int bottom = 23;
    const int middle = 12;
    for (const ClauseCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case starts afresh: what the last one opened is closed first.
        TearDown();
        SetUp();
        std::fill(std::begin(overlay->pixels), std::end(overlay->pixels), OverlayWhite);
        InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHANGE,
                              reinterpret_cast<const InputMethodChar*>(Composed.c_str()),
                              test.caret, test.clauseStart, test.clauseLength);
        DrawComposition(*overlay, font, 0);

        // Walks the pieces from the left edge; x is where the next one must begin, so a wrong
        // width shifts the later samples.
        int x = 0;
        for (const Piece& piece : test.pieces) {
            if (piece.caret) {
                // The caret is black on white, inside a clause run too.
                EXPECT_EQ(Pixel(x, middle), OverlayWhite) << "caret at " << x;
                // The bar glyph has blank columns beside its stroke, so one black pixel anywhere
                // in its width is enough.
                bool inked = false;
                for (int column = x; column < x + caretWidth; ++column) {
                    inked = inked || Pixel(column, middle) == OverlayBlack;
                }
                EXPECT_TRUE(inked) << "caret at " << x;
                x += caretWidth;
                continue;
            }
            const int width = Width(piece.text);
            EXPECT_EQ(Pixel(x + width / 2, bottom), piece.clause ? OverlayBlack : OverlayWhite)
                << "piece at " << x;
            x += width;
        }
        // The reported width must equal the sum of the pieces, caret included.
        EXPECT_EQ(runtime::OverlayWidth, x);
    }
}

TEST_F(CompositionDrawing, CancelledCompositionLeavesOnlyTheCaret) {
    std::fill(std::begin(overlay->pixels), std::end(overlay->pixels), OverlayWhite);
    // Cancelling is posted as an empty string, because a change event with a null text is refused.
    InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHANGE,
                          reinterpret_cast<const InputMethodChar*>(u""), 0, 0, 0);
    DrawComposition(*overlay, font, 0);
    EXPECT_EQ(runtime::OverlayWidth, Width(u"|"));
}

TEST_F(CompositionDrawing, SegmentWithoutCaretIsTheRenderedText) {
    // A caret of -1 means none is drawn. The call returns the segment's own width, while
    // OverlayWidth holds the absolute right edge, here the start at 100 plus that width.
    EXPECT_EQ(DrawCompositionSegment(*overlay, font, u"ce", 100, OverlayBlack, OverlayWhite, -1),
              Width(u"ce"));
    EXPECT_EQ(runtime::OverlayWidth, 100 + Width(u"ce"));
}

} // namespace

} // namespace inputmethod
