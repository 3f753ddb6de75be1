/*
 * Tests the input method library through its C functions: starting and stopping, the return codes
 * with SDL's error text, the enabled switch, the event queue and the exported names. A fake
 * driver, handed over as a bootstrap of callbacks, answers from the global Driver, so a test can
 * change an answer after the library has started. The library's state, the switch, Driver and
 * SDL's text input state outlive a single test, so the fixture resets them, and the table tests
 * repeat that reset for each row. The last part looks the functions up in the loaded library, by a
 * different route on Windows than elsewhere.
 */
#include "inputmethod/input_method.h"

#include <SDL_error.h>
#include <SDL_keyboard.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const InputMethodChar Composition[] = {u'k', u'a', u'n', 0};

// A driver whose operations count their calls and answer what the test set.
struct FakeDriver {
    // The defaults describe a driver that is present and succeeds at everything, so a test sets
    // just the answer it wants to go wrong.
    int available = 1;
    int initCode = 0;
    int resetCode = 0;
    int validateCode = 0;
    int invalidateCode = 0;
    int quits = 0;
    InputMethodChar name[4] = {u'I', u'M', u'E', 0};
};
// Global because the bootstrap callbacks capture nothing and need a fixed place to read from.
FakeDriver Driver;

// Builds the callbacks around Driver. They read it when called, not when the bootstrap is made, so
// one bootstrap follows later changes to the answers.
InputMethodBootstrap FakeBootstrap() {
    InputMethodBootstrap bootstrap{};
    bootstrap.available = [] { return Driver.available; };
    bootstrap.init = [] { return Driver.initCode; };
    bootstrap.quit = [] { ++Driver.quits; };
    bootstrap.reset = [] { return Driver.resetCode; };
    bootstrap.validate = [] { return Driver.validateCode; };
    bootstrap.invalidate = [] { return Driver.invalidateCode; };
    // Hands out the address of the array itself, which lets a test compare pointers to see that
    // the library passes the name through uncopied.
    bootstrap.name = [] { return static_cast<const InputMethodChar*>(Driver.name); };
    return bootstrap;
}

class InputMethodTest : public ::testing::Test {
protected:
    // The order matters. Quit may call the previous driver's quit and raise Driver.quits, so
    // Driver is replaced after it. Quit also puts SDL's text input back as it was before the
    // start, so text input is switched on afterwards. The enabled switch survives Quit and has to
    // be cleared by hand.
    void SetUp() override {
        InputMethod_Quit();
        inputmethod::SetInputMethodEnabled(false);
        Driver = FakeDriver{};
        SDL_StartTextInput();
        SDL_ClearError();
    }
    // Leaves the library stopped and text input on, since a test may have switched it off.
    void TearDown() override {
        InputMethod_Quit();
        SDL_StartTextInput();
    }
};

// One row of the call table: prepare, call, then compare the return code and the error text.
struct CallCase {
    const char* what;
    std::function<void()> given; // after InputMethod_Init, or without it when `inited` is false
    bool inited;
    std::function<int()> call;
    int code;
    const char* message; // SDL's error text afterwards; "" when none is left
};

