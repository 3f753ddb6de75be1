// The start-up text screen with the label line and string stores reset, and helpers to print
// and to read cells and pixels of the destination.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "runtime/display/drawing/pixels.h"
#include "runtime/display/fonts/font_loading.h"
#include "runtime/display/fonts/glyphs.h"
#include "runtime/display/text/key_line.h"
#include "runtime/display/text/text_output.h"
#include "runtime/display/text/text_width.h"
#include "runtime/values/string_store.h"
#include "tests/display/pages/screen_fixture.h"

namespace runtime {

// Base for the text tests. Its helpers work on whatever page is the destination at the time of the
// call, so they keep working after a test changes the mode or page.
class TextScreen : public StartUpScreen {
protected:
    // A derived fixture that overrides this must call it first, before setting its own mode. Tests
    // that loop over fresh screens also call it directly, paired with TearDown.
    void SetUp() override {
        ResetKeyLine();
        ResetTextWidth();
        StartUpScreen::SetUp();
        ResetStringStores();
        LoadGlyphTables();
    }

    void TearDown() override {
        ResetLoadedFonts();
        ResetKeyLine();
        StartUpScreen::TearDown();
    }

    // Borrows the characters without copying, so the text must outlive the value. The length comes
    // from the view and no terminating zero is needed.
    static StringValue Text(std::string_view text) {
        StringValue value;
        value.bytes = reinterpret_cast<std::uint8_t*>(const_cast<char*>(text.data()));
        value.length = static_cast<std::uint32_t>(text.size());
        value.isReadOnly = 1;
        return value;
    }

    static void Print(std::string_view text, std::int32_t newline = 0) {
        const StringValue value = Text(text);
        PrintText(&value, newline);
    }

    // Take the reference again after a mode change, which can dispose of the page it refers to.
    static ImageSurface& Destination() {
        return *DestinationImage.Get();
    }

    // Character and attribute of a cell of the destination (1-based).
    static std::pair<int, int> Cell(int row, int column) {
        const ImageSurface& image = Destination();
        // Two bytes a cell, character first: with 80 columns, row 2 column 1 is at (80 + 0) * 2 =
        // 160. This holds for text pages only; use ReadPixel on pixel screens.
        const std::size_t at = (static_cast<std::size_t>(row - 1) * image.width + column - 1) * 2;
        return {image.pixels[at], image.pixels[at + 1]};
    }

    static std::pair<int, int> Cursor() {
        return {Destination().cursorRow, Destination().cursorColumn};
    }

    // Writes the record directly, without the range checks or screen growth of SetCursorPosition.
    // It drops a pending wrap, so a test that needs one must set it afterwards.
    static void MoveTo(int row, int column) {
        Destination().cursorRow = static_cast<std::int16_t>(row);
        Destination().cursorColumn = static_cast<std::int16_t>(column);
        Destination().wrapPending = 0;
    }
};

} // namespace runtime
