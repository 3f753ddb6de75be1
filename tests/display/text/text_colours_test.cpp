/*
 * Sets colours in several screen modes and checks where each value ends up: in the attribute of
 * later characters, in the page's foreground and background, or in its palette. The meaning and
 * range of the arguments depend on the mode, so the cases name a mode and set it before calling
 * SetColours. Rejected calls are compared with a copy of the state taken just before them.
 */
#include "runtime/display/pages/palettes.h"
#include "runtime/display/text/text_colours.h"
#include "tests/display/text/text_fixture.h"

namespace runtime {
namespace {

class TextColours : public TextScreen {};

constexpr std::uint32_t Both = FirstColourGiven | SecondColourGiven;

TEST_F(TextColours, TextScreenColoursGiveTheAttributeOfLaterCharacters) {
    struct Case {
        std::uint32_t first, second;
        int attribute;
    };
    // The low four bits hold the foreground, the next three the background, and bit 7 the blink.
    // So 20 = 16 + 4 on 0 gives 0x80 + 4 = 0x84, and 15 on 4 gives 0x4F.
    const Case cases[] = {
        {4,  0, 0x04},
        {20, 0, 0x84}, // blinking red
        {7,  9, 0x17}, // background 9 is stored as 1
        {15, 4, 0x4F},
    };
    for (const Case& c : cases) {
        MoveTo(1, 1);
        SetColours(c.first, c.second, 0, Both);
        Print("x");
        EXPECT_EQ(Cell(1, 1).second, c.attribute) << c.first << " " << c.second;
    }
}

TEST_F(TextColours, ValuesOutOfRangeRaise5AndChangeNothing) {
    struct Case {
        int mode;
        std::uint32_t first, second, third;
        std::uint32_t passed;
    };
    // Each row has one value that must be refused. In the first mode 1 row with three flags, 0 and
    // 1 are valid by themselves, so the third argument causes the error.
    const Case cases[] = {
        {0,  32,         0,  0, Both                   },
        {0,  0xFFFFFFFF, 0,  0, FirstColourGiven       }, // negative counts as too large
        {0,  7,          16, 0, Both                   },
        {1,  16,         0,  0, Both                   },
        {1,  0,          1,  0, Both | ThirdColourGiven},
        {2,  2,          0,  0, FirstColourGiven       },
        {9,  1,          64, 0, Both                   },
        {10, 4,          0,  0, FirstColourGiven       },
        {10, 1,          9,  0, Both                   },
        {13, 256,        0,  0, FirstColourGiven       },
    };
    for (const Case& c : cases) {
        SetScreenMode(c.mode, 0, 0, 0, ModePassed);
        // Taken after the mode change, which may have replaced the page and its colours.
        const ImageSurface before = Destination();
        // Saved by value, because the record only points to its palette and a copy of the record
        // would show a changed entry as well.
        const std::uint32_t paper = before.palette[0];
        SetColours(c.first, c.second, c.third, c.passed);
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << "mode " << c.mode << " " << c.first;
        EXPECT_EQ(Destination().foreground, before.foreground);
        EXPECT_EQ(Destination().background, before.background);
        EXPECT_EQ(Destination().palette[0], paper);
    }
}

TEST_F(TextColours, Mode1SetsThePaperAndThePaletteSet) {
    SetScreenMode(1, 0, 0, 0, ModePassed);
    // The same pointer serves both calls below, so the test also requires the entries to be
    // changed in place.
    const std::uint32_t* palette = Destination().palette;
    SetColours(0, 1, 0, Both);
    EXPECT_EQ(palette[0], DefaultPalette256[0]);
    EXPECT_EQ(palette[1], DefaultPalette256[3]); // cyan, magenta, light grey
    EXPECT_EQ(palette[2], DefaultPalette256[5]);
    EXPECT_EQ(palette[3], DefaultPalette256[7]);
    // In mode 1 the first argument sets palette entry 0, not the foreground, which stays 3
    // although 0 was passed.
    EXPECT_EQ(Destination().foreground, 3u);

    SetColours(1, 2, 0, Both);
    EXPECT_EQ(palette[0], DefaultPalette256[1]);
    EXPECT_EQ(palette[1], DefaultPalette256[2]); // green, red, brown
    EXPECT_EQ(palette[2], DefaultPalette256[4]);
    EXPECT_EQ(palette[3], DefaultPalette256[6]);
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(TextColours, OtherModesStoreColoursOrThePaperEntry) {
    struct Case {
        int mode;
        std::uint32_t first, second;
        std::uint32_t foreground, background, paper;
    };
    // In modes 2 and 9 the second argument recolours palette entry 0 and the stored background
    // stays 0. In modes 12 and 13 it is stored as the background and entry 0 keeps its default.
    const Case cases[] = {
        {2,  1,   12,  1,   0,   DefaultPalette256[12]},
        {9,  14,  63,  14,  0,   EgaColours64[63]     },
        {12, 9,   4,   9,   4,   DefaultPalette256[0] },
        {13, 200, 100, 200, 100, DefaultPalette256[0] },
    };
    for (const Case& c : cases) {
        SetScreenMode(c.mode, 0, 0, 0, ModePassed);
        SetColours(c.first, c.second, 0, Both);
        EXPECT_EQ(Destination().foreground, c.foreground) << "mode " << c.mode;
        EXPECT_EQ(Destination().background, c.background) << "mode " << c.mode;
        EXPECT_EQ(Destination().palette[0], c.paper) << "mode " << c.mode;
    }
    EXPECT_EQ(TakeError(), 0);
}

} // namespace
} // namespace runtime
