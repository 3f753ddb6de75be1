// Incremental drawing of text pages: a cell is drawn only when its character or attribute
// changed, when the cursor or the blink phase changes its look, or when the cursor left it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "runtime/display/fonts/font_table.h"
#include "runtime/display/fonts/glyphs.h"
#include "runtime/display/fonts/truetype_glyph.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/refresh/detail/cursor_shape.h"
#include "runtime/display/refresh/detail/page_drawing.h"

namespace runtime::detail {

namespace {

// The whole palette is compared and copied, so a text page's palette must hold 256 entries.
constexpr int PaletteSize = 256;
// An attribute holds the blink flag in bit 7, the background in bits 4 to 6 and the foreground in
// bits 0 to 3.
constexpr std::uint8_t BlinkBit = 0x80;

// What the canvas shows now, as far as text pages know. DrawTextPage compares the page with it and
// updates it cell by cell, but the cursor and the phases only after all cells are done.
struct TextShadow {
    std::vector<std::uint8_t> cells; // character and attribute of every cell as last drawn
    std::array<std::uint32_t, PaletteSize> palette{};
    int cursorColumn = -1; // 0-based cell of the cursor last drawn
    int cursorRow = -1;
    int cursorPhase = 0;
    int blinkPhase = 0;
    std::vector<std::uint32_t> rowColours; // one cell row, reused
    GlyphImage trueTypeGlyph;              // the last TrueType character rendered
};

TextShadow shadow;

// Where a cell's ink comes from: a built-in glyph, or a rendered TrueType character.
struct GlyphSource {
    // When both pointers are null, DrawCell fills the cell with the background and does not call
    // Ink.
    const std::uint8_t* builtIn = nullptr;
    bool doubleWidth = false;
    const GlyphImage* trueType = nullptr;

