/*
 * Checks both directions between characters and key codes: a code point becomes a code of page 437
 * or, failing that, a Unicode key code, and strings of page bytes or 16-bit units become arrays of
 * 32-bit code points. The conversions report how many bytes they wrote, without the closing zero.
 */
#include "runtime/input/keys/character_codes.h"

#include <gtest/gtest.h>

#include <array>

#include "runtime/input/keys/key_event_codes.h"

namespace runtime {
namespace {

TEST(CharacterCodes, CharactersBecomePage437CodesOrUnicodeKeys) {
    // Full-width forms lie 0xFEE0 above ASCII, so 0xFF01 becomes 0x21, the '!'. That range ends at
    // 0xFF5E: 0xFF5F has no such partner and is offset by the Unicode base like 0x4E00.
    const struct {
        std::uint32_t codePoint;
        std::int32_t expected;
    } cases[] = {
        {'a',    'a'                     },
        {0x7F,   0x7F                    },
        {0xE9,   130                     },
        {0x263A, 1                       },
        {0x25A0, 254                     },
        {0xFF01, '!'                     },
        {0xFF5E, '~'                     },
        {0xFF5F, CodeUnicodeBase + 0xFF5F},
        {0x3000, ' '                     },
        {0x4E00, CodeUnicodeBase + 0x4E00},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(CharacterKeyCode(testCase.codePoint), testCase.expected) << testCase.codePoint;
    }
    // Zero means that the page has no such character.
    EXPECT_EQ(FindCp437Code(0x4E00), 0);
}

TEST(CharacterCodes, PageBytesConvertToCodePointsUpToTheirEnd) {
    const std::uint8_t source[] = {'A', 130, 0, 'B'};
    std::array<std::uint32_t, 5> target{};
    // Filled with a value the conversion does not write here, so the closing zero cannot be one
    // left from the start.
    target.fill(0xFFFF);

    // The zero byte ends the text before 'B', although the size given covers it: two code points
    // of 4 bytes make 8.
    const std::size_t written = ConvertCharacters(1, source, sizeof source, 4, target.data());

    EXPECT_EQ(written, 8u);
    EXPECT_EQ(target[0], 'A');
    EXPECT_EQ(target[1], 0xE9u);
    EXPECT_EQ(target[2], 0u);
}

TEST(CharacterCodes, WideUnitsAreCopiedOneForOneWithoutCombiningSurrogates) {
    // 0xD83D and 0xDE00 form a surrogate pair, yet each must come out as an entry of its own.
    const std::uint16_t source[] = {0x4E00, 0xD83D, 0xDE00, 'x'};
    std::array<std::uint32_t, 5> target{};

    // The last unit is cut to whole units: 7 bytes hold three.
    const std::size_t written = ConvertCharacters(2, source, 7, 4, target.data());

    EXPECT_EQ(written, 12u);
    EXPECT_EQ(target[0], 0x4E00u);
    EXPECT_EQ(target[1], 0xD83Du);
    EXPECT_EQ(target[2], 0xDE00u);
    EXPECT_EQ(target[3], 0u);
}

} // namespace
} // namespace runtime
