#include "runtime/values/timer.h"

#include <chrono>
#include <cstdint>

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/values/clock.h"
#include "runtime/values/number_text.h"

namespace runtime {

namespace {

constexpr double LongestWaitSeconds = 2147483.647;

// Lateness beyond this is not made up by shortening the following waits: after the machine was
// suspended, say, a poll loop goes on at its pace instead of racing to catch up.
constexpr std::int64_t LongestMakeUpUs = 1'000'000;

// The program thread's last wait.
WaitTiming LastWait;

std::int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

WaitPlan PlanWait(std::int64_t nowUs, const WaitTiming& previous, std::uint32_t waitMs) {
    const std::int64_t waitUs = std::int64_t{waitMs} * 1000;
    // A wait that follows the previous one after less work than its own length continues that
    // one's timing, so the previous sleep's overshoot (a busy machine wakes sleepers late) is
    // made up. After more work it starts afresh: the program's own time is not eaten into.
    const std::int64_t chainedEndUs = previous.endUs + waitUs;
    const bool backToBack =
        nowUs - previous.wokeUs <= waitUs && nowUs - chainedEndUs <= LongestMakeUpUs;
    WaitPlan plan;
    plan.endUs = backToBack ? chainedEndUs : nowUs + waitUs;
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
    const WaitPlan plan = PlanWait(SteadyMicroseconds(), LastWait, waitMs);
    platform::SleepMs(plan.sleepMs);
    LastWait = {plan.endUs, SteadyMicroseconds()};
}

} // namespace runtime