    bool Ink(int x, int y) const {
        // In a double-width font each glyph column covers two pixels: x 6 and x 7 both read column
        // 3.
        if (builtIn != nullptr) {
            return builtIn[y * BuiltInGlyphWidth + (doubleWidth ? x / 2 : x)] != 0;
        }
        // TrueType cells start at the rendered image's second row; a smaller image has no ink
        // where it does not reach.
        const int imageRow = y + 1;
        // Tested before the index is formed, because a narrow character's image can be smaller
        // than the cell.
        if (x >= trueType->width || imageRow >= trueType->height) {
            return false;
        }
        return trueType->ink[static_cast<std::size_t>(imageRow * trueType->width + x)] != 0;
    }
};

bool DoubleWidthFont(int font) {
    return font == 9 || font == 15 || font == 17;
}

// A TrueType character is rendered into the one shared image, so the result holds only until the
// next call; DrawCell finishes its cell before another is asked for.
GlyphSource SourceFor(int font, std::uint8_t code) {
    if (font >= FirstTrueTypeFont) {
        RenderTrueTypeCharacter(FontHandles[font], Cp437ToUnicode[code], shadow.trueTypeGlyph);
        return GlyphSource{nullptr, false, &shadow.trueTypeGlyph};
    }
    return GlyphSource{BuiltInGlyph(font, code), DoubleWidthFont(font), nullptr};
}

struct CellPlace {
    int column = 0;
    int row = 0;
    int width = 0;
    int height = 0;
};

// Draws one cell row by row through the shared row buffer, which must already be at least
// cell.width long. Attribute 0x9E means background 1, foreground 14 and blinking; in the hidden
// phase its ink becomes colour 1 as well, so the character vanishes into its background.
void DrawCell(const ImageSurface& page, const FrameCanvas& canvas, const CellPlace& cell,
              std::uint8_t code, std::uint8_t attribute, bool blinkHidden, bool showCursor) {
    const int background = (attribute >> 4) & 7;
    const int foreground = blinkHidden && (attribute & BlinkBit) != 0 ? background : attribute & 15;
    const std::uint32_t ink = page.palette[foreground];
    const std::uint32_t paper = page.palette[background];
    const GlyphSource glyph = SourceFor(page.font, code);
    const CursorRows cursor =
        showCursor ? CursorShapeRows(page.cursorStart, page.cursorStop, cell.height) : CursorRows{};
    // Taken from the attribute itself and not from the blinked foreground, so the cursor stays
    // visible while the character under it is hidden.
    const std::uint32_t cursorColour = page.palette[attribute & 15];
    std::uint32_t* colours = shadow.rowColours.data();
    for (int y = 0; y < cell.height; ++y) {
        if (y >= cursor.first && y < cursor.first + cursor.count) {
            std::fill_n(colours, cell.width, cursorColour);
        } else if (glyph.builtIn == nullptr && glyph.trueType == nullptr) {
            std::fill_n(colours, cell.width, paper);
        } else {
            for (int x = 0; x < cell.width; ++x) {
                colours[x] = glyph.Ink(x, y) ? ink : paper;
            }
        }
        PutPageRow(canvas, cell.column * cell.width, cell.row * cell.height + y, colours,
                   cell.width);
    }
}

} // namespace

// Compares every cell with the shadow and draws those that differ or whose cursor or blink look
// changed. A page without pixels, palette or a valid font is left undrawn, with the shadow
// untouched.
bool DrawTextPage(const ImageSurface& page, const FrameCanvas& canvas, std::uint32_t refreshCount,
                  ChangedArea& changed) {
    const int font = page.font;
    if (page.pixels == nullptr || page.palette == nullptr || font < 0 || font >= FontCount) {
        return false;
    }
    const int cellWidth = FontWidths[font];
    const int cellHeight = FontHeights[font];
    // Two bytes a cell: 80 x 25 cells take 4000 bytes.
    const std::size_t cellBytes = std::size_t{page.width} * page.height * 2;

    bool drawAll = FrameValid == 0;
    if (shadow.cells.size() != cellBytes) {
        shadow.cells.assign(cellBytes, 0);
        drawAll = true;
    }
    if (shadow.rowColours.size() != static_cast<std::size_t>(cellWidth)) {
        // DrawCell writes through a bare pointer into this buffer, so it must fit the font before
        // any cell is drawn.
        shadow.rowColours.assign(static_cast<std::size_t>(cellWidth), 0);
    }
    if (!std::equal(shadow.palette.begin(), shadow.palette.end(), page.palette)) {
        std::copy_n(page.palette, PaletteSize, shadow.palette.begin());
        drawAll = true;
    }

    // The caller starts with this set; clearing it on a partial pass lets only the noted parts be
    // presented.
    changed.whole = drawAll;

    const int cursorColumn = page.cursorColumn - 1;
    const int cursorRow = page.cursorRow - 1;
    // Bit 2 flips every 4 counted passes and bit 3 every 8: counts 4 to 7 show the cursor, counts
    // 8 to 15 hide blinking characters. An early pass does not move the count, so it changes
    // neither phase.
    const int cursorPhase = (refreshCount & 4) != 0 ? 1 : 0;
    const int blinkPhase = (refreshCount & 8) != 0 ? 1 : 0;
    const bool cursorMoved = cursorColumn != shadow.cursorColumn || cursorRow != shadow.cursorRow;
    const bool cursorPhaseChanged = cursorPhase != shadow.cursorPhase;
    const bool blinkPhaseChanged = blinkPhase != shadow.blinkPhase;

    bool drewAny = false;
    for (int row = 0; row < page.height; ++row) {
        for (int column = 0; column < page.width; ++column) {
            const std::size_t at = (std::size_t(row) * page.width + column) * 2;
            const std::uint8_t code = page.pixels[at];
            const std::uint8_t attribute = page.pixels[at + 1];
            const bool isCursorCell = column == cursorColumn && row == cursorRow;
            const bool wasCursorCell = column == shadow.cursorColumn && row == shadow.cursorRow;
            // A cursor that moves from column 4 to column 5 over unchanged text redraws both
            // cells: the new one because it is the cursor's cell, the old one to wipe the cursor
            // off.
            const bool unchanged = !drawAll && code == shadow.cells[at] &&
                                   attribute == shadow.cells[at + 1] &&
                                   ((attribute & BlinkBit) == 0 || !blinkPhaseChanged) &&
                                   (!isCursorCell || (!cursorPhaseChanged && !cursorMoved)) &&
                                   (!wasCursorCell || !cursorMoved);
            if (unchanged) {
                continue;
            }
            shadow.cells[at] = code;
            shadow.cells[at + 1] = attribute;
            const bool showCursor = isCursorCell && page.cursorVisible != 0 && cursorPhase == 1;
            DrawCell(page, canvas, CellPlace{column, row, cellWidth, cellHeight}, code, attribute,
                     blinkPhase == 1, showCursor);
            NoteDrawn(canvas, changed, column * cellWidth, row * cellHeight, cellWidth, cellHeight);
            drewAny = true;
        }
    }
    // Stored only after the loop, which needs the old position to find the cell the cursor left.
    shadow.cursorColumn = cursorColumn;
    shadow.cursorRow = cursorRow;
    shadow.cursorPhase = cursorPhase;
    shadow.blinkPhase = blinkPhase;
    // The canvas now matches the shadow, so the next pass may skip unchanged cells; RefreshPage
    // sets it back to 0 while the overlay is shown.
    FrameValid = 1;
    return drewAny;
}

// The emptied cell list no longer matches a page's size, so the next text page is drawn whole.
void ResetTextShadow() {
    shadow = TextShadow{};
}

} // namespace runtime::detail
