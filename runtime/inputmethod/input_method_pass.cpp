/*
 * Starts the input method and then serves it from the input pass, at most one queued event at a
 * time; further events wait for later passes. StartInputMethod has to run first, as it resets the
 * overlay and font state and starts the library whose events InputMethodPass reads.
 */
#include "runtime/inputmethod/input_method_pass.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "inputmethod/input_method.h"
#include "platform/platform.h"
#include "runtime/display/refresh/composition_overlay.h"
#include "runtime/input/keys/character_codes.h"
#include "runtime/input/keys/key_translation.h"
#include "runtime/inputmethod/composition_drawing.h"
#include "runtime/inputmethod/composition_font.h"
#include "runtime/inputmethod/window_hook.h"

namespace inputmethod {

namespace {

void TypeCommittedText() {
    const InputMethodChar* text = InputMethod_GetCurrentEditingString();
    std::size_t units = 0;
    while (text[units] != 0) {
        ++units;
    }
    // A code point takes one or two UTF-16 units, so there are never more code points than units.
    // The extra entry keeps the buffer from being empty when the text is.
    std::vector<std::uint32_t> codePoints(units + 1);
    const std::size_t bytes = runtime::ConvertCharacters(2, text, units * 2, 4, codePoints.data());
    for (std::size_t i = 0; i < bytes / 4; ++i) {
        runtime::PressCharacter(codePoints[i]);
        runtime::ReleaseCharacter(codePoints[i]);
    }
}

} // namespace

int StartInputMethod() {
    runtime::ResetCompositionOverlay();
    ResetCompositionFont();
    if (InputMethod_Init() != 0) {
        return ExitInputMethodFailed;
    }
    // The hook is installed only once the library has started; a failed start returns before it.
    InstallWindowHook();
    return 0;
}

void InputMethodPass() {
    if (runtime::OverlayState != 0) {
        CompositionFont();
    }
    if (InputMethod_GetEventNumber() > 0) {
        // The overlay is wiped for every event, so a result clears the composition drawn before
        // it.
        std::fill(std::begin(runtime::CompositionOverlay.pixels),
                  std::end(runtime::CompositionOverlay.pixels), OverlayWhite);
        switch (InputMethod_GetCurrentMessage()) {
        case INPUT_METHOD_MESSAGE_CHANGE:
            if (void* font = CompositionFont(); font != nullptr) {
                DrawComposition(runtime::CompositionOverlay, font, 0);
            }
            break;
        case INPUT_METHOD_MESSAGE_RESULT:
            TypeCommittedText();
            break;
        default:
            break;
        }
        // The calls above read the current event, so it is dropped only after it has been handled.
        InputMethod_MoveNextEvent();
        platform::PushExposeEvent();
    }
    // This runs even when no event was queued, and after committed text has been typed, so that
    // held keys follow that text.
    ReleaseHeldKeyEvents();
}

} // namespace inputmethod
