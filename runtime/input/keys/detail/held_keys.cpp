/*
 * Keeps the held keys as a list of codes, in which shifts, locks and ordinary keys are all entries
 * alike. HoldKey and UnholdKey change the list, the query functions search it, and
 * UpdateKeyboardStatus derives the status bytes from it. Changing the list does not touch those
 * bytes, so UpdateKeyboardStatus must be called afterwards to bring them up to date.
 */
#include "runtime/input/keys/detail/held_keys.h"

#include <vector>

#include "runtime/input/keys/key_event_codes.h"
#include "runtime/values/conventional_memory.h"

namespace runtime {

// Only stored and reset here: HoldKey takes its source as an argument and does not read this.
int KeySource = 0;

namespace {

struct HeldKey {
    std::int32_t code = 0; // 0: a free entry (a held code is never 0)
    int source = 0;
};

// Entries are freed in place and reused, never removed: the list only grows.
std::vector<HeldKey> HeldKeys;

// The twin of a main-block character or two-byte code, or 0.
std::int32_t TwinOf(std::int32_t code) {
    // Digits map by offset, so '5' becomes CodeKeypad0 + 5.
    if (code >= '0' && code <= '9') {
        return CodeKeypad0 + (code - '0');
    }
    switch (code) {
    case 13:
        return CodeKeypadEnter;
    case '*':
        return CodeOfSymbol(SymbolKeypadStar);
    case '+':
        return CodeOfSymbol(SymbolKeypadPlus);
    case '-':
        return CodeOfSymbol(SymbolKeypadMinus);
    case '.':
        return CodeKeypadPoint;
    case '/':
        return CodeOfSymbol(SymbolKeypadSlash);
    default:
        break;
    }
    if (code >= 256 && code <= 65535) {
        // A two-byte code carries its scan code in the high byte: 18432 / 256 gives 72. The
        // position of that scan in KeypadScans is the offset from CodeBareKeypad0.
        const int scan = code / 256 % 256;
        for (int key = 0; key < 11; ++key) {
            if (KeypadScans[key] == scan) {
                return CodeBareKeypad0 + key;
            }
        }
    }
    return 0;
}

std::uint8_t BitIf(bool condition, std::uint8_t bit) {
    return condition ? bit : 0;
}

} // namespace

bool IsHeldExactly(std::int32_t code) {
    for (const HeldKey& key : HeldKeys) {
        if (key.code == code) {
            return true;
        }
    }
    return false;
}

bool IsKeyHeld(std::int32_t code) {
    if (IsHeldExactly(code)) {
        return true;
    }
    const std::int32_t twin = TwinOf(code);
    // The test for 0 is needed because a free entry has code 0, and IsHeldExactly(0) would find
    // it.
    return twin != 0 && IsHeldExactly(twin);
}

void HoldKey(std::int32_t code, int source) {
    // A repeated press keeps the first source and adds no second entry, which lets UnholdKey stop
    // at its first match.
    if (IsHeldExactly(code)) {
        return;
    }
    for (HeldKey& key : HeldKeys) {
        if (key.code == 0) {
            key = {code, source};
            return;
        }
    }
    HeldKeys.push_back({code, source});
}

void UnholdKey(std::int32_t code) {
    for (HeldKey& key : HeldKeys) {
        if (key.code == code) {
            key = {};
            return;
        }
    }
}

std::int32_t HeldKeyOfSource(int symbol) {
    for (const HeldKey& key : HeldKeys) {
        // Free entries have source 0, so without the code test a search for symbol 0 could stop at
        // one and miss a held key behind it.
        if (key.code != 0 && key.source == symbol) {
            return key.code;
        }
    }
    return 0;
}

bool ShiftHeld() {
    return IsHeldExactly(CodeLeftShift) || IsHeldExactly(CodeRightShift);
}

bool CtrlHeld() {
    return IsHeldExactly(CodeLeftCtrl) || IsHeldExactly(CodeRightCtrl);
}

bool AltHeld() {
    return IsHeldExactly(CodeLeftAlt) || IsHeldExactly(CodeRightAlt);
}

bool CapsLockOn() {
    return IsHeldExactly(CodeCapsLock);
}

void UpdateKeyboardStatus() {
    // The first byte merges left and right Ctrl and Alt, while the other two tell the sides apart.
    // Left Ctrl alone gives 4, 1 and 16; with Num Lock also on, the first becomes 36.
    ConventionalMemory[KeyboardStatus1Offset] = static_cast<std::uint8_t>(
        BitIf(IsHeldExactly(CodeRightShift), 1) | BitIf(IsHeldExactly(CodeLeftShift), 2) |
        BitIf(CtrlHeld(), 4) | BitIf(AltHeld(), 8) | BitIf(IsHeldExactly(CodeScrollLockOn), 16) |
        BitIf(IsHeldExactly(CodeNumLock), 32) | BitIf(IsHeldExactly(CodeCapsLock), 64) |
        BitIf(IsHeldExactly(CodeInsertModeOn), 128));
    // Insert and Scroll Lock use different codes here than in the first byte, which tests
    // CodeInsertModeOn and CodeScrollLockOn.
    ConventionalMemory[KeyboardStatus2Offset] = static_cast<std::uint8_t>(
        BitIf(IsHeldExactly(CodeLeftCtrl), 1) | BitIf(IsHeldExactly(CodeLeftAlt), 2) |
        BitIf(IsHeldExactly(CodeSysReq), 4) | BitIf(IsHeldExactly(CodePause), 8) |
        BitIf(IsHeldExactly(CodeScrollLock), 16) | BitIf(IsHeldExactly(CodeInsert), 128));
    // The 16 is set whatever is held.
    ConventionalMemory[KeyboardStatus3Offset] = static_cast<std::uint8_t>(
        BitIf(IsHeldExactly(CodeRightCtrl), 1) | BitIf(IsHeldExactly(CodeRightAlt), 2) | 16);
}

void ResetHeldKeys() {
    // The locks are entries too, so this also turns them off for CapsLockOn and the next
    // UpdateKeyboardStatus.
    HeldKeys.clear();
    KeySource = 0;
}

} // namespace runtime
