#include "runtime/display/refresh/display_hooks.h"

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/core/run_state.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/refresh/refresh.h"

namespace runtime {

namespace {

constexpr std::uint32_t AutoDisplayPollMs = 1;
constexpr std::uint32_t FullScreenPollMs = 32;

// Hands the request to the refresh and waits until a pass has taken it. A shutdown ends the
// wait: the event loop no longer refreshes then.
void AskForLayout(std::int32_t mode) {
    FullScreenRequest = mode;
    if (AutoDisplay == 0) {
        RefreshDisplay();
        return;
    }
    WakeRefresh();
    while (FullScreenRequest != -1 && StopRequest == 0) {
        platform::SleepMs(FullScreenPollMs);
    }
}

} // namespace

void DisplayNow() {
    if (ErrorPending()) {
        return;
    }
    if (AutoDisplay == 0) {
        RefreshDisplay();
        return;
    }
    AutoDisplay = -1;
    WakeRefresh();
    while (AutoDisplay != 0 && StopRequest == 0) {
        platform::SleepMs(AutoDisplayPollMs);
    }
}

void RequestFullScreen(std::int32_t mode) {
    if (ErrorPending()) {
        return;
    }
    if (mode < 0 || mode > 2) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    AskForLayout(mode);
    if (mode != 0 && FullScreenMode != mode) {
        AskForLayout(mode == 1 ? 2 : 1);
    }
}

} // namespace runtime
