/*
 * Holds the metrics of every font number in four parallel arrays indexed by that number, and
 * enters the built-in fonts from one small constant list. ResetFontTable and IsBuiltInFont both
 * read that list, so a font added to it is known to both.
 */
#include "runtime/display/fonts/font_table.h"

#include <algorithm>
#include <iterator>

namespace runtime {

std::int32_t FontHeights[FontCount];
std::int32_t FontWidths[FontCount];
std::uint32_t FontFlags[FontCount];
void* FontHandles[FontCount];

namespace {

struct BuiltInFont {
    int font;
    int width;
    int height;
};

// Fonts 9, 15 and 17 are 8, 14 and 16 drawn twice as wide, for 40-column text screens.
constexpr BuiltInFont BuiltInFonts[] = {
    {8,  8,  8 },
    {9,  16, 8 },
    {14, 8,  14},
    {15, 16, 14},
    {16, 8,  16},
    {17, 16, 16},
};

} // namespace

void ResetFontTable() {
    std::fill(std::begin(FontHeights), std::end(FontHeights), 0);
    std::fill(std::begin(FontWidths), std::end(FontWidths), 0);
    std::fill(std::begin(FontFlags), std::end(FontFlags), 0u);
    // Only the pointers are dropped here and no font is closed, so opened fonts have to be closed
    // before a reset.
    std::fill(std::begin(FontHandles), std::end(FontHandles), nullptr);
    for (const BuiltInFont& entry : BuiltInFonts) {
        FontWidths[entry.font] = entry.width;
        FontHeights[entry.font] = entry.height;
        FontFlags[entry.font] = FontMonospace;
    }
}

bool IsBuiltInFont(int font) {
    return std::any_of(std::begin(BuiltInFonts), std::end(BuiltInFonts),
                       [font](const BuiltInFont& entry) { return entry.font == font; });
}

} // namespace runtime
