#include "runtime/values/timer.h"

#include <chrono>
#include <cstdint>

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/values/clock.h"
#include "runtime/values/number_text.h"

namespace runtime {

namespace {

constexpr double TicksPerSecond = 18.2;
constexpr double LongestWaitSeconds = 2147483.647;

// A wait that starts this soon after the previous one was due to end continues its timing: the
// sleep overshot by that much, or the statements between two polls took that long.
constexpr std::int64_t BackToBackUs = 2000;

// When the program thread's last wait was due to end.
std::int64_t LastWaitEndUs = 0;

std::int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

WaitPlan PlanWait(std::int64_t nowUs, std::int64_t previousEndUs, std::uint32_t waitMs) {
    const bool backToBack = nowUs - previousEndUs <= BackToBackUs;
    WaitPlan plan;
    plan.endUs = (backToBack ? previousEndUs : nowUs) + std::int64_t{waitMs} * 1000;
    // Rounded to the nearest millisecond: the next wait makes up what this one misses.
    const std::int64_t remainingUs = plan.endUs - nowUs;
    plan.sleepMs = remainingUs <= 0 ? 0 : static_cast<std::uint32_t>((remainingUs + 500) / 1000);
    return plan;
}

double TimerSeconds(double step, bool given) {
    if (ErrorPending()) {
        return 0;
    }
    if (given && step <= 0) {
        RaiseError(IllegalFunctionCall);
        return 0;
    }
    const double factor = given ? 1 / step : TicksPerSecond;
    const double seconds = MillisecondsOfDayAt(platform::TicksMs()) / 1000.0;
    const double result = static_cast<double>(RoundToInt64(seconds * factor)) / factor;
    return given ? result : static_cast<float>(result);
}

void WaitSeconds(double seconds) {
    if (ErrorPending()) {
        return;
    }
    if (!(seconds >= 0 && seconds <= LongestWaitSeconds)) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    const auto waitMs = static_cast<std::uint32_t>(seconds * 1000);
    if (waitMs == 0) {
        platform::SleepMs(0);
        return;
    }
    const WaitPlan plan = PlanWait(SteadyMicroseconds(), LastWaitEndUs, waitMs);
    LastWaitEndUs = plan.endUs;
    platform::SleepMs(plan.sleepMs);
}

} // namespace runtime
