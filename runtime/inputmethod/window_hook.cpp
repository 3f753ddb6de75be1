/*
 * Turns the window's composition, text and dead-key events into input-method events or typed
 * characters, and decides which keys may pass. WindowHook posts the events and moves
 * runtime::OverlayState on. AdmitKeyEvent reads that state, the library's event count and the held
 * list, and stores a key, Pause and Break apart, while one of them shows unfinished work.
 * ReleaseHeldKeyEvents empties the list again once the queue has drained. The shared Hook carries
 * the pending dead key and the held keys from call to call.
 */
#include "runtime/inputmethod/window_hook.h"

#include <cstdint>
#include <vector>

#include "inputmethod/input_method.h"
#include "runtime/display/refresh/composition_overlay.h"
#include "runtime/input/keys/key_event_codes.h"
#include "runtime/input/keys/key_translation.h"
#include "runtime/inputmethod/dead_keys.h"

namespace inputmethod {

namespace {

constexpr std::int32_t OverlayClosing = 2;

struct HookState {
    bool deadKeyPending = false;
    char16_t pendingDeadCharacter = 0;
    // Committed text came since the last change: the composition's end leaves the overlay to it.
    bool resultSinceChange = false;
    std::vector<platform::Event> heldKeyEvents;
};

HookState Hook;

const InputMethodChar* Units(const std::u16string& text) {
    return reinterpret_cast<const InputMethodChar*>(text.c_str());
}

void Type(std::uint32_t character) {
    runtime::PressCharacter(character);
    runtime::ReleaseCharacter(character);
}

// A space gives the bare dead character. Characters above 0xFFFF skip composing, as the cast would
// cut 0x10041 down to 0x0041, the letter A. When nothing composes, both are typed in order, so
// neither keystroke is lost.
void TypeAfterDeadKey(char16_t dead, std::uint32_t character) {
    if (character == ' ') {
        Type(dead);
    } else if (const char16_t composed =
                   character <= 0xFFFF ? ComposeDeadKey(dead, static_cast<char16_t>(character)) : 0;
               composed != 0) {
        Type(composed);
    } else {
        Type(dead);
        Type(character);
    }
}

// Two dead keys in a row are typed as they are, uncomposed, and nothing stays pending, so a third
// one starts afresh.
void HandleDeadKey(char16_t dead) {
    if (Hook.deadKeyPending) {
        Hook.deadKeyPending = false;
        Type(Hook.pendingDeadCharacter);
        Type(dead);
        return;
    }
    Hook.deadKeyPending = true;
    Hook.pendingDeadCharacter = dead;
}

// Held keys are themselves a reason to wait: a later key let through would overtake them.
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
            // Change then end comes here; change, committed text, end does not, because the text
            // has set the flag by then.
            InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHANGE, Units(u""), 0, 0, 0);
        }
        runtime::OverlayState = OverlayClosing;
        break;
    case platform::EventType::DeadKey:
        HandleDeadKey(static_cast<char16_t>(event.unicode));
        break;
    default:
        break;
    }
}

bool AdmitKeyEvent(const platform::Event& event) {
    if (event.keySymbol == runtime::SymbolPause || event.keySymbol == runtime::SymbolBreak) {
        return true;
    }
    if (KeysWait()) {
        // Key-ups are held along with key-downs, so the replay keeps their order.
        Hook.heldKeyEvents.push_back(event);
        return false;
    }
    // A key without a character (a modifier) leaves the dead key waiting for the character.
    if (event.type == platform::EventType::KeyDown && Hook.deadKeyPending && event.unicode != 0 &&
        InputMethodEnabled()) {
        Hook.deadKeyPending = false;
        TypeAfterDeadKey(Hook.pendingDeadCharacter, event.unicode);
        return false;
    }
    return true;
}

void ReleaseHeldKeyEvents() {
    if (runtime::OverlayState == runtime::OverlayShown || InputMethod_GetEventNumber() > 0) {
        return;
    }
    // The state must be 0 and the list empty before the reposted keys return to AdmitKeyEvent, or
    // KeysWait would hold them again.
    runtime::OverlayState = 0;
    if (!Hook.heldKeyEvents.empty()) {
        platform::RepostEvents(Hook.heldKeyEvents);
        Hook.heldKeyEvents.clear();
    }
}

void ResetWindowHook() {
    Hook = HookState{};
}

} // namespace inputmethod
