#include "runtime/values/clock.h"

#include <chrono>
#include <ctime>

#include "platform/platform.h"
#include "runtime/values/conventional_memory.h"

namespace runtime {

std::atomic<std::uint32_t> ClockBaseTicks{0};
std::atomic<std::uint32_t> DayOffset{0};
std::atomic<std::uint32_t> MillisecondsOfDay{0};

namespace {
constexpr std::uint32_t MillisecondsPerDay = 86400000;
constexpr double TicksPerMillisecond = 0.0182;
} // namespace

void FixClockBase() {
    // The wall clock's own milliseconds give the base a wait for its next second would give,
    // without holding the start back by up to a second.
    const auto wallNow =
        std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    ClockBaseTicks = platform::TicksMs();
    const auto wallSecond = std::chrono::floor<std::chrono::seconds>(wallNow);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(wallSecond);
    const auto milliseconds = static_cast<std::uint32_t>((wallNow - wallSecond).count());
    std::tm local{};
    if (localtime_r(&seconds, &local) != nullptr) {
        DayOffset =
            static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) *
                1000u +
            milliseconds;
    } else {
        DayOffset = 0;
    }
}

std::uint32_t MillisecondsOfDayAt(std::uint32_t ticks) {
    return (ticks - ClockBaseTicks + DayOffset) % MillisecondsPerDay;
}

void UpdateClock(std::uint32_t ticks) {
    const std::uint32_t milliseconds = MillisecondsOfDayAt(ticks);
    MillisecondsOfDay = milliseconds;
    const auto tickCounter = static_cast<std::uint32_t>(milliseconds * TicksPerMillisecond);
    for (std::size_t i = 0; i < 3; ++i) {
        // The program thread may read these bytes at any time.
        StoreSharedByte(TickCounterOffset + i, static_cast<std::uint8_t>(tickCounter >> (8 * i)),
                        std::memory_order_relaxed);
    }
}

} // namespace runtime
