#include "runtime/core/timer_slots.h"

#include <gtest/gtest.h>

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

    CheckTimerSlots(15.2);
    EXPECT_EQ(slot.pending, 1);
    EXPECT_DOUBLE_EQ(slot.lastTimeSeconds, 15.2);
    EXPECT_EQ(EventPending, 1u);

    slot.pending = 0;
    CheckTimerSlots(16.5);
    EXPECT_DOUBLE_EQ(slot.lastTimeSeconds, 16.2);
}

} // namespace
} // namespace runtime
