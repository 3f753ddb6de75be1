/*
 * Compares rows of the key variant table with expected scan codes and variant values, then checks
 * relations that hold across entries. The expected rows sit in a constant list that one test
 * walks, looking each index up through KeyVariant. The other tests need no list: one compares the
 * two cases of each letter, the other turns variant values into key slots and asks whether entries
 * have variants. No test changes the table, so their order does not matter.
 */
#include "runtime/input/keys/key_variants.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

// Builds the value of a two-byte key: the scan code in the high byte above a zero low byte.
// Nul(30) is 30 * 256 = 7680, which SlotOfVariant turns into character 0 with scan code 30.
constexpr std::int32_t Nul(int n) {
    return n << 8;
}

// One expected row. The index is a character code below 256, or an offset added to 256 or 512 for
// the other two parts. Rows with scan 0 and empty braces expect all eight variants to be zero, so
// gaps in the table are checked too.
struct EntryCase {
    int index;
    std::uint8_t scan;
    std::array<std::int32_t, 8> variants;
};

// Entries spread over the three parts of the table, including the irregular ones.
const EntryCase EntryCases[] = {
  // index                  scan  plain    shift    ctrl      alt       numLock  -   -
  // numLockShift
    {8,        14, {8, 8, 127, Nul(14), 0, 0, 0, 0}                    },
    {9,        15, {9, Nul(15), Nul(148), 0, 0, 0, 0, 0}               },
    {13,       28, {13, 13, 10, 0, 0, 0, 0, 0}                         },
    {'A',      30, {'A', 'A', 1, Nul(30), 0, 0, 0, 0}                  },
    {'z',      44, {'z', 'z', 26, Nul(44), 0, 0, 0, 0}                 },
    {'2',      3,  {'2', '2', Nul(3), Nul(121), 0, 0, 0, 0}            },
    {'@',      3,  {'@', '@', Nul(3), Nul(121), 0, 0, 0, 0}            },
    {'^',      7,  {'^', '^', 30, Nul(125), 0, 0, 0, 0}                },
    {'0',      11, {'0', '0', 0, Nul(129), 0, 0, 0, 0}                 },
    {'_',      12, {'_', '_', 31, Nul(130), 0, 0, 0, 0}                },
    {'|',      43, {'|', '|', 28, Nul(43), 0, 0, 0, 0}                 },
    {'~',      41, {'~', '~', 0, Nul(41), 0, 0, 0, 0}                  },
    {256 + 59, 59, {Nul(59), Nul(84), Nul(94), Nul(104), 0, 0, 0, 0}   },
    {256 + 68, 68, {Nul(68), Nul(93), Nul(103), Nul(113), 0, 0, 0, 0}  },
    {256 + 88, 88, {Nul(134), Nul(134), Nul(138), Nul(140), 0, 0, 0, 0}},
    {256 + 83, 83, {Nul(83), Nul(83), Nul(147), Nul(163), 0, 0, 0, 0}  },
    {512 + 0,  82, {Nul(82), '0', Nul(146), 0, '0', 0, 0, Nul(82)}     },
    {512 + 5,  76, {Nul(76), '5', Nul(143), 0, '5', 0, 0, Nul(76)}     },
    {512 + 10, 83, {Nul(83), '.', Nul(147), 0, '.', 0, 0, Nul(83)}     },
    {512 + 11, 53, {'/', '/', Nul(149), Nul(164), '/', 0, 0, '/'}      },
    {512 + 15, 28, {13, 13, 10, Nul(166), 13, 0, 0, 13}                },
    {0,        0,  {}                                                  },
    {128,      0,  {}                                                  },
    {256 + 25, 0,  {}                                                  },
    {256 + 84, 0,  {}                                                  },
};

// The index goes into each message because all rows share these two checks, and a failure would
// otherwise not tell which row it came from.
TEST(KeyVariants, EntriesHoldTheirScanAndVariants) {
    for (const EntryCase& testCase : EntryCases) {
        const KeyVariantEntry& entry = KeyVariant(testCase.index);
        EXPECT_EQ(entry.scan, testCase.scan) << "entry " << testCase.index;
        EXPECT_EQ(entry.variants, testCase.variants) << "entry " << testCase.index;
    }
}

TEST(KeyVariants, LettersOfBothCasesShareTheirKey) {
    for (int letter = 'a'; letter <= 'z'; ++letter) {
        const KeyVariantEntry& lower = KeyVariant(letter);
        // ASCII capitals lie 32 below the small letters: 'a' is 97 and 'A' is 65.
        const KeyVariantEntry& upper = KeyVariant(letter - 32);
        EXPECT_EQ(lower.scan, upper.scan);
        // Ctrl numbers the letters from 1, so 'a' gives 1 and 'z' gives 122 - 97 + 1 = 26.
        EXPECT_EQ(lower.variants[VariantCtrl], letter - 'a' + 1);
        EXPECT_EQ(lower.variants[VariantAlt], upper.variants[VariantAlt]);
    }
}

TEST(KeyVariants, VariantValueGivesOneOrTwoByteSlot) {
    const KeyVariantEntry& entry = KeyVariant('a');

    EXPECT_EQ(SlotOfVariant(entry, 'A'), (KeySlot{'A', 30}));
    EXPECT_EQ(SlotOfVariant(entry, 1), (KeySlot{1, 30}));
    // A zero low byte marks a two-byte key, so the character is 0 and the scan code is 30. The
    // one-byte values above become the character themselves, paired with the entry's scan code.
    EXPECT_EQ(SlotOfVariant(entry, Nul(30)), (KeySlot{0, 30}));
    EXPECT_FALSE(HasVariants(KeyVariant(256 + 25)));
    EXPECT_TRUE(HasVariants(KeyVariant(512 + 15)));
}

} // namespace
} // namespace runtime
