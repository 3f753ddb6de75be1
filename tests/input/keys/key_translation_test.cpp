/*
 * Checks the path from a key event, a symbol with an optional character, to its effects: the slot
 * stored in the key buffer, the held keys, the status bytes, and the flags for pause, break and
 * full screen. Modifiers are pressed through the same calls as other keys and stay held until
 * their release, so the order of the calls in a test is part of the case. The tests empty the
 * buffer by taking its keys, and compare what came out. Two tables drive the parameterised tests,
 * one for single keys and one for codes typed with Alt.
 */
#include "runtime/input/keys/key_translation.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/input/keys/key_event_codes.h"
#include "tests/input/keys/keyboard_fixture.h"

namespace runtime {
namespace {

using KeyTranslation = KeyboardFixture;

// One key press under a set of held modifiers. An empty list of expected slots means that the
// press stores nothing.
struct TranslationCase {
    // Becomes part of the test's name, so it must be unique in the table and consist of characters
    // GoogleTest accepts there.
    const char* name;
    std::vector<int> modifiers; // symbols held down first
    int symbol;
    std::uint32_t unicode;
    std::vector<KeySlot> expected;
};

// A slot holds the character and then the scan code. The scan code follows from the character
// where there is one: '@' typed with the q key gets 3, that of the 2 key, and Ctrl+Tab, whose
// character 9 is also Ctrl+I, gets 23. Alt and the function keys store a zero character. For the
// keypad, symbol 264, a character means Num Lock is on, and Shift turns the meaning round: '8'
// with Shift stores {0, 72}.
const TranslationCase TranslationCases[] = {
  // name                             modifiers                                symbol unicode
  // expected
    {"a",                         {},                                'a',               'a',        {{'a', 30}}},
    {"ShiftA",                    {SymbolLeftShift},                 'a',               'A',        {{'A', 30}}},
    {"CtrlA",                     {SymbolLeftCtrl},                  'a',               1,          {{1, 30}}  },
    {"CtrlAWithoutCharacter",     {SymbolRightCtrl},                 'a',               0,          {{1, 30}}  },
    {"AltA",                      {SymbolLeftAlt},                   'a',               'a',        {{0, 30}}  },
    {"CtrlShiftA",                {SymbolLeftCtrl, SymbolLeftShift}, 'a',               1,          {{1, 30}}  },
    {"Ctrl2",                     {SymbolLeftCtrl},                  '2',               0,          {{0, 3}}   },
    {"Ctrl6",                     {SymbolLeftCtrl},                  '6',               30,         {{30, 7}}  },
    {"CtrlBackspace",             {SymbolLeftCtrl},                  SymbolBackspace,   127,        {{127, 14}}},
    {"CtrlBackspaceNoCharacter",  {SymbolLeftCtrl},                  SymbolBackspace,   0,          {{127, 14}}},
    {"ShiftTab",                  {SymbolLeftShift},                 SymbolTab,         9,          {{0, 15}}  },
    {"CtrlEnter",                 {SymbolLeftCtrl},                  SymbolEnter,       10,         {{10, 28}} },
    {"CtrlTabThroughLetterI",     {SymbolLeftCtrl},                  SymbolTab,         9,          {{9, 23}}  },
    {"CtrlOpenBracket",           {SymbolLeftCtrl},                  '[',               27,         {{27, 26}} },
    {"Keypad8NumLockOff",         {},                                264,               0,          {{0, 72}}  },
    {"ShiftKeypad8NumLockOff",    {SymbolLeftShift},                 264,               0,          {{'8', 72}}},
    {"Keypad8NumLockOn",          {},                                264,               '8',        {{'8', 72}}},
    {"ShiftKeypad8NumLockOn",     {SymbolRightShift},                264,               '8',        {{0, 72}}  },
    {"AltKeypadStar",             {SymbolLeftAlt},                   SymbolKeypadStar,  '*',        {{0, 55}}  },
    {"KeypadEnter",               {},                                SymbolKeypadEnter, 13,         {{13, 28}} },
    {"F1",                        {},                                SymbolF1,          0,          {{0, 59}}  },
    {"ShiftF1",                   {SymbolLeftShift},                 SymbolF1,          0,          {{0, 84}}  },
    {"F12",                       {},                                SymbolF12,         0,          {{0, 134}} },
    {"CtrlUp",                    {SymbolLeftCtrl},                  SymbolUp,          0,          {{0, 141}} },
    {"DeleteWithCharacter127",    {},                                SymbolDelete,      127,        {{0, 83}}  },
    {"Escape",                    {},                                SymbolEscape,      27,         {{27, 1}}  },
    {"CapsLockLetterWithoutText", {SymbolCapsLock},                  'q',               0,          {{'Q', 16}}},
    {"AltGrCharacterIsPlain",     {SymbolLeftCtrl, SymbolRightAlt},  'q',               '@',        {{'@', 3}} },
    {"LatinCharacterOfPage437",   {},                                0,                 0xE9,       {{130, 0}} },
    {"FullWidthLetter",           {},                                0,                 0xFF21,     {{'A', 30}}},
    {"IdeographicSpace",          {},                                0,                 0x3000,     {{' ', 57}}},
    {"CharacterOutsidePage437",   {},                                0,                 0x4E00,     {}         },
 // Beyond Unicode: 0x40000000 + 0xC0000041 would wrap round to the code of 'A'.
    {"BeyondUnicodeWrapsToNoKey", {},                                0,                 0xC0000041, {}         },
    {"LargestValueIsNoCharacter", {},                                0,                 0xFFFFFFFF, {}         },
    {"DigitWithoutCharacter",     {},                                '5',               0,          {}         },
    {"ModifierStoresNothing",     {},                                SymbolLeftShift,   0,          {}         },
    {"KeyWithoutLegacyNumber",    {},                                450,               0,          {}         },
};

// A fixture of its own, because the parameter type is fixed by the class and the Alt code cases
// use another type.
class KeyTranslationCases : public KeyboardFixture,
                            public ::testing::WithParamInterface<TranslationCase> {};

TEST_P(KeyTranslationCases, KeyDownStoresTheSlotOfTheModifierState) {
    // Given the modifiers held down
    const TranslationCase& testCase = GetParam();
    // Pressed without a character and not released, so they are still down when the tested key
    // arrives.
    for (const int modifier : testCase.modifiers) {
        TranslateKeyDown(modifier, 0);
    }
    // Emptied here so that the comparison below sees the tested key alone.
    TakeAllKeys();

    // When the key goes down
    TranslateKeyDown(testCase.symbol, testCase.unicode);

    // Then the buffer holds exactly the expected keys
    EXPECT_EQ(TakeAllKeys(), testCase.expected);
}

// The last argument names each instance after its case, so a failure shows the case and not just
// an index.
INSTANTIATE_TEST_SUITE_P(KeyTranslation, KeyTranslationCases, ::testing::ValuesIn(TranslationCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The buffer holds 15 keys and refuses the newest when full, so 'p' is lost and 'a' to 'o' remain.
TEST_F(KeyTranslation, SixteenthKeyIsDroppedWhenNothingIsRead) {
    for (int i = 0; i < 16; ++i) {
        Type('a' + i, static_cast<std::uint32_t>('a' + i));
    }

    const std::vector<KeySlot> keys = TakeAllKeys();

    ASSERT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys.front().character, 'a');
    EXPECT_EQ(keys.back().character, 'a' + 14);
}

// A code typed on the keypad while Alt is down, and the slot that the release of Alt stores.
struct AltCodeCase {
    const char* name;
    std::vector<int> keypadDigits;
    bool numLock; // the digits arrive with their characters
    std::vector<KeySlot> expected;
};

class KeyTranslationAltCodes : public KeyboardFixture,
                               public ::testing::WithParamInterface<AltCodeCase> {};

// The digits build a decimal number of which the low byte counts: 321 - 256 is 65, stored as 'A'
// with the scan code of its key. 256 becomes 0 and is still stored, as {0, 0}, while Alt without
// digits stores nothing, so a typed zero and no digits must be told apart.
TEST_P(KeyTranslationAltCodes, AltUpTypesTheCodeModulo256) {
    // Given Alt held and keypad digits typed
    const AltCodeCase& testCase = GetParam();
    TranslateKeyDown(SymbolLeftAlt, 0);
    for (const int digit : testCase.keypadDigits) {
        // With Num Lock off the digit has no character, so the code has to be built from the
        // symbol.
        const std::uint32_t character =
            testCase.numLock ? static_cast<std::uint32_t>('0' + digit) : 0;
        Type(SymbolKeypad0 + digit, character);
    }
    EXPECT_TRUE(TakeAllKeys().empty()) << "digits typed with Alt store nothing";

    // When Alt goes up
    TranslateKeyUp(SymbolLeftAlt);

    // Then the code is stored as a character
    EXPECT_EQ(TakeAllKeys(), testCase.expected);
    // Back to idle, so the next press of Alt does not continue this number.
    EXPECT_EQ(AltCodeState, AltCodeIdle);
}

INSTANTIATE_TEST_SUITE_P(KeyTranslation, KeyTranslationAltCodes,
                         ::testing::Values(
                             AltCodeCase{
                                 "SixFive", {6, 5},
                                  true, {{'A', 30}}
},
                             AltCodeCase{"ThreeTwoOneWraps", {3, 2, 1}, false, {{'A', 30}}},
                             AltCodeCase{"ZeroIsNul", {0}, true, {{0, 0}}},
                             AltCodeCase{"TwoFiveSixIsNul", {2, 5, 6}, false, {{0, 0}}},
                             AltCodeCase{"NoDigitsTypesNothing", {}, false, {}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(KeyTranslation, AnotherKeyCancelsTheAltCode) {
    TranslateKeyDown(SymbolLeftAlt, 0);
    Type(SymbolKeypad0 + 6, '6');
    Type('x', 'x');
    // Clears what 'x' itself stored with Alt, so a slot found after the release could come from
    // nothing but the code.
    TakeAllKeys();

    // The 6 typed before 'x' would give character 6 here if the other key had not dropped the
    // code.
    TranslateKeyUp(SymbolLeftAlt);

    EXPECT_TRUE(TakeAllKeys().empty());
}

TEST_F(KeyTranslation, AltEnterCountsAToggleAndStoresNothing) {
    TranslateKeyDown(SymbolRightAlt, 0);

    TranslateKeyDown(SymbolEnter, 13);

    // The key press adds to a counter, and the Enter itself does not reach the buffer.
    EXPECT_EQ(FullScreenToggles.load(), 1);
    EXPECT_TRUE(TakeAllKeys().empty());
}

TEST_F(KeyTranslation, PauseHoldsTheProgramUntilTheNextKeyWhichIsNotStored) {
    // Given Pause pressed and released
    Type(SymbolPause, 0);
    // Type presses and releases the key, so the release of Pause must not end the pause it began.
    EXPECT_EQ(SuspendFlags.load() & 1, 1);
    EXPECT_NE(EventPending.load(), 0u);

    // When another key is pressed
    Type('a', 'a');

    // Then the program resumes and the key is gone; the next one is stored
    EXPECT_EQ(SuspendFlags.load() & 1, 0);
    EXPECT_TRUE(TakeAllKeys().empty());
    Type('b', 'b');
    EXPECT_EQ(TakeAllKeys(), (std::vector<KeySlot>{
                                 {'b', 48}
    }));
}

TEST_F(KeyTranslation, CtrlNumLockPauses) {
    TranslateKeyDown(SymbolLeftCtrl, 0);

    TranslateKeyDown(SymbolNumLock, 0);

    // Sets the same bit as the Pause key.
    EXPECT_EQ(SuspendFlags.load() & 1, 1);
}

TEST_F(KeyTranslation, BreakEndsTheProgramOrIsRecordedWhenIntercepted) {
    Type(SymbolBreak, 0);
    EXPECT_EQ(ProgramEnded.load(), 1);

    // Put back by hand, as the first break has already marked the program as ended.
    ProgramEnded = 0;
    CloseIntercept = 1;
    // Ctrl stays down for both keys that follow.
    TranslateKeyDown(SymbolLeftCtrl, 0);
    Type(SymbolScrollLock, 0);
    Type(SymbolBreak, 0);

    EXPECT_EQ(ProgramEnded.load(), 0);
    // One request from Ctrl+Scroll Lock and one from Break: with the intercept on, breaks are
    // counted and the program goes on.
    EXPECT_EQ(CloseRequests.load(), 2u);
    EXPECT_FALSE(IsHeldExactly(CodeScrollLockOn)) << "Ctrl+Scroll Lock breaks, no toggle";
}

// The toggle and the stored key are separate: a repeat or a press with Shift leaves insert mode
// alone but still stores its slot.
TEST_F(KeyTranslation, InsertTogglesOnlyOnAFirstPressWithoutModifiers) {
    const auto insertModeOn = [] { return (ConventionalMemory[KeyboardStatus1Offset] & 128) != 0; };

    TranslateKeyDown(SymbolInsert, 0);
    EXPECT_TRUE(insertModeOn());
    // No release came between, so this is a repeat, and toggling here would switch the mode off
    // again.
    TranslateKeyDown(SymbolInsert, 0); // repeat
    EXPECT_TRUE(insertModeOn());
    TranslateKeyUp(SymbolInsert);

    TranslateKeyDown(SymbolLeftShift, 0);
    Type(SymbolInsert, 0);
    EXPECT_TRUE(insertModeOn());
    TranslateKeyUp(SymbolLeftShift);

    Type(SymbolInsert, 0);
    EXPECT_FALSE(insertModeOn());
    // Four presses reached the buffer: the first, its repeat, the one with Shift and the last.
    EXPECT_EQ(TakeAllKeys(), (std::vector<KeySlot>(4, KeySlot{0, 82})));
}

TEST_F(KeyTranslation, ScrollLockTogglesOnceWhileHeld) {
    TranslateKeyDown(SymbolScrollLock, 0);
    // A second down without a release must not turn the lock off again.
    TranslateKeyDown(SymbolScrollLock, 0);
    EXPECT_TRUE(IsHeldExactly(CodeScrollLockOn));
    // This is the bit of the key being down, in the second byte. The state of the lock is the bit
    // 16 of the first byte, checked at the end.
    EXPECT_EQ(ConventionalMemory[KeyboardStatus2Offset] & 16, 16);

    TranslateKeyUp(SymbolScrollLock);
    // The release made this a new press, so it switches the lock off.
    Type(SymbolScrollLock, 0);

    EXPECT_FALSE(IsHeldExactly(CodeScrollLockOn));
    EXPECT_EQ(ConventionalMemory[KeyboardStatus1Offset] & 16, 0);
}

TEST_F(KeyTranslation, MediaKeysStoreTheirTwoByteCodes) {
    // These codes carry the scan code in the high byte, so 0x1900 is stored as {0, 25}. They are
    // pressed directly by code, without a symbol to translate.
    for (const std::int32_t code : {0x1900, 0x1000, 0x2400, 0x2200}) {
        PressKey(code);
        ReleaseKey(code);
    }

    EXPECT_EQ(TakeAllKeys(), (std::vector<KeySlot>{
                                 {0, 25},
                                 {0, 16},
                                 {0, 36},
                                 {0, 34}
    }));
}

TEST_F(KeyTranslation, KeyUpReleasesWhatTheSymbolPressed) {
    // Given Ctrl held and Ctrl+A pressing the letter from the character 1
    TranslateKeyDown(SymbolLeftCtrl, 0);
    // The character is 1, but the key is held as the letter 'a'.
    TranslateKeyDown('a', 1);
    EXPECT_TRUE(IsHeldExactly('a'));

    // When both keys go up
    TranslateKeyUp('a');
    TranslateKeyUp(SymbolLeftCtrl);

    // Then nothing is held and the status bytes say so
    EXPECT_FALSE(IsHeldExactly('a'));
    EXPECT_FALSE(CtrlHeld());
    // The status bytes are brought up to date by the releases themselves, without a separate call
    // here.
    EXPECT_EQ(ConventionalMemory[KeyboardStatus1Offset], 0);
    EXPECT_EQ(ConventionalMemory[KeyboardStatus2Offset], 0);
}

TEST_F(KeyTranslation, ModifiersAreMirroredInTheStatusBytes) {
    TranslateKeyDown(SymbolRightShift, 0);
    TranslateKeyDown(SymbolLeftCtrl, 0);
    TranslateKeyDown(SymbolRightAlt, 0);

    // The first byte holds right Shift as 1, and Ctrl as 4 and Alt as 8 whichever side is pressed.
    EXPECT_EQ(ConventionalMemory[KeyboardStatus1Offset], 1 | 4 | 8);
    // The second byte tells the left keys: left Ctrl sets 1, and the right Alt adds nothing.
    EXPECT_EQ(ConventionalMemory[KeyboardStatus2Offset], 1);
    EXPECT_EQ(ConventionalMemory[KeyboardStatus3Offset], 2 | 16);
}

TEST_F(KeyTranslation, ScanCodesOfPressAndReleaseAreRecordedOnce) {
    TranslateKeyDown(SymbolLeftShift, 0);
    TranslateKeyDown('a', 'A');
    // A repeat without a release between, which must not add a second 30 to the history.
    TranslateKeyDown('a', 'A');
    TranslateKeyUp('a');
    TranslateKeyUp(SymbolLeftShift);

    // A release is the scan code of the press plus 128: 30 becomes 158 for 'a' and 42 becomes 170
    // for Shift.
    EXPECT_EQ(ScanCodeHistory(), (std::vector<std::uint8_t>{42, 30, 158, 42 + 128}));
}

} // namespace
} // namespace runtime
