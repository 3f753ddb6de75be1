/*
 * Keeps one process-wide state: a queue of events, an optional driver and the flags around them.
 * InputMethod_PostEvent appends at the back, the InputMethod_GetCurrent functions read the front
 * event without removing it, and InputMethod_MoveNextEvent drops it. Either init function must
 * succeed before the other is refused; both switch SDL's text input on, and InputMethod_Quit puts
 * it back. Driver calls go through the function pointers handed to InputMethod_InitFromOther.
 */
#include "inputmethod/input_method.h"

#include <SDL_error.h>
#include <SDL_keyboard.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace {

// ON and OFF carry the type alone and RESULT adds the text; just CHANGE fills the caret and clause
// too. Unfilled fields stay 0.
struct InputMethodEvent {
    std::int32_t type = 0;
    std::vector<InputMethodChar> text; // with its ending 0 unit; empty for none
    std::int32_t caret = 0;
    std::int32_t clauseStart = 0;
    std::int32_t clauseLength = 0;
    InputMethodChar character = 0;
};

struct InputMethodState {
    std::unique_ptr<InputMethodBootstrap> current; // a driver handed in, or none
    std::deque<InputMethodEvent> queue;
    bool inited = false;
    bool enabled = false;
    // Text input (SDL's Unicode key translation) as it was before the library switched it on.
    bool savedUnicode = false;
};

// Shared by every caller in the process and guarded by no lock.
InputMethodState State;

// The message goes in as an argument, so a percent sign in it is not read as a format.
void Fail(const char* message) {
    SDL_SetError("%s", message);
}

void SwitchUnicodeOn() {
    // Must be read before SDL_StartTextInput, or the saved value would be true whatever the
    // earlier state was.
    State.savedUnicode = SDL_IsTextInputActive() == SDL_TRUE;
    SDL_StartTextInput();
}

void RestoreUnicode() {
    // Text input that was already on before the library started stays on.
    if (!State.savedUnicode) {
        SDL_StopTextInput();
    }
}

// The text with its ending 0 unit.
std::vector<InputMethodChar> CopyText(const InputMethodChar* text) {
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    // The extra 1 takes the ending 0 along: "ab" gives three units. An empty text still gives one
    // unit, which tells it apart from an event without text.
    return std::vector<InputMethodChar>(text, text + length + 1);
}

const InputMethodEvent* FirstEvent() {
    return State.queue.empty() ? nullptr : &State.queue.front();
}

} // namespace