TEST_F(InputMethodTest, EveryCallGivesItsCodeAndMessage) {
    // A failure does not always leave a message. A second plain Init gives 1 silently, while
    // InitFromOther on a running library gives 1 with a text. A driver's own failure code, 7 here,
    // is passed on without a text. An empty bootstrap counts as unavailable and gives the same 11
    // as a driver that answers 0.
    const CallCase cases[] = {
        {"first init",                [] {},                        false, [] { return InputMethod_Init(); },                             0,  ""                             },
        {"second init",               [] {},                        true,  [] { return InputMethod_Init(); },                             1,  ""                             },
        {"other driver after init",   [] {},                        true,
         [] { return InputMethod_InitFromOther(FakeBootstrap()); },                                                                       1,
         "Input method is already inited"                                                                                                                                    },
        {"driver not available",      [] { Driver.available = 0; }, false,
         [] { return InputMethod_InitFromOther(FakeBootstrap()); },                                                                       11, "Bootstrap is invalid"         },
        {"driver without available",  [] {},                        false,
         [] { return InputMethod_InitFromOther(InputMethodBootstrap{}); },                                                                11,
         "Bootstrap is invalid"                                                                                                                                              },
        {"driver init fails",         [] { Driver.initCode = 7; },  false,
         [] { return InputMethod_InitFromOther(FakeBootstrap()); },                                                                       7,  ""                             },
        {"driver init",               [] {},                        false, [] { return InputMethod_InitFromOther(FakeBootstrap()); },     0,
         ""                                                                                                                                                                  },
        {"validate without driver",   [] {},                        true,  [] { return InputMethod_Validate(); },                         6,
         "Input method is no init"                                                                                                                                           },
        {"invalidate without driver", [] {},                        true,  [] { return InputMethod_Invalidate(); },                       6,
         "Input method is no init"                                                                                                                                           },
        {"reset without driver",      [] {},                        true,  [] { return InputMethod_Reset(); },                            0,  ""                             },
        {"change without text",       [] {},                        true,
         [] { return InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHANGE, nullptr, 0, 0, 0); },                                             3,
         "post INPUT_METHOD_MESSAGE_CHANGE: Editing string is NULL"                                                                                                          },
        {"result without text",       [] {},                        true,
         [] { return InputMethod_PostEvent(INPUT_METHOD_MESSAGE_RESULT, nullptr, 0, 0, 0); },                                             3,
         "post INPUT_METHOD_MESSAGE_RESULT: Editing string is NULL"                                                                                                          },
        {"unknown type",              [] {},                        true,  [] { return InputMethod_PostEvent(7, Composition, 0, 0, 0); },
         4,                                                                                                                                   "post message: unknown message"},
        {"char type from outside",    [] {},                        true,
         [] { return InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHAR, nullptr, 0, 0, 0); },                                               4,
         "post message: unknown message"                                                                                                                                     },
        {"on",                        [] {},                        true,
         [] { return InputMethod_PostEvent(INPUT_METHOD_MESSAGE_ON, nullptr, 0, 0, 0); },                                                 0,  ""                             },
        {"message of empty queue",    [] {},                        true,  [] { return InputMethod_GetCurrentMessage(); },                5,
         "Message is not found"                                                                                                                                              },
    };
    for (const CallCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Run again for each row because the rows start and stop the library differently; without
        // it the "first init" row would leave it running for the next ones.
        SetUp();
        if (test.inited) {
            ASSERT_EQ(InputMethod_Init(), 0);
        }
        // Runs after Init, and the error text is cleared after both, so the message compared below
        // can come from the tested call alone.
        test.given();
        SDL_ClearError();
        EXPECT_EQ(test.call(), test.code);
        EXPECT_STREQ(SDL_GetError(), test.message);
    }
}

// One row for Validate or Invalidate: the switch before, the driver's answer, and the code and
// switch expected afterwards.
struct DriverCase {
    const char* what;
    bool enabledBefore;
    int driverCode;
    int code;
    bool enabledAfter;
};

TEST_F(InputMethodTest, ValidateAndInvalidateFollowTheDriver) {
    // In the first row the driver would answer 0, so the 8 comes from the library seeing that the
    // switch is already on. When the driver refuses, its own code 3 comes back and the switch
    // stays off.
    const DriverCase validateCases[] = {
        {"already enabled", true,  0, 8, true },
        {"validates",       false, 0, 0, true },
        {"driver refuses",  false, 3, 3, false},
    };
    for (const DriverCase& test : validateCases) {
        SCOPED_TRACE(test.what);
        SetUp();
        ASSERT_EQ(InputMethod_InitFromOther(FakeBootstrap()), 0);
        // Must follow the start, because starting with a driver turns the switch on and would
        // overwrite a value set earlier.
        inputmethod::SetInputMethodEnabled(test.enabledBefore);
        Driver.validateCode = test.driverCode;
        EXPECT_EQ(InputMethod_Validate(), test.code);
        EXPECT_EQ(inputmethod::InputMethodEnabled(), test.enabledAfter);
    }
    // The mirror image: 9 when the switch is already off, and a refusal, 4 here, leaves it on.
    const DriverCase invalidateCases[] = {
        {"already disabled", false, 0, 9, false},
        {"invalidates",      true,  0, 0, false},
        {"driver refuses",   true,  4, 4, true },
    };
    for (const DriverCase& test : invalidateCases) {
        SCOPED_TRACE(test.what);
        SetUp();
        ASSERT_EQ(InputMethod_InitFromOther(FakeBootstrap()), 0);
        inputmethod::SetInputMethodEnabled(test.enabledBefore);
        Driver.invalidateCode = test.driverCode;
        EXPECT_EQ(InputMethod_Invalidate(), test.code);
        EXPECT_EQ(inputmethod::InputMethodEnabled(), test.enabledAfter);
    }
}

