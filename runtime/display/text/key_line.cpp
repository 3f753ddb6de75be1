/*
 * Keeps the function-key labels and draws them on the last text row of page 0. ShowKeyLine,
 * HideKeyLine and SetKeyLabel change the state and leave the work to RefreshKeyLine, which decides
 * from the shown, drawn and dirty flags whether to act. It makes page 0 the destination for a
 * while, erases the row, prints the slots through the ordinary text output, and then puts back the
 * cursor, colours and destination, so the program's own printing carries on undisturbed.
 */
#include "runtime/display/text/key_line.h"

#include <algorithm>
#include <array>
#include <string>

#include "runtime/core/errors.h"
#include "runtime/display/drawing/pixels.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/text/text_output.h"
#include "runtime/values/number_text.h"

namespace runtime {

std::int32_t KeyLineShown = 0;
std::int32_t KeyLineDrawn = 0;
std::int32_t KeyLineDirty = 0;
std::int32_t KeyLinePrinting = 0;

namespace {

constexpr int SlotCount = 12;
constexpr int NarrowSlotWidth = 8;
constexpr std::int32_t LabelKeyCount = 32; // labels of keys 1 to 10, 30 and 31
constexpr std::int32_t Key11Entry = 30;
constexpr std::int32_t Key12Entry = 31;
constexpr std::uint8_t Space = 0x20;
constexpr std::uint32_t LabelForeground = 7;
constexpr std::uint32_t OpaqueAlpha = 0xFF000000;

// Indexed directly by key number. SetKeyLabel must reject other keys before indexing, because this
// array has no bounds check of its own.
std::array<std::string, LabelKeyCount> KeyLabels;

// Control characters of a label are shown by these glyphs.
std::uint8_t LabelGlyph(std::uint8_t code) {
    switch (code) {
    case 7:
        return 14;
    case 8:
        return 254;
    case 9:
        return 26;
    case 10:
        return 60;
    case 11:
        return 127;
    case 12:
        return 22;
    case 13:
        return 27;
    case 28:
        return 16;
    case 29:
        return 17;
    case 30:
        return 24;
    case 31:
        return 25;
    default:
        return code;
    }
}

const std::string& LabelOfSlot(int key) {
    if (key <= 10) {
        return KeyLabels[static_cast<std::size_t>(key)];
    }
    return KeyLabels[key == 11 ? Key11Entry : Key12Entry];
}

// Prints one character at a column of the last row, leaving the cursor where it was put.
void PutCharacter(ImageSurface& page, std::int32_t row, std::int32_t column, std::uint8_t code) {
    page.cursorRow = static_cast<std::int16_t>(row);
    page.cursorColumn = static_cast<std::int16_t>(column);
    // Placing the cursor by hand must also cancel a wrap left over from earlier text, which
    // belongs to the old position.
    page.wrapPending = 0;
    PrintBytes(&code, 1, 0);
}

void EraseLine(ImageSurface& page, std::int32_t row, std::int32_t columns) {
    if (page.isText != 0) {
        for (std::int32_t column = 1; column <= columns; ++column) {
            PutCharacter(page, row, column, Space);
        }
        return;
    }
    const std::int32_t cellHeight = FontHeights[page.font];
    const std::int32_t top = (row - 1) * cellHeight;
    // Cuts the row off at the page's bottom when the height is not a whole number of cells; the
    // test below then skips an empty band.
    const std::int32_t bottom = std::min<std::int32_t>(top + cellHeight, page.height) - 1;
    if (top <= bottom) {
        FillRect(page, 0, top, page.width - 1, bottom, page.background | OpaqueAlpha);
    }
}

void DrawSlots(ImageSurface& page, std::int32_t row, std::int32_t columns) {
    // Slots share the width evenly but are at least 8 columns, and then fewer keys fit. 132
    // columns give twelve slots of 11; 80 columns would give 6, so the width becomes 8 and keys 1
    // to 10 cover the row; 40 columns show keys 1 to 5. A page narrower than 8 columns gets one
    // slot.
    int slotWidth = columns / SlotCount;
    int covered = SlotCount * slotWidth;
    if (columns < NarrowSlotWidth) {
        slotWidth = columns;
        covered = columns;
    } else if (slotWidth < NarrowSlotWidth) {
        slotWidth = NarrowSlotWidth;
        covered = columns / NarrowSlotWidth * NarrowSlotWidth;
    }
    const std::uint32_t foreground = page.foreground;
    const std::uint32_t background = page.background;
    for (int key = 1; key <= SlotCount; ++key) {
        const int first = (key - 1) * slotWidth + 1;
        if (first > covered) {
            break;
        }
        // One past the slot's last column. Number and label both stop there, so long labels are
        // cut instead of running into the next slot.
        const int end = std::min(key * slotWidth + 1, columns + 1);
        // The previous slot's label may have changed the colours, so each number starts again from
        // the page's own.
        page.foreground = foreground;
        page.background = background;
        const StringValue* number = IntegerText(std::int32_t{key});
        int column = first;
        // The number's text starts with the sign's space, which the line leaves out.
        for (std::uint32_t i = 1; i < number->length && column < end; ++i) {
            PutCharacter(page, row, column++, number->bytes[i]);
        }
        const std::string& label = LabelOfSlot(key);
        if (label.empty()) {
            continue;
        }
        if (page.isText != 0) {
            // On a text page the label stands out from its number: colour 0 on 7 when the
            // background is 0, otherwise 7 on 0.
            page.foreground = background == 0 ? 0 : LabelForeground;
            page.background = background == 0 ? LabelForeground : 0;
        }
        // Runs to the slot's end, not the label's, so trailing spaces extend the label's colours
        // over the slot. In an 8-column slot, key 1 leaves 7 columns for the label and key 10
        // leaves 6.
        for (std::size_t i = 0; column < end; ++i) {
            const std::uint8_t code =
                i < label.size() ? LabelGlyph(static_cast<std::uint8_t>(label[i])) : Space;
            PutCharacter(page, row, column++, code);
        }
    }
}

} // namespace

void ShowKeyLine() {
    KeyLineShown = 1;
    RefreshKeyLine();
}

void HideKeyLine() {
    KeyLineShown = 0;
    RefreshKeyLine();
}

void RefreshKeyLine() {
    // Dirty forces a redraw even when the shown state has not changed. Clearing the flag first
    // uses the request up, whether or not the line is shown.
    if (KeyLineDirty != 0) {
        KeyLineDirty = 0;
        if (KeyLineShown == 0) {
            return;
        }
    } else if (KeyLineShown == KeyLineDrawn) {
        return;
    } else {
        KeyLineDrawn = KeyLineShown;
    }
    if (PageTable[0] == 0) {
        return;
    }
    // Printing goes to the current destination, so page 0 has to take its place until the line is
    // done. Index 0 stands for no destination and is restored with Clear.
    const std::int32_t destination = DestinationImage.index;
    ImageSurface& page = ImageRecord(PageTable[0]);
    DestinationImage.Set(PageTable[0], &page);
    const std::int16_t column = page.cursorColumn;
    const std::int16_t row = page.cursorRow;
    const std::uint8_t wrapPending = page.wrapPending;
    const std::uint32_t foreground = page.foreground;
    const std::uint32_t background = page.background;

    const std::int32_t lastRow = TextGridRows(page);
    const std::int32_t columns = TextGridColumns(page);
    // Must be set before any character is printed and cleared before returning, or later program
    // text would have its control characters shown as glyphs.
    KeyLinePrinting = 1;
    EraseLine(page, lastRow, columns);
    if (KeyLineShown == 1) {
        DrawSlots(page, lastRow, columns);
    }
    KeyLinePrinting = 0;

    page.cursorColumn = column;
    page.cursorRow = row;
    page.wrapPending = wrapPending;
    page.foreground = foreground;
    page.background = background;
    if (destination == 0) {
        DestinationImage.Clear();
    } else {
        DestinationImage.Set(destination, &ImageRecord(destination));
    }
}

void SetKeyLabel(std::int32_t key, const StringValue* text) {
    if (ErrorPending()) {
        return;
    }
    const bool labelled = (key >= 1 && key <= 10) || key == Key11Entry || key == Key12Entry;
    // A null text counts as empty and clears the label.
    const std::uint32_t length = text == nullptr ? 0 : text->length;
    if (!labelled || length > LongestKeyLabel) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    std::string& label = KeyLabels[static_cast<std::size_t>(key)];
    if (length == 0) {
        label.clear();
    } else {
        label.assign(reinterpret_cast<const char*>(text->bytes), length);
    }
    // Without this mark RefreshKeyLine would see the same shown state as before and return without
    // drawing the new label.
    KeyLineDirty = 1;
    RefreshKeyLine();
}

// Sets the state directly and does not refresh, so nothing is drawn or erased on the page.
void ResetKeyLine() {
    KeyLineShown = 0;
    KeyLineDrawn = 0;
    KeyLineDirty = 0;
    for (std::string& label : KeyLabels) {
        label.clear();
    }
}

} // namespace runtime
