/*
 * Turns the platform's composition events into queued input-method events and keeps the overlay's
 * state in step. While a composition or unread events are pending, AdmitKeyEvent holds keys back,
 * and ReleaseHeldKeyEvents reposts them once the queue has been read. This keeps a key from
 * overtaking text typed before it.
 */
#include "inputmethod/window_hook.h"

#include <cstdint>
#include <vector>

#include "inputmethod/input_method.h"
#include "runtime/display/composition_overlay.h"

namespace inputmethod {

namespace {

constexpr int SymbolPause = 19;
constexpr int SymbolBreak = 318;
constexpr std::int32_t OverlayClosing = 2;

struct HookState {
    // Committed text came since the last change: the composition's end leaves the overlay to it.
    bool resultSinceChange = false;
    std::vector<platform::Event> heldKeyEvents;
};

HookState Hook;

// The pointer lasts as long as the string. That is enough here, even for a temporary, because
// InputMethod_PostEvent copies the text before it returns.
const InputMethodChar* Units(const std::u16string& text) {
    return reinterpret_cast<const InputMethodChar*>(text.c_str());
}

// Keys already held make later ones wait too, which keeps them in typing order.
bool KeysWait() {
    return !Hook.heldKeyEvents.empty() || runtime::OverlayState != 0 ||
           InputMethod_GetEventNumber() > 0;
}

} // namespace

int InstallWindowHook() {
    ResetWindowHook();
    SetInputMethodEnabled(true);
    return 0;
}

void WindowHook(const platform::Event& event) {
    // Committed text is typed even with the hook switched off: it is never lost.
    if (event.type == platform::EventType::CommittedText) {
        InputMethod_PostEvent(INPUT_METHOD_MESSAGE_RESULT, Units(event.text), 0, 0, 0);
        Hook.resultSinceChange = true;
        return;
    }
    if (!InputMethodEnabled()) {
        return;
    }
    switch (event.type) {
    case platform::EventType::CompositionStart:
        runtime::OverlayState = runtime::OverlayShown;
        break;
    case platform::EventType::CompositionChange:
        InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHANGE, Units(event.text), event.caret,
                              event.clauseStart, event.clauseLength);
        Hook.resultSinceChange = false;
        break;
    case platform::EventType::CompositionEnd:
        // A cancelled composition leaves an empty change, which clears the overlay.
        if (!Hook.resultSinceChange) {
            InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHANGE, Units(u""), 0, 0, 0);
        }
        // Not yet 0, so keys keep waiting until ReleaseHeldKeyEvents finds the queue empty.
        runtime::OverlayState = OverlayClosing;
        break;
    default:
        break;
    }
}

// False means the event was stored for later and the caller should not handle it now. Pause and
// Break pass at once, even in a composition.
bool AdmitKeyEvent(const platform::Event& event) {
    if (event.keySymbol == SymbolPause || event.keySymbol == SymbolBreak) {
        return true;
    }
    if (KeysWait()) {
        Hook.heldKeyEvents.push_back(event);
        return false;
    }
    return true;
}

void ReleaseHeldKeyEvents() {
    if (runtime::OverlayState == runtime::OverlayShown || InputMethod_GetEventNumber() > 0) {
        return;
    }
    // Clearing the state and the held list ends every reason in KeysWait, so new keys pass again.
    runtime::OverlayState = 0;
    if (!Hook.heldKeyEvents.empty()) {
        platform::RepostEvents(Hook.heldKeyEvents);
        Hook.heldKeyEvents.clear();
    }
}

// Held keys are dropped, not reposted; the queue, the overlay's state and the enabled flag stay as
// they are.
void ResetWindowHook() {
    Hook = HookState{};
}

} // namespace inputmethod