TEST_F(InputMethodTest, HandedInDriverNamesItselfResetsAndQuits) {
    ASSERT_EQ(InputMethod_InitFromOther(FakeBootstrap()), 0);
    // SetUp switched this off, so the true value comes from starting with the driver.
    EXPECT_TRUE(inputmethod::InputMethodEnabled());
    EXPECT_EQ(InputMethod_GetInputMethodName(), Driver.name);
    // The driver's code 12 is returned, yet the queue is emptied all the same: a failing reset
    // does not keep old events.
    Driver.resetCode = 12;
    InputMethod_PostEvent(INPUT_METHOD_MESSAGE_ON, nullptr, 0, 0, 0);
    EXPECT_EQ(InputMethod_Reset(), 12);
    EXPECT_EQ(InputMethod_GetEventNumber(), 0);
    InputMethod_Quit();
    // SetUp zeroed the counter, so 1 means that this Quit reached the driver exactly once.
    EXPECT_EQ(Driver.quits, 1);
    // After Quit the driver is forgotten and its name is no longer handed out.
    EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
    // Quit keeps the enabled switch and allows a new start.
    EXPECT_TRUE(inputmethod::InputMethodEnabled());
    EXPECT_EQ(InputMethod_Init(), 0);
}

// A plain Init attaches no driver, and the name is then null rather than an empty string.
TEST_F(InputMethodTest, WithoutDriverThereIsNoName) {
    ASSERT_EQ(InputMethod_Init(), 0);
    EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
}

TEST_F(InputMethodTest, EventsComeOutInOrderWithTheirOwnFields) {
    ASSERT_EQ(InputMethod_Init(), 0);
    InputMethodChar text[] = {u'k', u'a', 0};
    ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHANGE, text, 2, 1, 1), 0);
    text[0] = u'x'; // the queue keeps its own copy
    // The caret and clause numbers are deliberately nonzero here and in the next event, to show
    // that the queue drops fields which do not belong to the event's type.
    ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_RESULT, Composition, 5, 1, 2), 0);
    ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_OFF, Composition, 5, 1, 2), 0);

    struct Expected {
        int type;
        std::u16string text;
        int caret, clauseStart, clauseLength;
    };
    // A change keeps its text, caret and clause. A result keeps the text but loses 5, 1, 2 to
    // zeros. An off event loses the text as well.
    const Expected expected[] = {
        {INPUT_METHOD_MESSAGE_CHANGE, u"ka",  2, 1, 1},
        {INPUT_METHOD_MESSAGE_RESULT, u"kan", 0, 0, 0},
        {INPUT_METHOD_MESSAGE_OFF,    u"",    0, 0, 0},
    };
    // The count includes the event being read, so it runs 3, 2, 1 and reaches 0 after the last
    // move.
    int count = 3;
    for (const Expected& event : expected) {
        EXPECT_EQ(InputMethod_GetEventNumber(), count);
        EXPECT_EQ(InputMethod_GetCurrentMessage(), event.type);
        // Null stands for an event without text. It is turned into an empty string first, since a
        // std::u16string cannot be built from a null pointer.
        const InputMethodChar* got = InputMethod_GetCurrentEditingString();
        const std::u16string gotText =
            got == nullptr ? u"" : reinterpret_cast<const char16_t*>(got);
        EXPECT_EQ(gotText, event.text);
        // Separates null from a pointer to an empty string, which the text comparison above treats
        // alike.
        EXPECT_EQ(got == nullptr, event.text.empty());
        EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), event.caret);
        EXPECT_EQ(InputMethod_GetCurrentCompositionPosition(), event.clauseStart);
        EXPECT_EQ(InputMethod_GetCurrentCompositionLength(), event.clauseLength);
        EXPECT_EQ(InputMethod_GetCurrentChar(), 0);
        // The getters leave the event in place, so they can be called in turn; this call is what
        // moves the queue on.
        InputMethod_MoveNextEvent();
        --count;
    }
    EXPECT_EQ(InputMethod_GetEventNumber(), 0);
}

