// The refresh: turns the visible page (DisplayImage) into the window's pixels. It sizes the
// window after the page, applies Alt+Enter and full-screen requests, draws text pages cell by
// changed cell with the cursor and blinking characters, draws pixel pages when they changed,
// lays the composition overlay over the top-right corner and presents the frame.
#pragma once

#include <atomic>
#include <cstdint>

namespace runtime {

// Calls of RefreshDisplay so far; its bits 2 and 3 give the cursor and blink phases.
// Writer: the refresh. Readers: the refresh and tests.
extern std::atomic<std::uint32_t> RefreshCount;

// A paced pass counts in RefreshCount, the clock of the cursor and of blinking characters, and
// comes about 30 times a second. An early pass shows a change as soon as it is made, without
// moving that clock; it leaves a true-colour page, which has no change detection, to the paced
// passes.
enum class RefreshPace { Paced, Early };

// Passes of either pace so far. Writer: the refresh. Readers: threads waiting for a pass.
extern std::atomic<std::uint32_t> RefreshPasses;

// One pass. The event loop calls it paced on every second pass while AutoDisplay is not 0, and
// early when the page may have changed; in manual display the program thread calls it. Never
// raises an error.
void RefreshDisplay(RefreshPace pace = RefreshPace::Paced);

// Asks for an early pass and waits until a pass has ended, `limitMs` at most; returns whether one
// did. Where threads take turns, that pass has drawn what the caller drew before. Not the main
// thread.
bool WaitForRefreshPass(std::uint32_t limitMs);

// Puts the count, the shadows, the window and the overlay back to start-up.
void ResetRefresh();

} // namespace runtime
