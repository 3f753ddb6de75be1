// The runtime's side of the system's input method: the platform's composition and committed-text
// events become input-method events (posted to the library's queue) and overlay states, a dead
// key the platform reports apart from the next character is composed with it, and key events
// are let through to the key translation only when no composition holds them. Main thread.
//
// OverlayState: 1 while a composition is shown; 2 from its end until its events have been
// handled; then 0. Key events that arrive meanwhile are held, not dropped: this platform's
// input method passes on only keys it means the program to see (a space that commits a
// composition also types a space), and often before its committed text, so they are handed back
// once the committed text has been typed.
#pragma once

#include "platform/platform.h"

namespace inputmethod {

// Switches the hook on (the library's enabled switch) with nothing held and no dead key pending.
// Returns 0.
int InstallWindowHook();

// Handles a composition start, change or end, committed text or a dead key.
void WindowHook(const platform::Event& event);

// For a key-down or key-up: true when it goes on to the key translation now; false when the
// hook took it (held behind a composition, or the character after a dead key, typed here).
// Break and Pause always go on.
bool AdmitKeyEvent(const platform::Event& event);

// Once no composition is shown and its events are handled, hands the held key events back to
// the platform's queue, in order, and ends the overlay's closing state.
void ReleaseHeldKeyEvents();

// Nothing pending or held.
void ResetWindowHook();

} // namespace inputmethod
