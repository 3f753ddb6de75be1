#include "runtime/values/clock.h"

#include <gtest/gtest.h>

#include "runtime/values/conventional_memory.h"

namespace runtime {
namespace {

TEST(Clock, MillisecondsOfDayWrapAtMidnight) {
    ClockBaseTicks = 1000;
    DayOffset = 86399000;
    EXPECT_EQ(MillisecondsOfDayAt(1500), 86399500u);
    EXPECT_EQ(MillisecondsOfDayAt(2000), 0u);
    EXPECT_EQ(MillisecondsOfDayAt(2250), 250u);
}

TEST(Clock, TickCounterLowBytesLandInLowMemory) {
    ClearConventionalMemory();
    ClockBaseTicks = 0;
    DayOffset = 43200000; // noon: 786240 ticks = 0x0BFF40

    UpdateClock(0);

    EXPECT_EQ(MillisecondsOfDay, 43200000u);
    EXPECT_EQ(ConventionalMemory[TickCounterOffset], 0x40);
    EXPECT_EQ(ConventionalMemory[TickCounterOffset + 1], 0xFF);
    EXPECT_EQ(ConventionalMemory[TickCounterOffset + 2], 0x0B);
    EXPECT_EQ(ConventionalMemory[TickCounterOffset + 3], 0x00);
}

} // namespace
} // namespace runtime
