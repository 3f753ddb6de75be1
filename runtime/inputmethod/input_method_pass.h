// The input method's share of start-up and of the event loop's input pass. Main thread.
#pragma once

namespace inputmethod {

// Start-up exit code when the input-method library does not start.
inline constexpr int ExitInputMethodFailed = 602;

// Clears the composition overlay, starts the input-method library and installs the hook.
// Returns 0, or the exit code start-up ends with.
int StartInputMethod();

// One step of an input pass: loads the composition font once a composition needs it; handles
// one queued input-method event (a change is drawn on the overlay, committed text is typed into
// the key buffer, any other is only taken) and asks for a repaint; then hands back the key
// events a finished composition held.
void InputMethodPass();

} // namespace inputmethod
