/*
 * Checks the built-in glyph tables against hand-written row patterns for the letter A, the pixel
 * values they may hold, and the mapping from code page 437 to Unicode. The tests that read pixels
 * call LoadGlyphTables first, since it fills the tables.
 */
#include "runtime/display/fonts/glyphs.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

// Reads one glyph row back as the bit pattern it was packed from.
int RowBits(const std::uint8_t* row) {
    int bits = 0;
    for (int x = 0; x < BuiltInGlyphWidth; ++x) {
        // The leftmost pixel ends in the highest bit: 0x30, the top row of the small A, means that
        // pixels 2 and 3 are lit.
        bits = (bits << 1) | (row[x] != 0 ? 1 : 0);
    }
    return bits;
}

TEST(Glyphs, ExpandedLetterAMatchesTheCharacterRoms) {
    LoadGlyphTables();
    const int small[] = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
    const int large[] = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                         0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(RowBits(BuiltInGlyph(8, 'A') + y * BuiltInGlyphWidth), small[y]) << "row " << y;
    }
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(RowBits(BuiltInGlyph(16, 'A') + y * BuiltInGlyphWidth), large[y]) << "row " << y;
    }
    // The 14-line font starts at row 1 of the 16-line glyph.
    EXPECT_EQ(RowBits(BuiltInGlyph(14, 'A')), large[1]);
    // A height with no built-in font gives null, so callers must check before reading rows.
    EXPECT_EQ(BuiltInGlyph(32, 'A'), nullptr);
}

TEST(Glyphs, ExpandedPixelsAreZeroOr255) {
    LoadGlyphTables();
    for (std::uint8_t value : Font8x16) {
        // ASSERT stops at the first wrong byte instead of reporting thousands.
        ASSERT_TRUE(value == 0 || value == 255);
    }
}

TEST(Glyphs, CodePageMapsControlsToSymbolsAndEndsToSpace) {
    const std::pair<int, std::uint16_t> cases[] = {
        {0,   0x0020},
        {1,   0x263A},
        {65,  0x0041},
        {127, 0x2302},
        {128, 0x00C7},
        {176, 0x2591},
        {219, 0x2588},
        {255, 0x0020},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(Cp437ToUnicode[code], expected) << "code " << code;
    }
}

} // namespace
} // namespace runtime
