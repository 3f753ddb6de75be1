/*
 * Checks when a timer slot falls due and when the timer thread's wait ends. The first test passes
 * times in by hand, so it needs no clock; the others run WaitForTimerWork on a second thread and
 * change the shared run state and slots around it.
 */
#include "runtime/core/timer_slots.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include "runtime/core/run_state.h"

namespace runtime {
namespace {

TEST(TimerSlots, ElapsedSlotBecomesPendingOnceAndMissedPeriodsAreNotMadeUp) {
    ResetRunState();
    ResetTimerSlots();
    TimerSlot& slot = TimerSlotAt(0);
    slot.handler = 1;
    slot.enabled = 1;
    slot.intervalSeconds = 1.0;
    slot.lastTimeSeconds = 10.0;

    CheckTimerSlots(10.5);
    EXPECT_EQ(slot.pending, 0);

    // 5.2 seconds have passed with an interval of 1, so the slot falls due once and counts on from
    // 15.2.
    CheckTimerSlots(15.2);
    EXPECT_EQ(slot.pending, 1);
    EXPECT_DOUBLE_EQ(slot.lastTimeSeconds, 15.2);
    EXPECT_EQ(EventPending, 1u);

    slot.pending = 0;
    CheckTimerSlots(16.5);
    // Only 1.3 seconds have passed, so the time moves on by one interval, 15.2 + 1 = 16.2, and the
    // remaining 0.3 is kept.
    EXPECT_DOUBLE_EQ(slot.lastTimeSeconds, 16.2);
}

// Whether WaitForTimerWork, run on a thread of its own, returns within a generous limit; a
// sleeper that is never woken would hang the timer thread and shutdown with it.
bool TimerWaitEnds(const std::function<void()>& afterStart) {
    std::future<void> waiting = std::async(std::launch::async, WaitForTimerWork);
    afterStart();
    const bool ended = waiting.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended) {
        // The future's destructor waits for the thread, so a stuck sleeper must be released before
        // returning or the test itself would hang.
        StopRequest = 1;
        WakeTimerThread();
    }
    return ended;
}

class TimerWatch : public testing::Test {
protected:
    void SetUp() override {
        ResetRunState();
        ResetTimerSlots();
    }
    void TearDown() override {
        ResetRunState();
        ResetTimerSlots();
    }
};

TEST_F(TimerWatch, ReturnsAtOnceWhileThereIsWork) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"an enabled slot",
         [] {
             TimerSlot& slot = TimerSlotAt(0);
             slot.handler = 1;
             slot.enabled = 1;
         }                                             },
        {"the pause asked for", [] { TimerPause = 1; } },
        {"a stop request",      [] { StopRequest = 1; }},
    };
    for (const Case& c : cases) {
        // Clears the previous case, so that only the reason under test can end the wait.
        ResetRunState();
        ResetTimerSlots();
        c.arrange();
        EXPECT_TRUE(TimerWaitEnds([] {})) << c.what;
    }
}

TEST_F(TimerWatch, ASleepingTimerThreadWakesForAStopRequest) {
    EXPECT_TRUE(TimerWaitEnds([] {
        // The request is set before the wake, so the woken thread finds a reason to return.
        StopRequest = 1;
        WakeTimerThread();
    }));
}

} // namespace
} // namespace runtime
