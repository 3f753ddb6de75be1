// The key adapter: SDL2's key and text events as the legacy key symbols and typed characters
// the runtime reads. A key-down waits for the text event SDL sends for the same press, so the
// character comes from the keyboard layout as the system applies it; control characters, which
// SDL sends no text for, are supplied as a PC keyboard types them.
#pragma once

#include <SDL_events.h>
#include <SDL_keycode.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform::sdl {

// A key-down as the runtime sees it.
struct LegacyKey {
    int symbol = 0;
    std::uint32_t unicode = 0;
    friend bool operator==(const LegacyKey&, const LegacyKey&) = default;
};

// The legacy symbol of a key (Pause with Ctrl held is Break); a key without one gets
// 400 + its scancode, and 0 when SDL knows neither.
int LegacySymbol(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers);

// A key-down: its symbol, and the character it types: the first code point of the text SDL sent
// for the press (0 when none came), else the control character of the key and modifiers.
LegacyKey DescribeKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers,
                          std::uint32_t textCodePoint);

// The two-byte code of a media key (next, previous, stop, play/pause), else 0.
std::int32_t MediaKeyCode(SDL_Keycode key);

// The code points of UTF-8 text; a malformed byte is skipped.
std::vector<std::uint32_t> DecodeUtf8(const char* text);

// Turns an SDL key-down, key-up or text event into the runtime's event; false when it gives
// none (another type of event, SDL's own repeats, volume keys). A key-down takes the text
// event that follows it in the queue.
bool TranslateKeyEvent(const SDL_Event& sdlEvent, Event& event);

// Events made from one SDL event beyond the first (text of several characters) wait here;
// PollEvent takes them before it polls SDL again.
bool TakePendingKeyEvent(Event& event);
bool HasPendingKeyEvent();

// Forgets pending events and the symbols of keys held down.
void ResetKeyAdapter();

} // namespace platform::sdl
