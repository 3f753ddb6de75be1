/*
 * Turns key events into held keys, logged hits and scan codes, and slots in the key buffer.
 * TranslateKeyDown follows the Alt code, then picks a key code through PressTypedKey or
 * PressBareKey; PressKey holds that code, deals with break, pause, resume and full screen, and
 * otherwise stores what the variant table gives for the modifiers held. TranslateKeyUp finds the
 * code by its source symbol, so the release matches the press even if the modifiers have changed
 * since. KeySource and NextPressFromCharacter are set just before a press and used up by PressKey.
 */
#include "runtime/input/keys/key_translation.h"

#include <optional>

#include "runtime/core/run_state.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/input/keys/character_codes.h"
#include "runtime/input/keys/detail/held_keys.h"
#include "runtime/input/keys/detail/key_hooks.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/input/keys/key_event_codes.h"
#include "runtime/input/keys/key_variants.h"

namespace runtime {

// Goes from idle to armed when Alt goes down, to typing at the first keypad digit, and back to
// idle when Alt goes up or another key is pressed.
int AltCodeState = AltCodeIdle;
std::uint64_t AltCodeValue = 0;

namespace {

constexpr std::uint32_t CloseRequestBreak = 2;

// Whether the press being made came from PressCharacter.
bool NextPressFromCharacter = false;

// Ctrl with these (character, symbol) pairs presses the symbol's own key.
struct ControlPair {
    std::uint32_t unicode;
    int symbol;
};
// These must be tried before the Ctrl+letter rule, since the character alone is ambiguous: 10 with
// the Enter symbol is Ctrl+Enter, but 10 with 'j' is Ctrl+J. Likewise 27 may come from Escape or
// from '[', and the symbol decides which scan code is stored.
constexpr ControlPair ControlPairs[] = {
    {8,  SymbolBackspace},
    {10, SymbolEnter    },
    {27, SymbolEscape   },
    {32, ' '            },
    {30, '6'            },
    {27, '['            },
    {28, '\\'           },
    {29, ']'            },
};

// Cursor keys and their two-byte codes.
struct CursorKey {
    int symbol;
    std::int32_t code;
};
constexpr CursorKey CursorKeys[] = {
    {SymbolHome,     0x4700},
    {SymbolUp,       0x4800},
    {SymbolPageUp,   0x4900},
    {SymbolLeft,     0x4B00},
    {SymbolRight,    0x4D00},
    {SymbolEnd,      0x4F00},
    {SymbolDown,     0x5000},
    {SymbolPageDown, 0x5100},
    {SymbolInsert,   0x5200},
    {SymbolDelete,   0x5300},
};

// The make codes of the modifier and lock keys, or 0 for any other code.
std::uint8_t ModifierScan(std::int32_t code) {
    switch (code) {
    case CodeLeftShift:
        return 42;
    case CodeRightShift:
        return 54;
    case CodeLeftCtrl:
    case CodeRightCtrl:
        return 29;
    case CodeLeftAlt:
    case CodeRightAlt:
        return 56;
    case CodeNumLock:
        return 69;
    case CodeCapsLock:
        return 58;
    case CodeScrollLock:
        return 70;
    default:
        return 0;
    }
}

// The variant table entry of a keypad or two-byte code, or -1.
int EntryOfCode(std::int32_t code) {
    // Both keypad code ranges map to the same entries: 100263 and 200007 are both the keypad 7,
    // and the caller tells them apart by code to choose the Num Lock variant.
    if (code >= CodeKeypad0 && code <= CodeKeypadEnter) {
        return KeypadEntryBase + (code - CodeKeypad0);
    }
    if (code >= CodeBareKeypad0 && code <= CodeBareKeypadPoint) {
        return KeypadEntryBase + (code - CodeBareKeypad0);
    }
    if (code >= 256 && code <= 65535) {
        // 0x4800 / 256 is 72, the entry for cursor up.
        return TwoByteEntryBase + code / 256;
    }
    return -1;
}

bool AltGrHeld() {
    // A further left Alt or right Ctrl means the modifiers count as ordinary ones again.
    return IsHeldExactly(CodeLeftCtrl) && IsHeldExactly(CodeRightAlt) &&
           !IsHeldExactly(CodeLeftAlt) && !IsHeldExactly(CodeRightCtrl);
}

// A letter as upper case when exactly one of Shift and Caps Lock is on.
std::int32_t LetterCode(std::int32_t lowerCase) {
    // Shift and Caps Lock together cancel out, so 'a' (97) stays 97; with just one of them it
    // becomes 97 - 32 = 65, 'A'.
    return ShiftHeld() != CapsLockOn() ? lowerCase - 32 : lowerCase;
}

void StoreCharacter(std::int32_t code, bool fromCharacter) {
    // The code indexes the table directly, so it must lie in 0 to 255.
    const KeyVariantEntry& entry = KeyVariant(code);
    KeySlot slot{static_cast<std::uint8_t>(code), entry.scan};
    // A character without a table row has scan code 0 and is stored as it is, whatever modifiers
    // are held.
    if (entry.scan != 0) {
        RecordScanCode(entry.scan);
        // Later tests override earlier ones, so Alt wins over Ctrl and Ctrl over Shift.
        int variant = ShiftHeld() ? VariantShift : VariantPlain;
        if (CtrlHeld()) {
            variant = VariantCtrl;
        }
        if (AltHeld()) {
            variant = VariantAlt;
        }
        // Characters typed through AltGr must keep their own value: without this, '@' made with
        // AltGr would be stored as the Alt+2 code (0, 121).
        if (fromCharacter && AltGrHeld()) {
            variant = VariantPlain;
        }
        const std::int32_t value = entry.variants[variant];
        // The combination gives no key, as Ctrl+1 does, so nothing reaches the buffer although the
        // scan code has been recorded.
        if (value == 0) {
            return;
        }
        slot = SlotOfVariant(entry, value);
    }
    AppendKey(slot);
}

void StoreKeyOfEntry(std::int32_t code, int entryIndex, bool insertWasHeld) {
    const KeyVariantEntry& entry = KeyVariant(entryIndex);
    // The fallback for two-byte codes without a table row: 0x2300 is stored as (0, 35), with the
    // modifiers ignored and no scan code recorded.
    KeySlot slot{0, static_cast<std::uint8_t>(code / 256 % 256)};
    if (HasVariants(entry)) {
        RecordScanCode(entry.scan);
        const bool shift = ShiftHeld();
        const bool ctrl = CtrlHeld();
        const bool alt = AltHeld();
        // Only a fresh, unmodified Insert press toggles the mode. The mode is itself kept as a
        // held key with source 0, a source TranslateKeyUp does not look up, so it outlasts the
        // release of Insert.
        if (code == CodeInsert && !insertWasHeld && !shift && !ctrl && !alt) {
            if (IsHeldExactly(CodeInsertModeOn)) {
                UnholdKey(CodeInsertModeOn);
            } else {
                HoldKey(CodeInsertModeOn, 0);
            }
            UpdateKeyboardStatus();
        }
        // Keypad keys with a character are read with Num Lock on; without one, with it off.
        const bool keypadWithNumLock = code >= CodeKeypad0 && code <= CodeKeypadPoint;
        int variant = shift ? VariantShift : VariantPlain;
        // Shift reverses Num Lock here: keypad 7 as 100263 gives '7', and with Shift the Home code
        // (0, 71).
        if (keypadWithNumLock) {
            variant = shift ? VariantNumLockShift : VariantNumLock;
        }
        if (ctrl) {
            variant = VariantCtrl;
        }
        if (alt) {
            variant = VariantAlt;
        }
        const std::int32_t value = entry.variants[variant];
        if (value == 0) {
            return;
        }
        slot = SlotOfVariant(entry, value);
    }
    AppendKey(slot);
}

void ToggleScrollLock() {
    if (IsHeldExactly(CodeScrollLockOn)) {
        UnholdKey(CodeScrollLockOn);
    } else {
        HoldKey(CodeScrollLockOn, 0);
    }
}

// Break: the program ends, or is told when it handles breaks itself.
void RequestBreak() {
    if (CloseIntercept != 0) {
        // OR-ing the bit in keeps other close requests that are still waiting.
        CloseRequests.fetch_or(CloseRequestBreak);
    } else {
        ProgramEnded = 1;
    }
}

// A key-down that types a character.
void PressTypedKey(int symbol, std::uint32_t unicode) {
    // The keypad code is pressed instead of the character, so that the stored slot has the
    // keypad's scan code and the hit carries the keypad mark.
    if (symbol >= SymbolKeypad0 && symbol <= SymbolKeypadEnter) {
        PressKey(CodeOfSymbol(symbol));
        return;
    }
    if (CtrlHeld()) {
        for (const ControlPair& pair : ControlPairs) {
            if (pair.unicode == unicode && pair.symbol == symbol) {
                PressKey(symbol);
                return;
            }
        }
        // Ctrl+C arrives as 3 and is pressed as 'c' (3 + 97 - 1 = 99); the table's Ctrl variant
        // turns it back into 3, now with scan code 46.
        if (unicode >= 1 && unicode <= 26) {
            PressKey(LetterCode(static_cast<std::int32_t>(unicode) + 'a' - 1));
            return;
        }
    }
    PressCharacter(unicode);
    // Text without a key has no symbol that a later key-up could name, so it is released at once.
    if (symbol == 0) {
        ReleaseCharacter(unicode);
    }
}

// A key-down that types nothing.
void PressBareKey(int symbol) {
    if (symbol >= SymbolKeypad0 && symbol <= SymbolKeypadPoint) {
        PressKey(CodeBareKeypad0 + (symbol - SymbolKeypad0));
        return;
    }
    if (symbol > SymbolKeypadPoint && symbol <= SymbolKeypadEnter) {
        PressKey(CodeOfSymbol(symbol));
        return;
    }
    if (symbol >= SymbolF1 && symbol <= SymbolF10) {
        // F1 gives 59 * 256 and F10 gives 68 * 256.
        PressKey(TwoByteCode(59 + symbol - SymbolF1));
        return;
    }
    if (symbol == SymbolF11 || symbol == SymbolF12) {
        PressKey(TwoByteCode(133 + symbol - SymbolF11));
        return;
    }
    for (const CursorKey& key : CursorKeys) {
        if (key.symbol == symbol) {
            PressKey(key.code);
            return;
        }
    }
    const bool controlKey = symbol == SymbolBackspace || symbol == SymbolTab ||
                            symbol == SymbolEnter || symbol == SymbolEscape;
    // With Ctrl held, a key that types nothing is still pressed as its character so that its Ctrl
    // variant applies: Ctrl+2 stores (0, 3). Lower-case letters lie above 96 and go on to the
    // letter case below.
    if (CtrlHeld() && ((symbol >= 32 && symbol <= 96) || controlKey)) {
        PressKey(symbol);
        return;
    }
    if (symbol >= 'a' && symbol <= 'z') {
        PressKey(LetterCode(symbol));
        return;
    }
    if (symbol >= 32 && symbol <= 127) {
        // Nothing is pressed here, so the source set by TranslateKeyDown is cleared; otherwise the
        // next press could be held under this symbol.
        KeySource = 0;
        return;
    }
    PressKey(CodeOfSymbol(symbol));
}

} // namespace

void TranslateKeyDown(int symbol, std::uint32_t unicode) {
    const bool altKey = symbol == SymbolLeftAlt || symbol == SymbolRightAlt;
    // A repeated Alt key-down finds Alt already held and so does not wipe the digits typed so far.
    if (altKey && !AltHeld()) {
        AltCodeState = AltCodeArmed;
        AltCodeValue = 0;
    }
    if (AltCodeState != AltCodeIdle) {
        if (symbol >= SymbolKeypad0 && symbol <= SymbolKeypad9) {
            AltCodeState = AltCodeTyping;
            // Alt with 6 and 5 gives 65. Very long entries wrap modulo 2^64, which leaves the
            // value modulo 256 correct.
            AltCodeValue = AltCodeValue * 10 + static_cast<std::uint64_t>(symbol - SymbolKeypad0);
        } else if (!altKey) {
            AltCodeState = AltCodeIdle;
        }
    }
    KeySource = symbol;
    std::uint32_t typed = unicode;
    // Character 127 is ambiguous: for Backspace it becomes 8, while for Delete it is dropped so
    // that PressBareKey finds the code 0x5300.
    if (typed == 127 && symbol == SymbolBackspace) {
        typed = 8;
    } else if (typed == 127 && symbol == SymbolDelete) {
        typed = 0;
    }
    if (typed != 0) {
        PressTypedKey(symbol, typed);
    } else if (symbol != 0) {
        PressBareKey(symbol);
    }
}

void TranslateKeyUp(int symbol) {
    std::optional<std::int32_t> altCode;
    if (AltCodeState != AltCodeIdle && (symbol == SymbolLeftAlt || symbol == SymbolRightAlt)) {
        if (AltCodeState == AltCodeTyping) {
            // Only the low byte counts, so 321 types character 65.
            altCode = static_cast<std::int32_t>(AltCodeValue % 256);
        }
        AltCodeState = AltCodeIdle;
    }
    if (symbol != 0) {
        // This Alt key must be released before the Alt code is pressed, or StoreCharacter would
        // choose the Alt variant instead of the character itself.
        ReleaseBySource(symbol);
    }
    if (altCode) {
        PressKey(*altCode);
        ReleaseKey(*altCode);
    }
}

void PressKey(std::int32_t code) {
    if (code == 0) {
        code = CodeNulKey;
    }
    // Taken and cleared before any early return, so the mark cannot carry over to a later press.
    const bool fromCharacter = NextPressFromCharacter;
    NextPressFromCharacter = false;
    // A repeated press must not toggle insert mode or Scroll Lock again.
    const bool insertWasHeld = code == CodeInsert && IsHeldExactly(CodeInsert);
    const bool scrollLockWasHeld = code == CodeScrollLock && IsHeldExactly(CodeScrollLock);
    // Both tests above must come before this call, since from here on the key counts as held.
    // Holding it before the modifier tests also lets a modifier's own press count in them.
    HoldKey(code, KeySource);
    KeySource = 0;

    const bool ctrl = CtrlHeld();
    // Tested ahead of the pause handling, so a break still works while the program is suspended.
    if (code == CodeBreak || (ctrl && (code == CodeScrollLock || code == CodeF15))) {
        RequestBreak();
        return;
    }
    // Coming before the resume test, a second Pause press keeps the program suspended instead of
    // resuming it.
    if (code == CodePause || (ctrl && code == CodeNumLock)) {
        SuspendFlags.fetch_or(SuspendedByPause);
        EventPending = 1;
        return;
    }
    // fetch_and clears the flag and returns the old flags in one atomic step, which tells whether
    // this press was the one that ended the pause.
    if ((SuspendFlags.fetch_and(static_cast<std::uint8_t>(~SuspendedByPause)) & SuspendedByPause) !=
        0) {
        return; // this key only resumes the program
    }
    // The keypad's Enter has its own code and does not switch full screen.
    if (code == 13 && AltHeld()) {
        FullScreenToggles.fetch_add(1);
        return;
    }
    // The digits of an Alt code stay out of the hit ring; the finished character is logged once
    // TranslateKeyUp has set the state back to idle.
    if (AltCodeState != AltCodeTyping) {
        RecordKeyHit(code, false);
    }

    if (code == CodeNulKey) {
        StoreCharacter(0, fromCharacter);
    } else if (code >= 0 && code <= 255) {
        StoreCharacter(code, fromCharacter);
    } else if (const int entryIndex = EntryOfCode(code); entryIndex >= 0) {
        StoreKeyOfEntry(code, entryIndex, insertWasHeld);
    } else if (const std::uint8_t scan = ModifierScan(code); scan != 0) {
        if (code == CodeScrollLock && !scrollLockWasHeld) {
            ToggleScrollLock();
        }
        RecordScanCode(scan);
        UpdateKeyboardStatus();
    }
}

void ReleaseKey(std::int32_t code) {
    if (code == 0) {
        code = CodeNulKey;
    }
    UnholdKey(code);
    if (AltCodeState != AltCodeTyping) {
        RecordKeyHit(code, true);
    }
    // CodeNulKey has neither a table entry nor a modifier scan code, so its release ends after the
    // hit is logged.
    const int entryIndex = code >= 0 && code <= 255 ? code : EntryOfCode(code);
    if (entryIndex >= 0) {
        const KeyVariantEntry& entry = KeyVariant(entryIndex);
        if (entry.variants[VariantPlain] != 0) {
            // A break code is the make code plus 128: 'a' with scan code 30 gives 158.
            RecordScanCode(static_cast<std::uint8_t>(entry.scan + 128));
        }
        if (code == CodeInsert) {
            UpdateKeyboardStatus();
        }
    } else if (const std::uint8_t scan = ModifierScan(code); scan != 0) {
        RecordScanCode(static_cast<std::uint8_t>(scan + 128));
        UpdateKeyboardStatus();
    }
}

void PressCharacter(std::uint32_t codePoint) {
    // A value beyond Unicode has no key code: 0x40000000 + it would overflow into other keys.
    if (codePoint > LastUnicodeCodePoint) {
        return;
    }
    // Set only after the range check, so a rejected value leaves no mark for the next press.
    NextPressFromCharacter = true;
    PressKey(CharacterKeyCode(codePoint));
}

void ReleaseCharacter(std::uint32_t codePoint) {
    if (codePoint <= LastUnicodeCodePoint) {
        ReleaseKey(CharacterKeyCode(codePoint));
    }
}

void ReleaseBySource(int symbol) {
    // Looking the code up finds what was really pressed: an 'A' typed with Shift is released as
    // 'A' even if Shift went up first.
    if (const std::int32_t code = HeldKeyOfSource(symbol); code != 0) {
        ReleaseKey(code);
    }
}

void ResetKeyTranslation() {
    AltCodeState = AltCodeIdle;
    AltCodeValue = 0;
    NextPressFromCharacter = false;
}

} // namespace runtime
