// The keys held down, each with the key symbol that pressed it, and the keyboard status bytes
// in conventional memory that mirror the modifiers and locks among them. Main thread only.
#pragma once

#include <cstdint>

namespace runtime {

// The symbol to record as the source of the next newly held key; PressKey sets it back to 0.
extern int KeySource;

// Whether the code itself is held (no twin).
bool IsHeldExactly(std::int32_t code);

// Whether the code is held, or its twin on the other half of the keyboard (the keypad key for
// a main-block character, the Num Lock off keypad key for a two-byte cursor code).
bool IsKeyHeld(std::int32_t code);

// Adds the code with the given source unless it is held already.
void HoldKey(std::int32_t code, int source);

// Removes the code if held.
void UnholdKey(std::int32_t code);

// The first held code whose source is the symbol, or 0.
std::int32_t HeldKeyOfSource(int symbol);

bool ShiftHeld();
bool CtrlHeld();
bool AltHeld();
bool CapsLockOn();

// Rewrites the status bytes 0x417, 0x418 and 0x496 from the held keys.
void UpdateKeyboardStatus();

// No key held, KeySource 0 (the status bytes are left as they are).
void ResetHeldKeys();

} // namespace runtime
