/*
 * Checks how ParseRadixLiteral tells hexadecimal, octal and other text apart, and which 64-bit
 * value it stores through its second argument. Each table row pairs a text with its expected kind
 * and value, and one loop runs them.
 */
#include "runtime/input/line_input/radix_literal.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(RadixLiteral, KindAndValueOfEachText) {
    struct Case {
        const char* text;
        int kind;
        std::uint64_t value;
    };
    // Hexadecimal 1 with sixteen zeros needs 65 bits and is refused. In octal, 2 with 21 zeros is
    // 2 * 8^21 = 2^64, one past the largest value, and a 23rd digit is refused even when the first
    // is a leading zero.
    const Case cases[] = {
        {"",                          HexadecimalLiteral, 0                 },
        {"&",                         HexadecimalLiteral, 0                 },
        {"&H",                        HexadecimalLiteral, 0                 },
        {"&h1f",                      HexadecimalLiteral, 31                },
        {"&HFFFFFFFFFFFFFFFF",        HexadecimalLiteral, 0xFFFFFFFFFFFFFFFF},
        {"&H10000000000000000",       NotRadixLiteral,    0                 },
        {"&HG",                       NotRadixLiteral,    0                 },
        {"&O",                        OctalLiteral,       0                 },
        {"&o17",                      OctalLiteral,       15                },
        {"&O1777777777777777777777",  OctalLiteral,       0xFFFFFFFFFFFFFFFF},
        {"&O0777777777777777777777",  OctalLiteral,       0x7FFFFFFFFFFFFFFF},
        {"&O2000000000000000000000",  NotRadixLiteral,    0                 },
        {"&O01777777777777777777777", NotRadixLiteral,    0                 },
        {"&O8",                       NotRadixLiteral,    0                 },
        {"&17",                       NotRadixLiteral,    0                 },
        {"12",                        NotRadixLiteral,    0                 },
        {"-&H1",                      NotRadixLiteral,    0                 },
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that a refused text still gets 0 written.
        std::uint64_t value = 99;
        EXPECT_EQ(ParseRadixLiteral(c.text, value), c.kind) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
} // namespace runtime
