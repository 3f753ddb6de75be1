// The key adapter's tables: SDL2's keys as the legacy key symbols and the characters the runtime
// reads. Control characters, which SDL sends no text for, are supplied as a PC keyboard types
// them; the pairing with SDL's text events is the event adapter's.
#pragma once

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

// The volume keys, which give nothing.
bool IsVolumeKey(SDL_Keycode key);

// Whether the key types a character of its own with these modifiers (a printable key without
// Ctrl or the system key), so that SDL sends a text for it.
bool TypesCharacter(SDL_Keycode key, std::uint16_t modifiers);

} // namespace platform::sdl
