/*
 * Builds the colour tables at compile time and fills an image's palette from them. 6-bit levels
 * and 6-bit colour numbers become 0xAARRGGBB words, and a table ties each listed mode to a run of
 * those words. Loading finds the record's mode in that table and copies its run. The tables are
 * constants, so no set-up call has to come first.
 */
#include "runtime/display/pages/palettes.h"

#include <algorithm>
#include <span>

namespace runtime {

namespace {

struct Rgb6 {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Widens a 6-bit colour value to 8 bits, rounding to the nearest.
constexpr std::uint32_t Widen(std::uint8_t value) {
    // Adding 31, half the divisor, makes the integer division round: 0x15 gives 85 (0x55), 0x2A
    // gives 170 (0xAA) and 0x3F gives 255.
    return (value * 255u + 31u) / 63u;
}

// Puts red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: {0x2A, 0x15, 0x00} becomes
// 0xFFAA5500.
constexpr std::uint32_t Opaque(Rgb6 colour) {
    return 0xFF000000u | Widen(colour.red) << 16 | Widen(colour.green) << 8 | Widen(colour.blue);
}

// The 16 standard colours in 6-bit values.
constexpr Rgb6 StandardColours[16] = {
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0x2A},
    {0x00, 0x2A, 0x00},
    {0x00, 0x2A, 0x2A},
    {0x2A, 0x00, 0x00},
    {0x2A, 0x00, 0x2A},
    {0x2A, 0x15, 0x00},
    {0x2A, 0x2A, 0x2A},
    {0x15, 0x15, 0x15},
    {0x15, 0x15, 0x3F},
    {0x15, 0x3F, 0x15},
    {0x15, 0x3F, 0x3F},
    {0x3F, 0x15, 0x15},
    {0x3F, 0x15, 0x3F},
    {0x3F, 0x3F, 0x15},
    {0x3F, 0x3F, 0x3F},
};

// Each level serves as red, green and blue alike and fills entries 16 to 31.
constexpr std::uint8_t GreyRamp[16] = {
    0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18, 0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F,
};

// Each run of the colour wheel goes from its low to its high value in five steps; the runs are
// bright, medium and dark, each saturated, pale and paler.
struct WheelSteps {
    std::uint8_t step[5];
};

// The order here fixes the entry numbers: run r starts at entry 32 + 24 * r, so the fourth run (r
// = 3) begins at 104.
constexpr WheelSteps WheelRuns[9] = {
    {{0x00, 0x10, 0x1F, 0x2F, 0x3F}}, {{0x1F, 0x27, 0x2F, 0x37, 0x3F}},
    {{0x2D, 0x31, 0x36, 0x3A, 0x3F}}, {{0x00, 0x07, 0x0E, 0x15, 0x1C}},
    {{0x0E, 0x11, 0x15, 0x18, 0x1C}}, {{0x14, 0x16, 0x18, 0x1A, 0x1C}},
    {{0x00, 0x04, 0x08, 0x0C, 0x10}}, {{0x08, 0x0A, 0x0C, 0x0E, 0x10}},
    {{0x0B, 0x0C, 0x0D, 0x0F, 0x10}},
};

// Step numbers (0 low to 4 high) of red, green and blue around the wheel: blue, magenta, red,
// yellow, green, cyan and back towards blue.
constexpr std::uint8_t WheelPattern[24][3] = {
    {0, 0, 4},
    {1, 0, 4},
    {2, 0, 4},
    {3, 0, 4},
    {4, 0, 4},
    {4, 0, 3},
    {4, 0, 2},
    {4, 0, 1},
    {4, 0, 0},
    {4, 1, 0},
    {4, 2, 0},
    {4, 3, 0},
    {4, 4, 0},
    {3, 4, 0},
    {2, 4, 0},
    {1, 4, 0},
    {0, 4, 0},
    {0, 4, 1},
    {0, 4, 2},
    {0, 4, 3},
    {0, 4, 4},
    {0, 3, 4},
    {0, 2, 4},
    {0, 1, 4},
};

// `entry` runs on through all the loops, so each block starts where the last one ended; changing
// the length of one table moves every colour after it.
constexpr std::array<std::uint32_t, PaletteEntries> BuildDefaultPalette256() {
    std::array<std::uint32_t, PaletteEntries> palette{};
    int entry = 0;
    for (const Rgb6& colour : StandardColours) {
        palette[entry++] = Opaque(colour);
    }
    for (std::uint8_t grey : GreyRamp) {
        palette[entry++] = Opaque({grey, grey, grey});
    }
    for (const WheelSteps& run : WheelRuns) {
        for (const auto& pattern : WheelPattern) {
            // The pattern picks a step for each channel: in the first run {1, 0, 4} selects 0x10,
            // 0x00 and 0x3F, so entry 33 is 0xFF4100FF.
            palette[entry++] =
                Opaque({run.step[pattern[0]], run.step[pattern[1]], run.step[pattern[2]]});
        }
    }
    // 16 + 16 + 9 * 24 makes 248 entries, which leaves 248 to 255 to become opaque black rather
    // than the 0 they were initialised with.
    while (entry < PaletteEntries) {
        palette[entry++] = Opaque({0, 0, 0});
    }
    return palette;
}

constexpr std::array<std::uint32_t, 64> BuildEgaColours64() {
    std::array<std::uint32_t, 64> colours{};
    for (std::uint32_t number = 0; number < 64; ++number) {
        const auto channel = [number](int strongBit, int weakBit) {
            // The two bits add up to one of four levels: 0x00, 0x55, 0xAA or 0xFF. Number 20 has
            // bits 2 and 4 set, so red is 0xAA, green 0x55 and blue 0, giving 0xFFAA5500.
            return ((number >> strongBit) & 1) * 0xAAu + ((number >> weakBit) & 1) * 0x55u;
        };
        colours[number] = 0xFF000000u | channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
    }
    return colours;
}

} // namespace

// The mode palettes below are constant expressions and need constexpr tables to read from; the
// header's arrays are only const, so they are filled as copies of these.
constexpr std::array<std::uint32_t, PaletteEntries> DefaultPalette256Table =
    BuildDefaultPalette256();
constexpr std::array<std::uint32_t, 64> EgaColours64Table = BuildEgaColours64();
const std::array<std::uint32_t, PaletteEntries> DefaultPalette256 = DefaultPalette256Table;
const std::array<std::uint32_t, 64> EgaColours64 = EgaColours64Table;

namespace {

constexpr std::uint32_t Standard(int index) {
    return DefaultPalette256Table[index];
}

constexpr std::uint32_t Ega(int number) {
    return EgaColours64Table[number];
}

constexpr std::uint32_t Mode1Colours[] = {Standard(0), Standard(3), Standard(5), Standard(7)};
// The two-colour modes are written without alpha.
constexpr std::uint32_t TwoColours[] = {0x00000000, 0x00FFFFFF};
// Entry 6 takes number 20 and entries 8 to 15 take 56 to 63, which yields the same sixteen words
// as the standard colours.
constexpr std::uint32_t Mode9Colours[] = {
    Ega(0),  Ega(1),  Ega(2),  Ega(3),  Ega(4),  Ega(5),  Ega(20), Ega(7),
    Ega(56), Ega(57), Ega(58), Ega(59), Ega(60), Ega(61), Ega(62), Ega(63),
};
// Entries 4 to 7 hold attribute values; the refresh fills entries 0 to 3 as the colours blink.
constexpr std::uint32_t Mode10Attributes[] = {0, 4, 6, 8};

// `colours` only points at its table, so that table must have static storage; `firstEntry` plus
// its length must stay within PaletteEntries.
struct ModePalette {
    int mode;
    int firstEntry;
    std::span<const std::uint32_t> colours;
};

constexpr std::span<const std::uint32_t> Sixteen{DefaultPalette256Table.data(), 16};

constexpr ModePalette ModePalettes[] = {
    {0,             0, Sixteen               },
    {1,             0, Mode1Colours          },
    {2,             0, TwoColours            },
    {7,             0, Sixteen               },
    {8,             0, Sixteen               },
    {9,             0, Mode9Colours          },
    {10,            4, Mode10Attributes      },
    {11,            0, TwoColours            },
    {12,            0, Sixteen               },
    {13,            0, DefaultPalette256Table},
    {Mode8BitImage, 0, DefaultPalette256Table},
};

} // namespace

void LoadDefaultPalette(ImageSurface& record) {
    if (record.palette == nullptr) {
        return;
    }
    // Clearing comes first because a mode may fill only part of the palette: mode 10 writes
    // entries 4 to 7 and leaves the rest 0. A mode missing from the table ends with all 256
    // entries 0.
    std::fill(record.palette, record.palette + PaletteEntries, 0u);
    for (const ModePalette& entry : ModePalettes) {
        if (entry.mode == record.mode) {
            std::copy(entry.colours.begin(), entry.colours.end(),
                      record.palette + entry.firstEntry);
            return;
        }
    }
}

} // namespace runtime