extern "C" {

int InputMethod_Init(void) {
    if (State.inited) {
        return INPUT_METHOD_ALREADY_INITED;
    }
    // No driver is registered in this runtime: drivers come only through InputMethod_InitFromOther,
    // and the window hook feeds the queue itself.
    SwitchUnicodeOn();
    State.queue.clear();
    State.enabled = true;
    State.inited = true;
    return INPUT_METHOD_OK;
}

// Takes over a driver in steps: check it, switch text input on, run its init, then keep a copy on
// the heap. A failing init has its own code returned, and no driver is kept.
int InputMethod_InitFromOther(InputMethodBootstrap bootstrap) {
    if (State.inited) {
        Fail("Input method is already inited");
        return INPUT_METHOD_ALREADY_INITED;
    }
    // A driver must bring this operation; the other ones are skipped or reported when null.
    if (bootstrap.available == nullptr || bootstrap.available() == 0) {
        Fail("Bootstrap is invalid");
        return INPUT_METHOD_BOOTSTRAP_INVALID;
    }
    SwitchUnicodeOn();
    if (bootstrap.init != nullptr) {
        if (const int code = bootstrap.init(); code != 0) {
            RestoreUnicode();
            return code;
        }
    }
    // The nothrow form gives null instead of an exception, which must not cross the C interface.
    State.current.reset(new (std::nothrow) InputMethodBootstrap(bootstrap));
    if (State.current == nullptr) {
        if (bootstrap.quit != nullptr) {
            bootstrap.quit();
        }
        Fail("Allocate memory failed");
        return INPUT_METHOD_NO_MEMORY;
    }
    // Comes after the driver's init, so events posted during that call are dropped.
    State.queue.clear();
    State.enabled = true;
    State.inited = true;
    return INPUT_METHOD_OK;
}

void InputMethod_Quit(void) {
    if (State.current != nullptr && State.current->quit != nullptr) {
        // Runs while the driver is still held; whatever it posts on its way out is cleared below.
        State.current->quit();
    }
    State.current.reset();
    State.queue.clear();
    State.inited = false;
    RestoreUnicode();
}

int InputMethod_Reset(void) {
    // Emptied before the driver is called, so events it posts while resetting survive.
    State.queue.clear();
    if (State.current != nullptr && State.current->reset != nullptr) {
        return State.current->reset();
    }
    return INPUT_METHOD_OK;
}

// Switches handling on through the driver. Without a driver this fails with
// INPUT_METHOD_NO_INPUT_METHOD even when the flag is already set, as after InputMethod_Init.
int InputMethod_Validate(void) {
    if (State.current != nullptr && State.enabled) {
        return INPUT_METHOD_ALREADY_ENABLED;
    }
    if (State.current == nullptr || State.current->validate == nullptr) {
        Fail("Input method is no init");
        return INPUT_METHOD_NO_INPUT_METHOD;
    }
    const int code = State.current->validate();
    // The flag follows the driver: a nonzero code leaves it unchanged and goes back to the caller.
    if (code == 0) {
        State.enabled = true;
    }
    return code;
}

// The mirror of InputMethod_Validate: the flag is cleared once the driver's invalidate returns 0.
int InputMethod_Invalidate(void) {
    if (State.current != nullptr && !State.enabled) {
        return INPUT_METHOD_ALREADY_DISABLED;
    }
    if (State.current == nullptr || State.current->invalidate == nullptr) {
        Fail("Input method is no init");
        return INPUT_METHOD_NO_INPUT_METHOD;
    }
    const int code = State.current->invalidate();
    if (code == 0) {
        State.enabled = false;
    }
    return code;
}

int InputMethod_PostEvent(int32_t type, const InputMethodChar* text, int32_t caret,
                          int32_t clauseStart, int32_t clauseLength) {
    // Built apart from the queue and moved in last, so a refused type or a null text adds nothing.
    InputMethodEvent event;
    event.type = type;
    try {
        switch (type) {
        case INPUT_METHOD_MESSAGE_ON:
        case INPUT_METHOD_MESSAGE_OFF:
            break;
        case INPUT_METHOD_MESSAGE_CHANGE:
            if (text == nullptr) {
                Fail("post INPUT_METHOD_MESSAGE_CHANGE: Editing string is NULL");
                return INPUT_METHOD_NO_STRING;
            }
            event.text = CopyText(text);
            event.caret = caret;
            event.clauseStart = clauseStart;
            event.clauseLength = clauseLength;
            break;
        case INPUT_METHOD_MESSAGE_RESULT:
            if (text == nullptr) {
                Fail("post INPUT_METHOD_MESSAGE_RESULT: Editing string is NULL");
                return INPUT_METHOD_NO_STRING;
            }
            event.text = CopyText(text);
            break;
        default:
            Fail("post message: unknown message");
            return INPUT_METHOD_UNKNOWN_MESSAGE;
        }
        State.queue.push_back(std::move(event));
    } catch (const std::bad_alloc&) {
        // Nothing may escape a C interface; a failed post leaves the queue as it was.
        Fail("Allocate memory failed");
        return INPUT_METHOD_NO_MEMORY;
    }
    return INPUT_METHOD_OK;
}

int32_t InputMethod_GetEventNumber(void) {
    return static_cast<int32_t>(State.queue.size());
}

int32_t InputMethod_GetCurrentMessage(void) {
    const InputMethodEvent* event = FirstEvent();
    if (event == nullptr) {
        Fail("Message is not found");
        // Comes back in place of a type: its value 5 lies outside the postable types 0 to 3.
        return INPUT_METHOD_NO_EVENT;
    }
    return event->type;
}

const InputMethodChar* InputMethod_GetCurrentEditingString(void) {
    const InputMethodEvent* event = FirstEvent();
    // Points into the queued event. Later posts leave it valid, since a deque's push_back does not
    // move its elements. An empty text gives a pointer to a 0 unit, not null.
    return event == nullptr || event->text.empty() ? nullptr : event->text.data();
}

InputMethodChar InputMethod_GetCurrentChar(void) {
    const InputMethodEvent* event = FirstEvent();
    return event == nullptr ? 0 : event->character;
}

int32_t InputMethod_GetCurrentCursorPosition(void) {
    const InputMethodEvent* event = FirstEvent();
    return event == nullptr ? 0 : event->caret;
}

int32_t InputMethod_GetCurrentCompositionPosition(void) {
    const InputMethodEvent* event = FirstEvent();
    return event == nullptr ? 0 : event->clauseStart;
}

int32_t InputMethod_GetCurrentCompositionLength(void) {
    const InputMethodEvent* event = FirstEvent();
    return event == nullptr ? 0 : event->clauseLength;
}

void InputMethod_MoveNextEvent(void) {
    // Does nothing on an empty queue, where pop_front would be undefined.
    if (!State.queue.empty()) {
        State.queue.pop_front();
    }
}

const InputMethodChar* InputMethod_GetInputMethodName(void) {
    if (State.current == nullptr || State.current->name == nullptr) {
        return nullptr;
    }
    return State.current->name();
}

} // extern "C"

namespace inputmethod {

bool InputMethodEnabled() {
    return State.enabled;
}

// Sets the flag directly, without calling the driver's validate or invalidate.
void SetInputMethodEnabled(bool enabled) {
    State.enabled = enabled;
}

} // namespace inputmethod
