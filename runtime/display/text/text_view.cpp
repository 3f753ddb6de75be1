/*
 * Checks a requested range against the destination's grid before storing anything, so a refused
 * range leaves the old view and cursor as they were.
 */
#include "runtime/display/text/text_view.h"

#include "runtime/core/errors.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/selections.h"

namespace runtime {

void SetTextView(std::int32_t top, std::int32_t bottom, bool useRange) {
    if (ErrorPending()) {
        return;
    }
    ImageSurface& image = *DestinationImage.Get();
    const int rows = TextGridRows(image);
    if (useRange) {
        if (top <= 0 || top > rows || bottom < top || bottom > rows) {
            RaiseError(IllegalFunctionCall);
            return;
        }
    } else {
        top = 1;
        bottom = rows;
    }
    image.viewTop = static_cast<std::int16_t>(top);
    image.viewBottom = static_cast<std::int16_t>(bottom);
    image.cursorRow = static_cast<std::int16_t>(top);
    image.cursorColumn = 1;
    // Cleared along with the cursor move, so that a wrap pending at the old position does not
    // carry over.
    image.wrapPending = 0;
}

} // namespace runtime