TEST_F(InputMethodTest, EmptyQueueGettersGiveZeroAndMovingDoesNothing) {
    ASSERT_EQ(InputMethod_Init(), 0);
    // Moving on an empty queue must not push the count below zero; the getters that follow then
    // answer null or 0 instead of reading an event.
    InputMethod_MoveNextEvent();
    EXPECT_EQ(InputMethod_GetEventNumber(), 0);
    EXPECT_EQ(InputMethod_GetCurrentEditingString(), nullptr);
    EXPECT_EQ(InputMethod_GetCurrentChar(), 0);
    EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), 0);
    EXPECT_EQ(InputMethod_GetCurrentCompositionPosition(), 0);
    EXPECT_EQ(InputMethod_GetCurrentCompositionLength(), 0);
}

TEST_F(InputMethodTest, InitSwitchesTextInputOnAndQuitRestoresIt) {
    // SetUp turned text input on, so it is switched off first; otherwise neither the switching on
    // by Init nor the return to off would show.
    SDL_StopTextInput();
    ASSERT_EQ(InputMethod_Init(), 0);
    EXPECT_TRUE(SDL_IsTextInputActive());
    InputMethod_Quit();
    EXPECT_FALSE(SDL_IsTextInputActive());
    // A failed driver start restores it at once.
    Driver.initCode = 2;
    // No Quit follows: the failed start has to undo its own switching on before it returns the
    // driver's 2.
    EXPECT_EQ(InputMethod_InitFromOther(FakeBootstrap()), 2);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// The names the library must export. A function added to or removed from its interface has to be
// changed here too; the order does not matter to either test below.
constexpr const char* ExportedFunctions[] = {"InputMethod_Init",
                                             "InputMethod_InitFromOther",
                                             "InputMethod_Quit",
                                             "InputMethod_Reset",
                                             "InputMethod_Validate",
                                             "InputMethod_Invalidate",
                                             "InputMethod_PostEvent",
                                             "InputMethod_GetEventNumber",
                                             "InputMethod_GetCurrentMessage",
                                             "InputMethod_GetCurrentEditingString",
                                             "InputMethod_GetCurrentChar",
                                             "InputMethod_GetCurrentCursorPosition",
                                             "InputMethod_GetCurrentCompositionPosition",
                                             "InputMethod_GetCurrentCompositionLength",
                                             "InputMethod_MoveNextEvent",
                                             "InputMethod_GetInputMethodName"};

#ifdef _WIN32
TEST(InputMethodLibrary, ExportsExactlyItsFunctionsUnderTheirPlainNames) {
    // Finds the module only if it is already in the process and takes no reference to it, so there
    // is nothing to release at the end.
    const HMODULE library = GetModuleHandleW(L"pustulon-inputmethod.dll");
    ASSERT_NE(library, nullptr) << "the programs load the library";
    // The names in the library's export table, as another module's GetProcAddress sees them.
    const auto* base = reinterpret_cast<const std::uint8_t*>(library);
    // A module handle is the address where the image is mapped. The DOS header at its start gives
    // the offset of the NT headers, whose data directory locates the export table; the offsets in
    // it are relative to the same base.
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& table =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + table.VirtualAddress);
    // An array of offsets, each leading to a null-terminated name, so the base is added twice:
    // once for the array and once for each name.
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::set<std::string> named;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        named.insert(reinterpret_cast<const char*>(base + names[i]));
    }
    // Comparing sets fails both for a missing name and for an extra one. A decorated name would
    // count as both.
    EXPECT_EQ(named,
              std::set<std::string>(std::begin(ExportedFunctions), std::end(ExportedFunctions)));
    for (const char* name : ExportedFunctions) {
        EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
    }
    // The exported function is the one the runtime calls.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(library, "InputMethod_Init")),
              reinterpret_cast<void*>(&InputMethod_Init));
}
#else
TEST(InputMethodLibrary, ExportsEveryFunctionUnderItsPlainName) {
    // RTLD_NOLOAD yields a handle only when the library is already loaded, so the test cannot pass
    // by loading it itself. Unlike the Windows test, this one looks up the listed names and does
    // not notice additional exports.
    void* library = dlopen(INPUT_METHOD_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the programs load the library: " << dlerror();
    for (const char* name : ExportedFunctions) {
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
    // The exported function is the one the runtime calls.
    EXPECT_EQ(dlsym(library, "InputMethod_Init"), reinterpret_cast<void*>(&InputMethod_Init));
    // Even with RTLD_NOLOAD a successful dlopen adds a reference, which is given back here.
    dlclose(library);
}
#endif

} // namespace
