/*
 * Follows the temporary stack from its first block into a larger one and back.
 */
#include "runtime/core/temp_stack.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(TempStackTest, ARequestThatDoesNotFitTakesABlockOfTwiceTheSizePlusTheRequest) {
    CreateTempStack();
    std::uint8_t* const firstBlock = TempStack.blockBase;

    std::uint8_t* const frame = TempStackAlloc(100);
    EXPECT_EQ(frame, firstBlock);
    frame[99] = 7;

    // With 100 bytes in use, a request of a whole block B cannot fit, so the new block has 2B + B
    // = 3B bytes.
    std::uint8_t* const large = TempStackAlloc(FirstTempStackBlockSize);
    EXPECT_EQ(TempStack.blockSize, FirstTempStackBlockSize * 3);
    EXPECT_EQ(large, TempStack.blockBase);
    EXPECT_EQ(TempStack.current, large + FirstTempStackBlockSize);
    EXPECT_EQ(frame[99], 7) << "the old block stays as it was";

    // A position in the old block empties the new one.
    TempStackRestore(frame);
    EXPECT_EQ(TempStack.current, TempStack.blockBase);
    std::uint8_t* const next = TempStackAlloc(8);
    // This position lies in the present block, so it is restored exactly.
    TempStackRestore(next);
    EXPECT_EQ(TempStack.current, next);
}

} // namespace
} // namespace runtime
