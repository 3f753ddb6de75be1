#include "platform/sdl/sdl_event_adapter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/input/keys/keyboard_fixture.h"

namespace platform::sdl {

namespace {

SDL_Event Key(std::uint32_t type, SDL_Keycode key, SDL_Scancode scancode, std::uint32_t atMs,
              std::uint16_t modifiers = 0, std::uint8_t repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.timestamp = atMs;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat;
    return event;
}

SDL_Event Text(const char* text, std::uint32_t atMs) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.timestamp = atMs;
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

SDL_Event Editing(const char* text, int start, int length, std::uint32_t atMs) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    event.edit.timestamp = atMs;
    std::strncpy(event.edit.text, text, sizeof(event.edit.text) - 1);
    event.edit.start = start;
    event.edit.length = length;
    return event;
}

const SDL_Event KeyDownA = Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 1000);
const SDL_Event KeyUpA = Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, 1040);

class EventAdapter : public runtime::KeyboardFixture {
protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        ResetEventAdapter();
    }

    // What goes out once SDL's queue is empty at `nowMs`.
    static std::vector<Event> Drain(std::uint32_t nowMs) {
        NothingMoreQueued();
        std::vector<Event> events;
        Event event;
        while (TakeAdaptedEvent(event, nowMs)) {
            events.push_back(event);
        }
        return events;
    }

    static void Feed(const std::vector<SDL_Event>& sdlEvents) {
        for (const SDL_Event& sdlEvent : sdlEvents) {
            AdaptEvent(sdlEvent);
        }
    }

    // The characters in the key buffer after the events went through the key translation as
    // the event loop hands them on (committed text typed character by character).
    std::string Typed(const std::vector<Event>& events) {
        for (const Event& event : events) {
            switch (event.type) {
            case EventType::KeyDown:
                runtime::TranslateKeyDown(event.keySymbol, event.unicode);
                break;
            case EventType::KeyUp:
                runtime::TranslateKeyUp(event.keySymbol);
                break;
            case EventType::CommittedText:
                for (const char16_t unit : event.text) {
                    runtime::PressCharacter(unit);
                    runtime::ReleaseCharacter(unit);
                }
                break;
            default:
                break;
            }
        }
        std::string typed;
        for (const runtime::KeySlot& slot : TakeAllKeys()) {
            typed += static_cast<char>(slot.character);
        }
        return typed;
    }
};

struct ArrivalCase {
    const char* what;
    std::vector<SDL_Event> sdlEvents;
};

TEST_F(EventAdapter, EveryTypedCharacterIsStoredOnceWhateverTheArrivalOrder) {
    const ArrivalCase cases[] = {
        {"text right behind its key-down", {KeyDownA, Text("a", 1000), KeyUpA}   },
        {"text after the key-up",          {KeyDownA, KeyUpA, Text("a", 1060)}   },
        {"text before its key-down",       {Text("a", 990), KeyDownA, KeyUpA}    },
        {"text before, key-up long after",
         {Text("a", 990), KeyDownA, Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, 1500)}},
    };
    for (const ArrivalCase& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        Feed(test.sdlEvents);
        EXPECT_EQ(Typed(Drain(1500)), "a");
    }
}

TEST_F(EventAdapter, KeyDownWaitingForItsTextTakesItWhenItComes) {
    // Given a key-down whose text is not right behind it
    Feed({KeyDownA, KeyUpA});
    // Then it waits, and the key-up behind it
    EXPECT_TRUE(Drain(1050).empty());
    // When the composed text comes
    Feed({Text("á", 1060)});
    // Then the key-down carries it, before its key-up
    const std::vector<Event> events = Drain(1060);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, EventType::KeyDown);
    EXPECT_EQ(events[0].keySymbol, 'a');
    EXPECT_EQ(events[0].unicode, 0xE1u);
    EXPECT_EQ(events[1].type, EventType::KeyUp);
}

TEST_F(EventAdapter, KeyDownWhoseTextNeverComesGoesOutAfterTheWait) {
    Feed({KeyDownA});
    EXPECT_TRUE(Drain(1000 + TextWaitMs).empty());
    const std::vector<Event> events = Drain(1001 + TextWaitMs);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].unicode, 0u);
    EXPECT_EQ(Typed(events), "a");
    // A text that comes after the key-down has gone has nothing left to pair with.
    Feed({Text("b", 1200)});
    EXPECT_EQ(Typed(Drain(1200)), "b");
}

TEST_F(EventAdapter, AKeyDownReadLongAfterItCameStillTakesTheTextBehindIt) {
    // Given a key-down read from SDL's queue, then a program held up before the next read
    Feed({KeyDownA});
    Event event;
    EXPECT_FALSE(TakeAdaptedEvent(event, 1500));
    // When its text, queued right behind it, is read at last
    Feed({Text("a", 1000), KeyUpA});
    // Then the character is typed once
    EXPECT_EQ(Typed(Drain(1500)), "a");
}

TEST_F(EventAdapter, KeysThatTypeNoTextGoOutAtOnce) {
    Feed({Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, 1000),
          Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 1000, KMOD_LCTRL)});
    const std::vector<Event> events = Drain(1000);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].unicode, 13u);
    EXPECT_EQ(events[1].unicode, 1u);
}

