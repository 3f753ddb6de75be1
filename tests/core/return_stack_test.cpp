/*
 * Checks that the stack of return points grows without losing entries and refuses returns that do
 * not belong to the caller. PopReturnPoint takes the highest point the caller accepts and gives 0
 * with an error otherwise.
 */
#include "runtime/core/return_stack.h"

#include <gtest/gtest.h>

#include "runtime/core/errors.h"

namespace runtime {
namespace {

class ReturnStackTest : public testing::Test {
protected:
    void SetUp() override {
        ResetReturnStack();
        PendingError = 0;
    }
    void TearDown() override {
        ResetReturnStack();
        PendingError = 0;
    }
};

TEST_F(ReturnStackTest, TheFullStackDoublesKeepingEveryEntry) {
    for (std::uint32_t i = 0; i < InitialReturnStackCapacity; ++i) {
        // Gives the points 1 to 5 in turn, all within the limit of 5 used when popping.
        PushReturnPoint(i % 5 + 1);
    }
    // The push that fills the last place already doubles the capacity.
    EXPECT_EQ(ReturnStack.capacity, 2 * InitialReturnStackCapacity);
    EXPECT_EQ(ReturnStack.count, static_cast<std::uint32_t>(InitialReturnStackCapacity));
    for (std::uint32_t i = InitialReturnStackCapacity; i-- > 0;) {
        ASSERT_EQ(PopReturnPoint(5), i % 5 + 1);
    }
    EXPECT_EQ(PendingError, 0);
}

TEST_F(ReturnStackTest, ReturningWithNothingPushedOrAForeignPointRaises3) {
    EXPECT_EQ(PopReturnPoint(5), 0u);
    EXPECT_EQ(PendingError, ReturnWithoutGosub);

    PendingError = 0;
    // 9 is above the limit of 5, so it counts as foreign.
    PushReturnPoint(9);
    EXPECT_EQ(PopReturnPoint(5), 0u);
    EXPECT_EQ(PendingError, ReturnWithoutGosub);
    EXPECT_EQ(ReturnStack.count, 0u) << "the foreign entry is removed all the same";
}

} // namespace
} // namespace runtime
