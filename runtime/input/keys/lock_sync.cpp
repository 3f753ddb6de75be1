/*
 * Brings the held-key state into line with a platform lock snapshot, in full at start-up and by
 * differences afterwards. Caps Lock and Num Lock go through PressKey and ReleaseKey, whereas
 * Scroll Lock is only marked held or not. After start-up the status bytes are rewritten only when
 * a lock changed.
 */
#include "runtime/input/keys/lock_sync.h"

#include "runtime/input/keys/detail/held_keys.h"
#include "runtime/input/keys/detail/key_hooks.h"
#include "runtime/input/keys/key_event_codes.h"
#include "runtime/input/keys/key_translation.h"

namespace runtime {

namespace {

void PressFromSymbol(int symbol) {
    // Set before PressKey runs, so that KeySource already names this symbol during the press.
    KeySource = symbol;
    PressKey(CodeOfSymbol(symbol));
}

void SynchroniseLock(bool on, int symbol) {
    const std::int32_t code = CodeOfSymbol(symbol);
    // Already in agreement: without this return, a lock left on would be pressed again on every
    // pass.
    if (on == IsKeyHeld(code)) {
        return;
    }
    if (on) {
        PressFromSymbol(symbol);
    } else {
        ReleaseKey(code);
    }
    UpdateKeyboardStatus();
}

} // namespace

void TakeOverKeyboardState(const platform::LockState& state) {
    if (state.scrollLock) {
        HoldKey(CodeScrollLockOn, 0);
    }
    const struct {
        bool down;
        int symbol;
    } keys[] = {
        {state.leftShift,  SymbolLeftShift },
        {state.rightShift, SymbolRightShift},
        {state.leftCtrl,   SymbolLeftCtrl  },
        {state.rightCtrl,  SymbolRightCtrl },
        {state.leftAlt,    SymbolLeftAlt   },
        {state.rightAlt,   SymbolRightAlt  },
        {state.capsLock,   SymbolCapsLock  },
        {state.numLock,    SymbolNumLock   },
    };
    for (const auto& key : keys) {
        if (key.down) {
            PressFromSymbol(key.symbol);
        }
    }
    UpdateKeyboardStatus();
    // Comes after the presses, so none of them can remain in the ring as typed input.
    ClearKeyHitRing();
}

void SynchroniseLockKeys(const platform::LockState& state) {
    if (state.scrollLock != IsKeyHeld(CodeScrollLockOn)) {
        if (state.scrollLock) {
            HoldKey(CodeScrollLockOn, 0);
        } else {
            UnholdKey(CodeScrollLockOn);
        }
        UpdateKeyboardStatus();
    }
    SynchroniseLock(state.capsLock, SymbolCapsLock);
    SynchroniseLock(state.numLock, SymbolNumLock);
}

} // namespace runtime
