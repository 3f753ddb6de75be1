#include "runtime/values/timer.h"

#include <cstdint>

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/values/clock.h"
#include "runtime/values/number_text.h"

namespace runtime {

namespace {

constexpr double LongestWaitSeconds = 2147483.647;

} // namespace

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
    platform::SleepMs(static_cast<std::uint32_t>(seconds * 1000));
}

} // namespace runtime
