/*
 * Turns a picture drawn in text into the window icon's pixels. WindowIconPixels walks the rows of
 * characters and asks ColourOf for each one's colour, which comes from a small key table. Picture
 * and colours are constants in the program, so no file is read and each call builds the same array
 * afresh.
 */
#include "game/window_icon.h"

#include <string_view>

namespace game {

namespace {

// One character a pixel; IconColours gives each character's colour.
constexpr std::string_view IconPicture[WindowIconSize] = {
    "                                ", "                                ",
    "           oooooooooo           ", "        ooossssssssssooo        ",
    "       ossssssssssssssssoo      ", "     oossssssssssssssssssso     ",
    "    ossssssssssssssssssssssso   ", "    osssssssssssssssssssssssso  ",
    "   osssssssssssssssssssssssssso ", "  ossssswwwwsssssssswwwwsssssso ",
    "  osssswwkkwwsssssswwkkwwsssso  ", "  osssswwkkwwsssssswwkkwwsssso  ",
    " osssssswwwwsssssssswwwwssssso  ", " ossssssssssssssssssssssssssso  ",
    " osssssssssssssnnssssssssssssso ", " ossssssssssssnnnsssssssggggsso ",
    " osssssssssssssssssssssgyyyygso ", " ossssssssssssssssssssgyyhyyyg o",
    " osssssssssssssssssssssgyyyygso ", " osssssssssssssssssssssssggggso ",
    "  osssssmsssssssssssssmsssssso  ", "  ossssssmmsssssssssmmssssssso  ",
    "  osssssssmmmmmmmmmmmsssssssso  ", "   ossssssssssssssssssssssso    ",
    "    osssssssssssssssssssssso    ", "     ossssssssssssssssssso      ",
    "      oosssssssssssssssoo       ", "        ooossssssssooo          ",
    "           oooooooo             ", "                                ",
    "                                ", "                                ",
};

struct IconColour {
    char key;
    std::uint32_t argb;
};

// A character used in the picture needs an entry here, or its pixel comes out transparent like a
// space.
constexpr IconColour IconColours[] = {
    {' ', 0x00000000}, // transparent
    {'o', 0xFF7A4A2A}, // outline
    {'s', 0xFFF2C29A}, // skin
    {'w', 0xFFFFFFFF}, // eye white
    {'k', 0xFF202020}, // pupil
    {'n', 0xFFD9A07A}, // nose
    {'m', 0xFFA03030}, // mouth
    {'g', 0xFF3C8C1E}, // zit rim
    {'y', 0xFF9CE04A}, // zit
    {'h', 0xFFF0FFB0}, // zit highlight
};

// An unknown key gives 0, whose alpha byte is 0 too, so a stray character leaves a hole and raises
// no error.
std::uint32_t ColourOf(char key) {
    for (const IconColour& colour : IconColours) {
        if (colour.key == key) {
            return colour.argb;
        }
    }
    return 0;
}

} // namespace

std::array<std::uint32_t, WindowIconSize * WindowIconSize> WindowIconPixels() {
    std::array<std::uint32_t, WindowIconSize * WindowIconSize> pixels{};
    for (int y = 0; y < WindowIconSize; ++y) {
        for (int x = 0; x < WindowIconSize; ++x) {
            const std::string_view row = IconPicture[y];
            // A row of fewer than 32 characters counts as padded with spaces on the right;
            // indexing past its end would be undefined.
            const char key =
                static_cast<std::size_t>(x) < row.size() ? row[static_cast<std::size_t>(x)] : ' ';
            // Column 11 of row 2 lands at 2 * 32 + 11 = 75, where its 'o' becomes 0xFF7A4A2A.
            pixels[static_cast<std::size_t>(y * WindowIconSize + x)] = ColourOf(key);
        }
    }
    return pixels;
}

} // namespace game
