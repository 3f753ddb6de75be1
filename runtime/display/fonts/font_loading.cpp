/*
 * Loads TrueType fonts into numbered slots and releases them again. A slot is spread over four
 * parallel tables (handle, height, width, flags), and a null handle marks it free. LoadFont picks
 * a free slot, opens the font at a fitting point size, and fills the tables; a result of 0 means
 * failure, with no font left open and the slot still free. The handle then belongs to its slot
 * until ResetLoadedFonts closes it.
 */
#include "runtime/display/fonts/font_loading.h"

#include <cmath>
#include <string>

#include "platform/platform.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/fonts/glyphs.h"
#include "runtime/display/fonts/truetype_glyph.h"

namespace runtime {

namespace {

constexpr double ThousandthsPerPoint = 1000;
constexpr int MeasuringPointSize = 1000;
// The library's line height is two pixels taller than the cell the font is asked for.
constexpr int LineHeightMargin = 2;
constexpr std::uint32_t StyleBits = FontBold | FontItalic | FontUnderline;
constexpr std::uint8_t SpaceCode = 32;

std::int32_t FreeSlot() {
    for (std::int32_t font = FirstTrueTypeFont; font < FontCount; ++font) {
        if (FontHandles[font] == nullptr) {
            return font;
        }
    }
    return 0;
}

// Closes the old handle first, so the caller must replace its copy with the result, which may be
// nullptr.
void* Reopen(void* font, const std::string& path, int pointSize) {
    CloseTrueTypeFont(font);
    return OpenTrueTypeFont(path, pointSize);
}

// Opens the font at the point size whose line height is the wanted one, or the closest below or
// above it. Gives nullptr when any opening fails.
void* OpenForLineHeight(const std::string& path, int wanted) {
    void* measuring = OpenTrueTypeFont(path, MeasuringPointSize);
    if (measuring == nullptr) {
        return nullptr;
    }
    const int lineHeight = TrueTypeLineHeight(measuring);
    CloseTrueTypeFont(measuring);
    if (lineHeight <= 0) {
        return nullptr;
    }
    // Scales from the height measured at 1000 points. For a wanted height of 18 and a measured
    // 1200, 18 * 1000 / 1200 gives 15 points.
    int pointSize = wanted * MeasuringPointSize / lineHeight;
    void* font = OpenTrueTypeFont(path, pointSize);
    if (font != nullptr && TrueTypeLineHeight(font) > wanted) {
        font = Reopen(font, path, --pointSize);
    }
    // Runs after the step down as well: if 15 points gives 19 and 14 gives 17 for a wanted 18, the
    // font returns to 15. Without an exact match the result may therefore be taller than wanted.
    if (font != nullptr && TrueTypeLineHeight(font) < wanted) {
        font = Reopen(font, path, ++pointSize);
    }
    return font;
}

void ClearSlot(std::int32_t slot) {
    FontHandles[slot] = nullptr;
    FontHeights[slot] = 0;
    FontWidths[slot] = 0;
    FontFlags[slot] = 0;
}

// Whether a font of this size could ever be shown: its cells must fit the largest window.
bool ShowableSize(double size) {
    // NaN fails the first comparison, and the upper bound keeps the later conversions to int in
    // range.
    return size > 0 && size <= platform::LargestWindowSize().height;
}

} // namespace

std::int32_t LoadFont(std::string_view path, double size, std::uint32_t flags) {
    const std::int32_t slot = FreeSlot();
    if (slot == 0 || !ShowableSize(size)) {
        return 0;
    }
    const std::string file(path);
    void* font = nullptr;
    int cellHeight = 0;
    // A size below 1 is a point size in thousandths, truncated: 0.0625 opens at 62 points. The
    // cell height then follows from the font, whereas a size from 1 up fixes the cell height and
    // the point size is searched for.
    if (size < 1) {
        font = OpenTrueTypeFont(file, static_cast<int>(size * ThousandthsPerPoint));
        if (font == nullptr) {
            return 0;
        }
        cellHeight = TrueTypeLineHeight(font) - LineHeightMargin;
        if (cellHeight <= 0) {
            CloseTrueTypeFont(font);
            return 0;
        }
    } else {
        const int wanted = static_cast<int>(std::nearbyint(size)) + LineHeightMargin;
        font = OpenForLineHeight(file, wanted);
        if (font == nullptr) {
            return 0;
        }
        cellHeight = wanted - LineHeightMargin;
    }
    SetTrueTypeStyle(font, flags & StyleBits);
    FontHandles[slot] = font;
    FontFlags[slot] = flags;
    FontHeights[slot] = cellHeight;
    FontWidths[slot] = 0;
    // The cell width is measured on a rendered space, which stands for the other characters only
    // if the face is fixed-width. The tables are already filled by now, so a failure has to clear
    // the slot as well as close the font. Without this flag the width stays 0.
    if ((flags & FontMonospace) != 0) {
        GlyphImage space;
        if (!TrueTypeFaceIsFixedWidth(font) ||
            !RenderTrueTypeCharacter(font, Cp437ToUnicode[SpaceCode], space)) {
            CloseTrueTypeFont(font);
            ClearSlot(slot);
            return 0;
        }
        FontWidths[slot] = space.width;
    }
    return slot;
}

void ResetLoadedFonts() {
    for (std::int32_t font = FirstTrueTypeFont; font < FontCount; ++font) {
        if (FontHandles[font] != nullptr) {
            CloseTrueTypeFont(FontHandles[font]);
            ClearSlot(font);
        }
    }
}

} // namespace runtime
