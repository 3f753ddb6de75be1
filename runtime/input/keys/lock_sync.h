// Keeps the held lock and modifier keys in line with the system's keyboard, which may change
// while the window does not have the focus. Main thread only.
#pragma once

#include "platform/platform.h"

namespace runtime {

// Start-up: Scroll Lock on is held without a press; the modifiers held and Caps Lock and Num
// Lock when on are pressed; the status bytes are written and the key-hit ring emptied.
void TakeOverKeyboardState(const platform::LockState& state);

// Every input pass, before the events: makes Scroll Lock, Caps Lock and Num Lock, in that
// order, held exactly when the system has them on.
void SynchroniseLockKeys(const platform::LockState& state);

} // namespace runtime
