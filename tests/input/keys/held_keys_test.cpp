/*
 * Checks the table of held keys, which pairs each key code with the source that pressed it, and
 * the keyboard status bytes derived from it. A key can be found by its code, by a twin code on the
 * main keyboard, or by its source.
 */
#include "runtime/input/keys/detail/held_keys.h"

#include <gtest/gtest.h>

#include "runtime/input/keys/key_event_codes.h"
#include "tests/input/keys/keyboard_fixture.h"

namespace runtime {
namespace {

using HeldKeys = KeyboardFixture;

TEST_F(HeldKeys, KeyIsHeldThroughItsTwinOnTheOtherHalfOfTheKeyboard) {
    // The twin works one way: keypad 8 held answers for '8', but '8' held does not answer for
    // keypad 8. Without Num Lock the keypad key answers for the cursor key instead, 0x4800 being
    // scan code 72 in the high byte.
    const struct {
        std::int32_t held;
        std::int32_t asked;
        bool expected;
    } cases[] = {
        {CodeKeypad0 + 8,     '8',             true },
        {CodeKeypadEnter,     13,              true },
        {CodeOfSymbol(268),   '*',             true },
        {CodeKeypadPoint,     '.',             true },
        {CodeBareKeypad0 + 8, 0x4800,          true },
        {CodeBareKeypad0,     0x5200,          true },
        {CodeBareKeypadPoint, 0x5300,          true },
        {'8',                 CodeKeypad0 + 8, false},
        {CodeOfSymbol(269),   0x4A00,          false},
    };
    for (const auto& testCase : cases) {
        ResetHeldKeys();
        HoldKey(testCase.held, 0);
        EXPECT_EQ(IsKeyHeld(testCase.asked), testCase.expected)
            << testCase.held << " held, " << testCase.asked << " asked";
    }
}

TEST_F(HeldKeys, FreedEntriesAreReusedInOrder) {
    HoldKey('a', 'a');
    HoldKey('b', 'x');
    HoldKey('c', 'x');
    UnholdKey('a');

    // 'd' takes the entry 'a' left, ahead of 'b' and 'c'. All three share the source 'x' and the
    // lookup gives the first in order, so it finds 'd'.
    HoldKey('d', 'x');

    EXPECT_EQ(HeldKeyOfSource('x'), 'd');
    EXPECT_EQ(HeldKeyOfSource('a'), 0);
}

TEST_F(HeldKeys, StatusBytesMirrorLocksAndKeys) {
    HoldKey(CodeScrollLockOn, 0);
    HoldKey(CodeNumLock, 0);
    HoldKey(CodeInsertModeOn, 0);
    HoldKey(CodeInsert, 0);
    HoldKey(CodeSysReq, 0);
    HoldKey(CodeLeftAlt, 0);

    UpdateKeyboardStatus();

    // A lock or mode and the key itself have separate bits: insert mode is 128 in the first byte,
    // the Insert key being down is 128 in the second.
    EXPECT_EQ(ConventionalMemory[KeyboardStatus1Offset], 8 | 16 | 32 | 128);
    EXPECT_EQ(ConventionalMemory[KeyboardStatus2Offset], 2 | 4 | 128);
    EXPECT_EQ(ConventionalMemory[KeyboardStatus3Offset], 16);
}

} // namespace
} // namespace runtime
