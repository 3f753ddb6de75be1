/*
 * Checks the timer reading, the limits on waits and the planning of back-to-back waits. The
 * fixture tests set the global clock base and day offset to a known time of day, call the timer
 * functions and look at the result or at PendingError. The planning tests pass the current time
 * and the previous wait's timing to PlanWait as plain numbers, so they neither sleep nor depend on
 * the machine's speed. A plan gives the end of the wait and the sleep towards it; that end and the
 * actual waking time go into the next call.
 */
#include "runtime/values/timer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/values/clock.h"

namespace runtime {
namespace {

class Timer : public testing::Test {
protected:
    void SetUp() override {
        PendingError = 0;
        // Ten o'clock and 50 ms, now.
        ClockBaseTicks = platform::TicksMs();
        // Ten hours are 36,000,000 ms. With the base set to the current ticks, only the time since
        // SetUp is added to this.
        DayOffset = 36000050;
    }
    void TearDown() override {
        ClockBaseTicks = 0;
        DayOffset = 0;
        PendingError = 0;
    }
};

TEST_F(Timer, SecondsComeInWholeTicksOrSteps) {
    const double ticks = TimerSeconds(0, false);
    EXPECT_NEAR(ticks, 36000.05, 1 / 18.2);
    // Near 36000 a float is precise to about 0.004 s, far finer than a tick of 0.055 s, so
    // rounding to the nearest tick recovers the exact count and the value can be rebuilt from it.
    EXPECT_EQ(ticks, static_cast<float>(std::nearbyint(ticks * 18.2) / 18.2)) << "single precision";

    const double halves = TimerSeconds(0.5, true);
    // The extra 50 ms put the reading between two steps, so 36000.05 has to come back as the
    // multiple of 0.5 below it.
    EXPECT_EQ(halves, 36000.0);
}

TEST_F(Timer, BadStepsAndWaitsRaise5) {
    struct Case {
        const char* what;
        void (*call)();
    };
    // The longest case is 2^31 ms, one more than a signed 32-bit count can hold. NaN compares
    // false with every limit, so a check written only as "below or above" would let it through.
    const Case cases[] = {
        {"step 0",            [] { EXPECT_EQ(TimerSeconds(0, true), 0); } },
        {"negative step",     [] { EXPECT_EQ(TimerSeconds(-1, true), 0); }},
        {"negative wait",     [] { WaitSeconds(-0.001); }                 },
        {"wait too long",     [] { WaitSeconds(2147483.648); }            },
        {"wait not a number", [] { WaitSeconds(std::nan("")); }           },
    };
    for (const Case& c : cases) {
        // Cleared for each case, so an error left by the previous one cannot pass for this one's.
        PendingError = 0;
        c.call();
        EXPECT_EQ(PendingError, IllegalFunctionCall) << c.what;
    }
}

TEST_F(Timer, WaitsWithinTheLimitsRaiseNothing) {
    // 0.0009 s is less than one millisecond and must still be accepted.
    for (double seconds : {0.0, 0.0009, 0.002}) {
        WaitSeconds(seconds);
        EXPECT_EQ(PendingError, 0) << seconds;
    }
}

// A poll loop of 10 ms waits must last 10 ms a poll, however late each sleep returns; a wait
// after more work than its own length, or after a delay of over a second, starts afresh.
TEST(WaitPlan, BackToBackWaitsKeepTheirPaceAndOthersStartAfresh) {
    struct Case {
        const char* what;
        std::int64_t nowUs;
        WaitTiming previous;
        std::uint32_t waitMs;
        std::int64_t expectedEndUs;
        std::uint32_t expectedSleepMs;
    };
    // The previous timing holds the planned end, then the actual return. A continued wait ends at
    // the old end plus its length, and the sleep is the rest rounded to whole milliseconds, never
    // below 0: 9.6 gives 10, 8.4 gives 8, 8.5 gives 9. Work is measured from the return, so 10,001
    // us of it against a 10 ms wait starts afresh.
    const Case cases[] = {
        {"first wait",                           1'000'000, {0, 0},                 10, 1'010'000, 10},
        {"the last sleep returned 0.4 ms late",
         1'000'400,                                         {1'000'000, 1'000'400},
         10,                                                                            1'010'000,
         10                                                                                          },
        {"the last sleep returned 1.6 ms late",
         1'001'600,                                         {1'000'000, 1'001'600},
         10,                                                                            1'010'000,
         8                                                                                           },
        {"the last sleep returned 0.7 ms early", 999'300,   {1'000'000, 999'300},   10, 1'010'000, 11},
        {"woken 26 ms late on a busy machine",   1'026'000, {1'000'000, 1'026'000}, 10, 1'010'000, 0 },
        {"2 ms of statements between polls",     1'002'000, {1'000'000, 1'000'000}, 10, 1'010'000, 8 },
        {"more work than the wait: afresh",      1'010'001, {1'000'000, 1'000'000}, 10, 1'020'001, 10},
        {"over a second late: afresh",           2'100'000, {1'000'000, 2'100'000}, 10, 2'110'000, 10},
        {"a 9 ms wait keeps a 9 ms pace",        1'000'000, {999'500, 1'000'000},   9,  1'008'500, 9 },
    };
    for (const Case& c : cases) {
        const WaitPlan plan = PlanWait(c.nowUs, c.previous, c.waitMs);
        EXPECT_EQ(plan.endUs, c.expectedEndUs) << c.what;
        EXPECT_EQ(plan.sleepMs, c.expectedSleepMs) << c.what;
    }
}

// Two hundred back-to-back polls, each sleep returning 0.3 ms late and every tenth 15 ms late,
// end where 200 x 10 ms do.
TEST(WaitPlan, LatenessDoesNotPileUpOverARound) {
    std::int64_t nowUs = 5'000'000;
    WaitTiming previous;
    for (int poll = 0; poll < 200; ++poll) {
        const WaitPlan plan = PlanWait(nowUs, previous, 10);
        // After the first poll wakes 15 ms late at 5,025,000, the next sleeps 0 ms and the one
        // after it 5 ms, which brings the loop back to its pace.
        nowUs += std::int64_t{plan.sleepMs} * 1000 + (poll % 10 == 0 ? 15'000 : 300);
        previous = {plan.endUs, nowUs};
    }
    // Any poll that started afresh would shift this end, so the exact match shows that the pace
    // held through all the late returns.
    EXPECT_EQ(previous.endUs, 5'000'000 + 2'000'000);
}

} // namespace
} // namespace runtime
