/*
 * Pins down how SDL key-downs, media keys and UTF-8 text turn into the numbers the rest of the
 * program works with. A table of key-downs runs through DescribeKeyDown, one test for each row,
 * and compares the key symbol and the typed character. Two plain tests cover MediaKeyCode and
 * DecodeUtf8. The functions are called with values only, so no SDL window or event queue is
 * needed.
 */
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::sdl {
namespace {

// One key-down with the result it must give; the four fields between name and expected are the
// arguments of DescribeKeyDown, in its order.
struct KeyDownCase {
    const char* name;
    SDL_Keycode key;
    SDL_Scancode scancode;
    std::uint16_t modifiers;
    std::uint32_t text; // first code point of the text event, 0 when none came
    // Symbol first, then character. The symbol follows the key of the layout, not its place:
    // SDLK_z on the scancode of Y gives 'z'. Shift leaves it alone, so Shift with a gives {'a',
    // 'A'}. A key without a legacy number gets 400 plus its scancode, which makes 452 for the
    // apostrophe key (scancode 52) even though its keycode is 0xE9.
    LegacyKey expected;
};

// With Ctrl the character is computed without any text: c gives 3, and '[' (91) gives 91 - 64 =
// 27. Ctrl with 6 gives 30, but Ctrl with 2 gives 0. Ctrl also changes Backspace from 8 to 127 and
// Enter from 13 to 10, while Tab stays 9. Keypad 8 depends on the text: '8' when it came, else 0.
// Pause is the row where a modifier changes the symbol, from 19 to 318.
const KeyDownCase KeyDownCases[] = {
  // name               key               scancode                   modifiers   text  expected
    {"LetterTyped",                     SDLK_a,            SDL_SCANCODE_A,            KMOD_NONE,   'a',  {'a', 'a'}},
    {"ShiftLetter",                     SDLK_a,            SDL_SCANCODE_A,            KMOD_LSHIFT, 'A',  {'a', 'A'}},
    {"LayoutDecidesText",               SDLK_z,            SDL_SCANCODE_Y,            KMOD_NONE,   'z',  {'z', 'z'}},
    {"CtrlLetter",                      SDLK_c,            SDL_SCANCODE_C,            KMOD_LCTRL,  0,    {'c', 3}  },
    {"CtrlOpenBracket",                 SDLK_LEFTBRACKET,  SDL_SCANCODE_LEFTBRACKET,  KMOD_RCTRL,  0,    {'[', 27} },
    {"CtrlBackslash",                   SDLK_BACKSLASH,    SDL_SCANCODE_BACKSLASH,    KMOD_LCTRL,  0,    {'\\', 28}},
    {"CtrlCloseBracket",                SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KMOD_LCTRL,  0,    {']', 29} },
    {"Ctrl6",                           SDLK_6,            SDL_SCANCODE_6,            KMOD_LCTRL,  0,    {'6', 30} },
    {"Ctrl2TypesNothing",               SDLK_2,            SDL_SCANCODE_2,            KMOD_LCTRL,  0,    {'2', 0}  },
    {"CtrlSpace",                       SDLK_SPACE,        SDL_SCANCODE_SPACE,        KMOD_LCTRL,  0,    {' ', 32} },
    {"Backspace",                       SDLK_BACKSPACE,    SDL_SCANCODE_BACKSPACE,    KMOD_NONE,   0,    {8, 8}    },
    {"CtrlBackspace",                   SDLK_BACKSPACE,    SDL_SCANCODE_BACKSPACE,    KMOD_LCTRL,  0,    {8, 127}  },
    {"ShiftTab",                        SDLK_TAB,          SDL_SCANCODE_TAB,          KMOD_LSHIFT, 0,    {9, 9}    },
    {"CtrlTab",                         SDLK_TAB,          SDL_SCANCODE_TAB,          KMOD_LCTRL,  0,    {9, 9}    },
    {"Enter",                           SDLK_RETURN,       SDL_SCANCODE_RETURN,       KMOD_NONE,   0,    {13, 13}  },
    {"CtrlEnter",                       SDLK_RETURN,       SDL_SCANCODE_RETURN,       KMOD_LCTRL,  0,    {13, 10}  },
    {"KeypadEnter",                     SDLK_KP_ENTER,     SDL_SCANCODE_KP_ENTER,     KMOD_NONE,   0,    {271, 13} },
    {"Escape",                          SDLK_ESCAPE,       SDL_SCANCODE_ESCAPE,       KMOD_NONE,   0,    {27, 27}  },
    {"Delete",                          SDLK_DELETE,       SDL_SCANCODE_DELETE,       KMOD_NONE,   0,    {127, 127}},
    {"KeypadWithNumLock",               SDLK_KP_8,         SDL_SCANCODE_KP_8,         KMOD_NUM,    '8',  {264, '8'}},
    {"KeypadNumLockOff",                SDLK_KP_8,         SDL_SCANCODE_KP_8,         KMOD_NONE,   0,    {264, 0}  },
    {"KeypadPoint",                     SDLK_KP_PERIOD,    SDL_SCANCODE_KP_PERIOD,    KMOD_NONE,   0,    {266, 0}  },
    {"KeypadEquals",                    SDLK_KP_EQUALS,    SDL_SCANCODE_KP_EQUALS,    KMOD_NONE,   '=',  {272, '='}},
    {"Up",                              SDLK_UP,           SDL_SCANCODE_UP,           KMOD_NONE,   0,    {273, 0}  },
    {"PageDown",                        SDLK_PAGEDOWN,     SDL_SCANCODE_PAGEDOWN,     KMOD_NONE,   0,    {281, 0}  },
    {"F1",                              SDLK_F1,           SDL_SCANCODE_F1,           KMOD_NONE,   0,    {282, 0}  },
    {"F15",                             SDLK_F15,          SDL_SCANCODE_F15,          KMOD_NONE,   0,    {296, 0}  },
    {"NumLock",                         SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NONE,   0,    {300, 0}  },
    {"LeftShift",                       SDLK_LSHIFT,       SDL_SCANCODE_LSHIFT,       KMOD_NONE,   0,    {304, 0}  },
    {"RightAlt",                        SDLK_RALT,         SDL_SCANCODE_RALT,         KMOD_NONE,   0,    {307, 0}  },
    {"Pause",                           SDLK_PAUSE,        SDL_SCANCODE_PAUSE,        KMOD_NONE,   0,    {19, 0}   },
    {"CtrlPauseIsBreak",                SDLK_PAUSE,        SDL_SCANCODE_PAUSE,        KMOD_RCTRL,  0,    {318, 0}  },
    {"SysReq",                          SDLK_SYSREQ,       SDL_SCANCODE_SYSREQ,       KMOD_NONE,   0,    {317, 0}  },
    {"KeyWithoutLegacyNumberTypesText",
     0xE9,                                                 SDL_SCANCODE_APOSTROPHE,
     KMOD_NONE,                                                                                    0xE9,
     {400 + SDL_SCANCODE_APOSTROPHE, 0xE9}                                                                         },
    {"MenuKeyByScancode",
     SDLK_APPLICATION,                                     SDL_SCANCODE_APPLICATION,
     KMOD_NONE,                                                                                    0,
     {400 + SDL_SCANCODE_APPLICATION, 0}                                                                           },
};

// Holds no state of its own; it only ties the table's row type to the parameterised test.
class SdlKeysCases : public ::testing::TestWithParam<KeyDownCase> {};

TEST_P(SdlKeysCases, KeyDownGivesLegacySymbolAndTypedCharacter) {
    const KeyDownCase& testCase = GetParam();

    const LegacyKey legacy =
        DescribeKeyDown(testCase.key, testCase.scancode, testCase.modifiers, testCase.text);

    // Symbol and character are compared separately, so a failure shows which half of the result is
    // wrong.
    EXPECT_EQ(legacy.symbol, testCase.expected.symbol);
    EXPECT_EQ(legacy.unicode, testCase.expected.unicode);
}

// The row's name becomes the end of the test's name. GoogleTest accepts only letters, digits and
// underscores there and wants no name twice, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(SdlKeys, SdlKeysCases, ::testing::ValuesIn(KeyDownCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The code sits in the high byte and the low byte is 0, as in 0x1900. A key without such a code,
// here volume up, gives 0.
TEST(SdlKeys, MediaKeysGiveTheirTwoByteCodes) {
    EXPECT_EQ(MediaKeyCode(SDLK_AUDIONEXT), 0x1900);
    EXPECT_EQ(MediaKeyCode(SDLK_AUDIOPREV), 0x1000);
    EXPECT_EQ(MediaKeyCode(SDLK_AUDIOSTOP), 0x2400);
    EXPECT_EQ(MediaKeyCode(SDLK_AUDIOPLAY), 0x2200);
    EXPECT_EQ(MediaKeyCode(SDLK_VOLUMEUP), 0);
}

TEST(SdlKeys, Utf8TextDecodesToCodePoints) {
    // Sequences of one to four bytes in a single string. For the second, C3 A9 gives 3 * 64 + 0x29
    // = 0xE9.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80"),
              (std::vector<std::uint32_t>{'a', 0xE9, 0x4E00, 0x1F600}));
    // Malformed bytes are dropped without a replacement character: the stray continuation byte
    // 0x80 at the start and the lead byte C3 whose second byte is cut off. Decoding goes on behind
    // the bad byte, so the x survives.
    EXPECT_EQ(DecodeUtf8("\x80x\xC3"), (std::vector<std::uint32_t>{'x'}));
}

} // namespace
} // namespace platform::sdl
