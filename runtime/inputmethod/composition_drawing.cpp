/*
 * Paints the text being composed along the top edge of the overlay, from left to right.
 * DrawComposition takes the text, caret and target clause from the input-method library, cuts the
 * text into runs and draws each one where the run before it ended. Every piece, the caret
 * included, is rendered to an image and copied in by Paint, and the width Paint returns moves the
 * position on.
 */
#include "runtime/inputmethod/composition_drawing.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "inputmethod/input_method.h"
#include "runtime/display/fonts/truetype_glyph.h"

namespace inputmethod {

namespace {

// Renders the text and copies it onto the overlay at (x, 0), clipped; returns its width.
int Paint(runtime::OverlayImage& overlay, void* font, std::u16string_view text, int x,
          std::uint32_t foreground, std::uint32_t background) {
    runtime::TextImage image;
    if (!runtime::RenderTrueTypeText(font, text, foreground, background, image)) {
        // With a width of 0 the next piece lands at the same x, as if this one were empty.
        return 0;
    }
    const int rows = std::min(image.height, runtime::OverlayPixelHeight);
    // Columns left of the overlay are skipped: at x = -3 copying starts at image column 3 and
    // overlay column 0. Text wholly outside gives left >= right, and the loop below copies
    // nothing.
    const int left = std::max(x, 0);
    const int right = std::min(x + image.width, runtime::OverlayPixelWidth);
    for (int y = 0; y < rows && left < right; ++y) {
        const std::uint32_t* source =
            image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width + (left - x);
        std::copy(source, source + (right - left),
                  overlay.pixels + static_cast<std::ptrdiff_t>(y) * runtime::OverlayPixelWidth +
                      left);
    }
    // This is the unclipped width, so OverlayWidth can end up larger than OverlayPixelWidth.
    return image.width;
}

// A half-open range [start, end) of UTF-16 units drawn in one pair of colours.
struct Run {
    int start = 0;
    int end = 0;
    bool clause = false;
};

// The runs of a text of `length` units with the target clause at [clauseStart, +clauseLength).
std::vector<Run> CutRuns(int length, int clauseStart, int clauseLength) {
    if (clauseLength <= 0) {
        return {
            {0, length, false}
        };
    }
    // Clamping keeps the substrings taken later inside the text: for length 5, a clause at 3 of
    // length 4 ends at 5 instead of 7, giving the runs [0, 3) and [3, 5).
    const int start = std::clamp(clauseStart, 0, length);
    const int end = std::clamp(clauseStart + clauseLength, start, length);
    std::vector<Run> runs;
    if (start > 0) {
        runs.push_back({0, start, false});
    }
    runs.push_back({start, end, true});
    if (end < length) {
        runs.push_back({end, length, false});
    }
    return runs;
}

} // namespace

int DrawCaret(runtime::OverlayImage& overlay, void* font, int x) {
    return Paint(overlay, font, u"|", x, OverlayBlack, OverlayWhite);
}

int DrawCompositionSegment(runtime::OverlayImage& overlay, void* font, std::u16string_view text,
                           int x, std::uint32_t foreground, std::uint32_t background, int caret) {
    int width = 0;
    if (caret < 0) {
        width = Paint(overlay, font, text, x, foreground, background);
    } else {
        // A caret beyond the text is drawn after its last unit.
        const std::size_t split =
            std::min<std::size_t>(static_cast<std::size_t>(caret), text.size());
        width += Paint(overlay, font, text.substr(0, split), x, foreground, background);
        width += DrawCaret(overlay, font, x + width);
        width += Paint(overlay, font, text.substr(split), x + width, foreground, background);
    }
    runtime::OverlayWidth = x + width;
    return width;
}

void DrawComposition(runtime::OverlayImage& overlay, void* font, int x) {
    const InputMethodChar* units = InputMethod_GetCurrentEditingString();
    // A string cannot be built from a null pointer, so no editing string counts as empty text;
    // CutRuns still yields a run then, and the caret can be drawn.
    const std::u16string text =
        units == nullptr ? std::u16string() : reinterpret_cast<const char16_t*>(units);
    const int length = static_cast<int>(text.size());
    const int caret = InputMethod_GetCurrentCursorPosition();
    bool caretPlaced = false;
    for (const Run& run : CutRuns(length, InputMethod_GetCurrentCompositionPosition(),
                                  InputMethod_GetCurrentCompositionLength())) {
        // The first run that ends at or after the caret takes it, and caretPlaced keeps later runs
        // from drawing it again. With runs [0, 2) and [2, 5), a caret at 2 closes the first run,
        // and a caret at 4 becomes index 2 of the second.
        const bool holdsCaret = !caretPlaced && caret <= run.end;
        caretPlaced = caretPlaced || holdsCaret;
        x += DrawCompositionSegment(
            overlay, font, std::u16string_view(text).substr(run.start, run.end - run.start), x,
            run.clause ? OverlayWhite : OverlayBlack, run.clause ? OverlayBlack : OverlayWhite,
            holdsCaret ? caret - run.start : -1);
    }
}

} // namespace inputmethod
