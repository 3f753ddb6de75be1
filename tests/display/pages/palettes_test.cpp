/*
 * Checks chosen entries of the default 256-colour palette and the 64 EGA colours, then what
 * LoadDefaultPalette writes for several screen modes. Colours are 32-bit values with alpha in the
 * top byte, then red, green and blue.
 */
#include "runtime/display/pages/palettes.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(Palettes, DefaultPalette256HasTheStandardColoursRampAndWheel) {
    // Many picks sit where one run of colours meets the next, such as 15 and 16, 31 and 32, 55 and
    // 56, or 247 and 248, where a table built one entry off would show.
    const std::pair<int, std::uint32_t> cases[] = {
        {0,   0xFF000000},
        {1,   0xFF0000AA},
        {6,   0xFFAA5500},
        {8,   0xFF555555},
        {15,  0xFFFFFFFF},
        {16,  0xFF000000},
        {20,  0xFF393939},
        {31,  0xFFFFFFFF},
        {32,  0xFF0000FF},
        {36,  0xFFFF00FF},
        {40,  0xFFFF0000},
        {48,  0xFF00FF00},
        {55,  0xFF0041FF},
        {56,  0xFF7D7DFF},
        {104, 0xFF000071},
        {176, 0xFF000041},
        {247, 0xFF2D3141},
        {248, 0xFF000000},
        {255, 0xFF000000},
    };
    for (const auto& [entry, colour] : cases) {
        EXPECT_EQ(DefaultPalette256[entry], colour) << "entry " << entry;
    }
}

TEST(Palettes, EgaColoursAddStrongAndWeakChannels) {
    EXPECT_EQ(EgaColours64[0], 0xFF000000u);
    // 20 is binary 010100: bit 2 adds strong red, 0xAA, and bit 4 weak green, 0x55. With both bits
    // of a channel set, the sum is 0xFF.
    EXPECT_EQ(EgaColours64[20], 0xFFAA5500u);
    EXPECT_EQ(EgaColours64[56], 0xFF555555u);
    EXPECT_EQ(EgaColours64[63], 0xFFFFFFFFu);
}

TEST(Palettes, ModePalettesFillOnlyTheEntriesTheyName) {
    std::uint32_t palette[PaletteEntries];
    ImageSurface record;
    record.palette = palette;
    struct Case {
        std::uint16_t mode;
        int entry;
        std::uint32_t colour;
    };
    // Entries need not be opaque colours: white in mode 2 has alpha 0, and mode 10 holds small
    // numbers such as 6 and 8.
    const Case cases[] = {
        {0,   14, 0xFFFFFF55},
        {0,   16, 0         },
        {2,   1,  0x00FFFFFF},
        {11,  0,  0x00000000},
        {9,   6,  0xFFAA5500},
        {9,   8,  0xFF555555},
        {10,  3,  0         },
        {10,  6,  6         },
        {10,  7,  8         },
        {13,  32, 0xFF0000FF},
        {256, 40, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        // Refilled for each case, so an expected 0 proves that the entry was written and not left
        // over.
        std::fill(std::begin(palette), std::end(palette), 0xDEADBEEF);
        record.mode = c.mode;
        LoadDefaultPalette(record);
        EXPECT_EQ(palette[c.entry], c.colour) << "mode " << c.mode << " entry " << c.entry;
    }
}

} // namespace
} // namespace runtime
