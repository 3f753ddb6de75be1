#include "runtime/values/clock.h"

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

bool SynchroniseClock(bool (*endRequested)()) {
    std::time_t now = std::time(nullptr);
    if (now != static_cast<std::time_t>(-1)) {
        const std::time_t start = now;
        while (now == start) {
            if (endRequested()) {
                return false;
            }
            platform::SleepMs(1);
            now = std::time(nullptr);
        }
    }
    ClockBaseTicks = platform::TicksMs();
    std::tm local{};
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr) {
        DayOffset =
            static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) *
            1000u;
    } else {
        DayOffset = 0;
    }
    return true;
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
