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
    EXPECT_EQ(ticks, static_cast<float>(std::nearbyint(ticks * 18.2) / 18.2)) << "single precision";

    const double halves = TimerSeconds(0.5, true);
    EXPECT_EQ(halves, 36000.0);
}

TEST_F(Timer, BadStepsAndWaitsRaise5) {
    struct Case {
        const char* what;
        void (*call)();
    };
    const Case cases[] = {
        {"step 0",            [] { EXPECT_EQ(TimerSeconds(0, true), 0); } },
        {"negative step",     [] { EXPECT_EQ(TimerSeconds(-1, true), 0); }},
        {"negative wait",     [] { WaitSeconds(-0.001); }                 },
        {"wait too long",     [] { WaitSeconds(2147483.648); }            },
        {"wait not a number", [] { WaitSeconds(std::nan("")); }           },
    };
    for (const Case& c : cases) {
        PendingError = 0;
        c.call();
        EXPECT_EQ(PendingError, IllegalFunctionCall) << c.what;
    }
}

TEST_F(Timer, WaitsWithinTheLimitsRaiseNothing) {
    for (double seconds : {0.0, 0.0009, 0.002}) {
        WaitSeconds(seconds);
        EXPECT_EQ(PendingError, 0) << seconds;
    }
}

} // namespace
} // namespace runtime
