// The words the program thread and the refresh share. The program thread draws into the visible
// page while the refresh reads it; only replacing the page, or changing its size or font, stops
// the refresh first through DisplayPause.
#pragma once

#include <atomic>
#include <cstdint>

namespace runtime {

// 1: the event loop refreshes by itself; 0: only when the program asks; -1: one last automatic
// pass is pending, after which it becomes 0.
extern std::atomic<std::int32_t> AutoDisplay;

// 0 free, 1 asked for by the program thread, 2 granted by the refresh.
extern std::atomic<std::int32_t> DisplayPause;
inline constexpr std::int32_t PauseFree = 0;
inline constexpr std::int32_t PauseAsked = 1;
inline constexpr std::int32_t PauseGranted = 2;

// 0 forces a full redraw at the next refresh pass. Cleared by the program thread when the
// screen's mode or font changes; set by the refresh.
extern std::atomic<std::int32_t> FrameValid;

// Set by the event loop once it runs: before that no refresh can grant a pause.
extern std::atomic<std::int32_t> EventLoopRunning;

// 0 windowed, 1 full screen at the closest display mode, 2 at the closest 4:3 mode.
// Writer: the refresh.
extern std::atomic<std::int32_t> FullScreenMode;

// -1 none; 0, 1 or 2: the layout the program asks for at the next pass.
extern std::atomic<std::int32_t> FullScreenRequest;

// Alt+Enter presses not yet handled. Writer: the key translation; the refresh takes them.
extern std::atomic<std::int32_t> FullScreenToggles;

// Wakes the event loop for an early refresh pass, so that what the program asked of the refresh
// (a pause, its end, a last pass, a layout) is done now rather than at the next paced pass.
// Any thread.
void WakeRefresh();

// Program-thread side of the pause: when the refresh runs by itself, asks for the pause and
// waits until it is granted. Returns whether a pause was taken.
bool PauseRefresh();

// Ends a pause taken by PauseRefresh; the changed page is shown at once.
void ResumeRefresh(bool paused);

// Refresh side: turns a request into a grant (called at the start and end of every pass).
void GrantPendingPause();

// After an error dialog was answered with Yes: a full-screen window is brought back as a window
// at the next refresh pass (the window belongs to the main thread). Program thread.
void RestoreWindowAfterDialog();

// Puts the words above back to their start-up values.
void ResetRefreshHandshake();

} // namespace runtime
