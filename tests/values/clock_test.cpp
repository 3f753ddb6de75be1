/*
 * Checks the clock's time of day, its tick counter in low memory and its base taken from the wall
 * clock. The first two tests set the base and the day offset by hand and pass in times, so they do
 * not depend on when they run. The last reads the real clock on both sides of fixing the base.
 */
#include "runtime/values/clock.h"

#include <chrono>
#include <ctime>

#include <gtest/gtest.h>

#include "runtime/values/conventional_memory.h"

namespace runtime {
namespace {

// The time is the offset plus the milliseconds since the base: 86399000 + 500 gives 86399500, and
// 86399000 + 1000 is a whole day, so 0.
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
    // The counter is stored low byte first, so 0x0BFF40 reads 40 FF 0B 00.
    EXPECT_EQ(ConventionalMemory[TickCounterOffset], 0x40);
    EXPECT_EQ(ConventionalMemory[TickCounterOffset + 1], 0xFF);
    EXPECT_EQ(ConventionalMemory[TickCounterOffset + 2], 0x0B);
    EXPECT_EQ(ConventionalMemory[TickCounterOffset + 3], 0x00);
}

// Milliseconds since local midnight at `wall`, counted from the midnight mktime gives.
std::int64_t LocalMillisecondsOfDay(std::chrono::system_clock::time_point wall) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
    std::tm midnight{};
    localtime_r(&seconds, &midnight);
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    // -1 lets mktime work out whether summer time applied at midnight, which can differ from now.
    midnight.tm_isdst = -1;
    const auto since = wall - std::chrono::system_clock::from_time_t(std::mktime(&midnight));
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

TEST(Clock, BaseIsTheWallClockToTheMillisecond) {
    const auto before = std::chrono::system_clock::now();
    FixClockBase();
    const auto after = std::chrono::system_clock::now();

    const std::int64_t first = LocalMillisecondsOfDay(before);
    const std::int64_t last = LocalMillisecondsOfDay(after);
    // A smaller second reading means the day changed between the two, so they no longer bound the
    // offset.
    if (last < first) {
        GTEST_SKIP() << "midnight passed meanwhile";
    }
    EXPECT_GE(DayOffset.load(), first);
    EXPECT_LE(DayOffset.load(), last);
}

} // namespace
} // namespace runtime
