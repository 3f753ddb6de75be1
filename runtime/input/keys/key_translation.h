// Key events into key presses and releases, and presses into keys in the key buffer. The event
// loop hands every key-down and key-up (legacy symbol and the character the press types) to
// TranslateKeyDown and TranslateKeyUp; typed text from elsewhere arrives as characters. A press
// either acts at once (break, pause, Alt+Enter, the lock and insert toggles) or appends the key
// code that the key gives with the modifiers held. Main thread only.
#pragma once

#include <cstdint>

namespace runtime {

// The Alt-code entry (Alt held, keypad digits typed, the character typed when Alt goes up).
inline constexpr int AltCodeIdle = 0;
inline constexpr int AltCodeArmed = 1;  // an Alt key went down alone
inline constexpr int AltCodeTyping = 2; // keypad digits have been typed
extern int AltCodeState;
extern std::uint64_t AltCodeValue;

// A key-down event: the legacy key symbol (0 for text without a key) and the character the
// press types (0 for none).
void TranslateKeyDown(int symbol, std::uint32_t unicode);

// A key-up event: releases what the symbol pressed, and types the Alt code when Alt goes up.
void TranslateKeyUp(int symbol);

// Presses a KeyEventCode: holds it with KeySource as its source (KeySource then returns to 0)
// and acts on it or stores its key.
void PressKey(std::int32_t code);

// Releases a KeyEventCode; the key buffer is never touched.
void ReleaseKey(std::int32_t code);

// Presses or releases the code a typed Unicode character stands for; a value beyond Unicode
// does nothing. A character press reads the AltGr combination (left Ctrl with right Alt) as no
// modifier.
void PressCharacter(std::uint32_t codePoint);
void ReleaseCharacter(std::uint32_t codePoint);

// Releases the first held key that the symbol pressed.
void ReleaseBySource(int symbol);

// Alt-code entry idle.
void ResetKeyTranslation();

} // namespace runtime
