/*
 * Holds the words shared by the program thread and the refresh, and runs the pause between them.
 * The pause word goes from free to asked (program thread), to granted (refresh) and back to free
 * (program thread). The value PauseRefresh returns must be handed to ResumeRefresh.
 */
#include "runtime/display/pages/refresh_handshake.h"

#include "platform/platform.h"
#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"

namespace runtime {

std::atomic<std::int32_t> AutoDisplay{1};
std::atomic<std::int32_t> DisplayPause{PauseFree};
std::atomic<std::int32_t> FrameValid{0};
std::atomic<std::int32_t> EventLoopRunning{0};
std::atomic<std::int32_t> FullScreenMode{0};
std::atomic<std::int32_t> FullScreenRequest{-1};
std::atomic<std::int32_t> FullScreenToggles{0};

void WakeRefresh() {
    platform::PushExposeEvent();
}

bool PauseRefresh() {
    // With no refresh running by itself nobody would grant the pause, and the wait below would not
    // end.
    if (AutoDisplay == 0 || EventLoopRunning == 0) {
        return false;
    }
    std::int32_t expected = PauseFree;
    DisplayPause.compare_exchange_strong(expected, PauseAsked);
    WakeRefresh();
    while (DisplayPause != PauseGranted) {
        // Once shutdown has begun no refresh will grant the pause: stop instead of waiting.
        if (StopRequest != 0) {
            StopProgramThread();
        }
        platform::SleepMs(0);
    }
    return true;
}

void ResumeRefresh(bool paused) {
    if (paused) {
        // Freed before the wake, so that the pass it brings on finds no pause in force.
        DisplayPause = PauseFree;
        WakeRefresh();
    }
}

void GrantPendingPause() {
    std::int32_t expected = PauseAsked;
    // Only an asked pause becomes granted; a free or already granted word stays as it is.
    if (DisplayPause.compare_exchange_strong(expected, PauseGranted)) {
        platform::SleepMs(0);
    }
}

void RestoreWindowAfterDialog() {
    if (FullScreenMode != 0) {
        FullScreenRequest = 0;
    }
}

void ResetRefreshHandshake() {
    AutoDisplay = 1;
    DisplayPause = PauseFree;
    FrameValid = 0;
    EventLoopRunning = 0;
    FullScreenMode = 0;
    FullScreenRequest = -1;
    FullScreenToggles = 0;
}

} // namespace runtime