TEST_F(EventAdapter, RepeatsAndTheirTextAreDroppedAndLongTextFollowsItsKey) {
    Feed({Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 1000, 0, 1), Text("a", 1000), KeyDownA,
          Text("ab", 1000)});
    const std::vector<Event> events = Drain(1000);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].unicode, 'a');
    EXPECT_EQ(events[1].type, EventType::CommittedText);
    EXPECT_EQ(events[1].text, u"b");
}

TEST_F(EventAdapter, EditingGivesTheCompositionWithCaretAndClauseInUtf16Units) {
    // A character beyond the basic plane takes two UTF-16 units.
    Feed({Editing("\xF0\x9F\x98\x80xyz", 1, 2, 1000), Editing("", 0, 0, 1010)});
    const std::vector<Event> events = Drain(1010);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, EventType::CompositionStart);
    EXPECT_EQ(events[1].type, EventType::CompositionChange);
    EXPECT_EQ(events[1].text, u"\U0001F600xyz");
    EXPECT_EQ(events[1].caret, 2);
    EXPECT_EQ(events[1].clauseStart, 2);
    EXPECT_EQ(events[1].clauseLength, 2);
    EXPECT_EQ(events[2].type, EventType::CompositionEnd);
}

TEST_F(EventAdapter, TextCommittedAfterThePassedOnKeyEndsTheComposition) {
    // As a postfix input method sends it: "e" composed, then a space passed on with its own
    // text, and only then the committed "e".
    Feed({Editing("e", 1, 0, 1000), Key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE, 1100),
          Text(" ", 1100), Text("e", 1101), Editing("", 0, 0, 1101)});
    const std::vector<Event> events = Drain(1101);
    std::vector<EventType> types;
    for (const Event& event : events) {
        types.push_back(event.type);
    }
    EXPECT_EQ(types, (std::vector<EventType>{EventType::CompositionStart,
                                             EventType::CompositionChange, EventType::KeyDown,
                                             EventType::CommittedText, EventType::CompositionEnd}));
    EXPECT_EQ(events[2].unicode, ' ');
    EXPECT_EQ(events[3].text, u"e");
}

struct AccentCase {
    const char* what;
    std::vector<SDL_Event> sdlEvents;
    std::vector<std::pair<EventType, std::u16string>> events; // the character or the text
};

// Where the system leaves a dead key to the program, it comes as a key-down SDL knows no
// character for, with the lone accent as its text; a key that types an accent is a character.
TEST_F(EventAdapter, AccentOfAKeyWithoutCharacterIsADeadKeyAndOfATypingKeyACharacter) {
    const SDL_Keycode noCharacter = SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_UNKNOWN);
    const SDL_Event deadDown = Key(SDL_KEYDOWN, noCharacter, SDL_SCANCODE_APOSTROPHE, 1000);
    const SDL_Event deadUp = Key(SDL_KEYUP, noCharacter, SDL_SCANCODE_APOSTROPHE, 1030);
    const SDL_Event caretDown = Key(SDL_KEYDOWN, SDLK_6, SDL_SCANCODE_6, 1000, KMOD_LSHIFT);
    const SDL_Event caretUp = Key(SDL_KEYUP, SDLK_6, SDL_SCANCODE_6, 1040, KMOD_LSHIFT);
    const AccentCase cases[] = {
        {"dead acute, then e",
         {deadDown, Text("\xC2\xB4", 1000), deadUp, Key(SDL_KEYDOWN, SDLK_e, SDL_SCANCODE_E, 1060),
          Text("e", 1060)},
         {{EventType::DeadKey, u"\u00B4"}, {EventType::KeyUp, u""}, {EventType::KeyDown, u"e"}}                        },
        {"dead ring above",                       {deadDown, Text("\xCB\x9A", 1000)}, {{EventType::DeadKey, u"\u02DA"}}},
        {"apostrophe of a key without character",
         {deadDown, Text("'", 1000)},
         {{EventType::KeyDown, u"'"}}                                                                                  },
        {"circumflex of a typing key",
         {caretDown, Text("^", 1000), caretUp},
         {{EventType::KeyDown, u"^"}, {EventType::KeyUp, u""}}                                                         },
        {"circumflex before its key-down",
         {Text("^", 990), caretDown, caretUp},
         {{EventType::CommittedText, u"^"}, {EventType::KeyUp, u""}}                                                   },
        {"acute with a composition shown",
         {Editing("a", 1, 0, 990), deadDown, Text("\xC2\xB4", 1000)},
         {{EventType::CompositionStart, u""},
          {EventType::CompositionChange, u"a"},
          {EventType::KeyDown, u"\u00B4"}}                                                                             },
    };
    for (const AccentCase& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        Feed(test.sdlEvents);
        std::vector<std::pair<EventType, std::u16string>> events;
        for (const Event& event : Drain(1061 + TextWaitMs)) {
            const bool key = event.type == EventType::KeyDown || event.type == EventType::DeadKey;
            events.emplace_back(event.type, key ? ToUtf16({event.unicode}) : event.text);
        }
        EXPECT_EQ(events, test.events);
    }
}

} // namespace

} // namespace platform::sdl
