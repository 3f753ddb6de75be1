#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

std::atomic<std::uint32_t> Progress{0};

// Waits for the test to let it go on, then says it went on.
void WaitThenGoOn() {
    WaitForWordChange(Progress, 0, NoTimeLimit);
    Progress = 2;
}

TEST(Threads, AThreadWaitsForItsWordAndJoiningWaitsForItsEnd) {
    Progress = 0;
    std::string error;
    Thread* const thread = StartThread(WaitThenGoOn, error);
    ASSERT_NE(thread, nullptr) << error;

    Progress = 1;
    WakeWordWaiters(Progress);
    JoinThread(thread);

    EXPECT_EQ(Progress.load(), 2u);
}

TEST(Threads, TakeNoTurnsWhereEachHasAProcessor) {
    EXPECT_FALSE(ThreadsTakeTurns());
    for (int call = 0; call < 1000; ++call) {
        ASSERT_FALSE(TurnUsedUp());
    }
}

} // namespace
} // namespace platform
