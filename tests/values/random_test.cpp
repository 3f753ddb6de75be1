/*
 * Checks the random number generator through the numbers it returns and the 24-bit state behind
 * them. Drawing a number moves the state on, except that an explicit 0 repeats the last one and a
 * negative value restarts the sequence. Seeding replaces the upper two bytes of the state and
 * either keeps or clears the low byte.
 */
#include "runtime/values/random.h"

#include <gtest/gtest.h>

#include "runtime/core/errors.h"

namespace runtime {
namespace {

class Random : public testing::Test {
protected:
    void SetUp() override {
        ResetRandomState();
        PendingError = 0;
    }
};

TEST_F(Random, UnseededSequenceIsTheLegacyOne) {
    const float expected[] = {0.7055475115776062f, 0.5334240198135376f, 0.5795186161994934f,
                              0.289562463760376f};
    for (float number : expected) {
        EXPECT_EQ(NextRandom(1, true), number);
    }
    ResetRandomState();
    // Without an argument the 0 is ignored; given as an argument, it would repeat the last number
    // instead.
    EXPECT_EQ(NextRandom(0, false), expected[0]) << "no argument is the same as 1";
}

TEST_F(Random, ZeroRepeatsAndANegativeValueRestartsFromItsOwnBits) {
    const float first = NextRandom(1, true);
    EXPECT_EQ(NextRandom(0, true), first);
    // The number is the state divided by 2^24: 0xB49EC3 / 0x1000000 is 0.70554751, the first value
    // of the sequence.
    EXPECT_EQ(RandomState, 0xB49EC3u);

    const float fromMinusOne = NextRandom(-1, true);
    EXPECT_EQ(RandomState, 0x395886u);
    NextRandom(1, true);
    EXPECT_EQ(NextRandom(-1, true), fromMinusOne);
}

TEST_F(Random, SeedingFoldsTheUpperHalfOfTheDoubleAboveTheLowByte) {
    // 12345.5 has the upper half 0x40C81CC0, which folds to 0x5C08.
    RandomState = 0xABCDEF;
    // The fold is an exclusive or of the two halves, 0x40C8 ^ 0x1CC0 = 0x5C08. With true the old
    // low byte EF stays; with false it becomes 00.
    SeedRandomFromValue(12345.5, true);
    EXPECT_EQ(RandomState, 0x5C08EFu);

    SeedRandomFromValue(12345.5, false);
    EXPECT_EQ(RandomState, 0x5C0800u);

    // Doubles that differ only in their lower half seed alike.
    SeedRandomFromValue(12345.500000001, false);
    EXPECT_EQ(RandomState, 0x5C0800u);

    SeedRandomFromInteger(-1);
    EXPECT_EQ(RandomState, 0xFFFF00u);
}

TEST_F(Random, SeedRandomPicksTheSeedingByKind) {
    // The player "types" -1; kinds 1 and 3 fold 12345.5 to 0x5C08.
    SetSeedPromptHook([] { return std::int16_t{-1}; });
    const struct {
        std::int32_t kind;
        std::uint32_t expected;
    } cases[] = {
        {SeedAskPlayer,      0xFFFFEFu},
        {SeedFromValue,      0x5C08EFu},
        {SeedResetFromValue, 0x5C0800u},
        {2,                  0xABCDEFu},
    };
    for (const auto& c : cases) {
        // A low byte other than 0 tells the kinds that keep it from the one that clears it. Kind 2
        // leaves the state as it was.
        RandomState = 0xABCDEF;
        SeedRandom(12345.5, c.kind);
        EXPECT_EQ(RandomState, c.expected) << "kind " << c.kind;
    }
    // Removing the hook also keeps it from reaching later tests.
    SetSeedPromptHook(nullptr);
    RandomState = 0xABCDEF;
    SeedRandom(12345.5, SeedAskPlayer);
    EXPECT_EQ(RandomState, 0xABCDEFu) << "no prompt installed";
}

TEST_F(Random, NothingHappensWhileAnErrorIsPending) {
    PendingError = IllegalFunctionCall;
    EXPECT_EQ(NextRandom(1, true), 0.0f);
    SeedRandomFromValue(1.0, false);
    EXPECT_EQ(RandomState, InitialRandomState);
}

} // namespace
} // namespace runtime
