/*
 * Feeds scripted platform events to the event loop and checks which characters reach the key
 * buffer and whether the composition overlay shows. The small builders make the events, Run puts
 * them in the in-memory platform's queue and turns the loop, and Typed reads back the result. The
 * platform, the overlay and the key buffer are shared state, so SetUp has to bring them to a known
 * start before a script runs. The last test calls the dead-key table directly, without the loop.
 */
#include "runtime/inputmethod/window_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inputmethod/input_method.h"
#include "platform/null/null_platform.h"
#include "runtime/display/fonts/truetype_glyph.h"
#include "runtime/display/refresh/composition_overlay.h"
#include "runtime/inputmethod/dead_keys.h"
#include "runtime/inputmethod/input_method_pass.h"
#include "runtime/program/event_loop.h"
#include "tests/input/keys/keyboard_fixture.h"

namespace inputmethod {

namespace {

platform::Event Of(platform::EventType type) {
    platform::Event event;
    event.type = type;
    return event;
}

// The character stays 0 for events that carry none, such as the key-ups, Shift (304) and Break
// (318) below.
platform::Event Key(platform::EventType type, int symbol, std::uint32_t unicode = 0) {
    platform::Event event = Of(type);
    event.keySymbol = symbol;
    event.unicode = unicode;
    return event;
}

// Change(u"ka", 2, 0, 2) puts the caret behind both letters and makes both of them the clause;
// with the defaults the clause is empty.
platform::Event Change(const std::u16string& text, int caret, int clauseStart = 0,
                       int clauseLength = 0) {
    platform::Event event = Of(platform::EventType::CompositionChange);
    event.text = text;
    event.caret = caret;
    event.clauseStart = clauseStart;
    event.clauseLength = clauseLength;
    return event;
}

platform::Event Committed(const std::u16string& text) {
    platform::Event event = Of(platform::EventType::CommittedText);
    event.text = text;
    return event;
}

// The accent travels in the character field, not in the text as committed text does.
platform::Event DeadKey(char16_t accent) {
    platform::Event event = Of(platform::EventType::DeadKey);
    event.unicode = accent;
    return event;
}

// The input method as the event loop runs it, on the in-memory platform.
class WindowHook : public runtime::KeyboardFixture {
protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        platform::null::Reset();
        ASSERT_TRUE(runtime::InitTrueType());
        // TearDown does not stop the input method, so whatever an earlier test or case started is
        // stopped here before the start that must return 0.
        InputMethod_Quit();
        ASSERT_EQ(StartInputMethod(), 0);
    }
    void TearDown() override {
        runtime::ResetCompositionOverlay();
        runtime::QuitTrueType();
    }

    // Runs event-loop passes until the events given are handled.
    void Run(const std::vector<platform::Event>& events, int passes = 10) {
        // Assignment replaces the queue, so a second Run in one test starts from its own events
        // only.
        platform::null::Get().events = events;
        // The number of passes is fixed and the queue is not checked afterwards, so a longer
        // script may need a larger count. One pass can take several events: the Break test hands
        // over three and runs a single pass.
        for (int i = 0; i < passes; ++i) {
            // A failed assertion leaves only Run; the calling test still goes on to its own
            // checks.
            ASSERT_TRUE(runtime::EventLoopPass());
        }
    }

    // Keeps just the character of each slot, so comparisons cover the characters and their order
    // but not the key symbols.
    std::vector<int> Typed() {
        std::vector<int> typed;
        for (const runtime::KeySlot& slot : TakeAllKeys()) {
            typed.push_back(slot.character);
        }
        return typed;
    }
};

// The space is queued ahead of the committed text, yet the buffer must read 'e', ' '. The key
// therefore has to be held back while the composition is open and released behind the text.
TEST_F(WindowHook, CompositionShowsTheOverlayAndCommittedTextIsTypedBeforeTheKeyThatCommitted) {
    // Given a composition under way
    Run({Of(platform::EventType::CompositionStart), Change(u"e", 1)}, 4);
    EXPECT_EQ(runtime::OverlayState, runtime::OverlayShown);
    EXPECT_GT(runtime::OverlayWidth, 0) << "drawn with the system's font";
    // When the space that commits it arrives before the committed text
    Run({Key(platform::EventType::KeyDown, ' ', ' '), Key(platform::EventType::KeyUp, ' '),
         Committed(u"e"), Of(platform::EventType::CompositionEnd)});
    // Then the text is typed once, then the space, and the overlay is hidden
    EXPECT_EQ(Typed(), (std::vector<int>{'e', ' '}));
    EXPECT_EQ(runtime::OverlayState, 0);
    EXPECT_EQ(InputMethod_GetEventNumber(), 0);
    // Neither Run resets this counter, so the check accepts a push made while the overlay was
    // shown as well as one made when it was hidden.
    EXPECT_GT(platform::null::Get().exposeEventsPushed, 0);
}

// The end comes without committed text, so "ka" must vanish, and keys must pass again as soon as
// the composition is over.
TEST_F(WindowHook, CancelledCompositionTypesNothingAndLosesNoLaterKey) {
    Run({Of(platform::EventType::CompositionStart), Change(u"ka", 2, 0, 2),
         Of(platform::EventType::CompositionEnd), Key(platform::EventType::KeyDown, 'x', 'x'),
         Key(platform::EventType::KeyUp, 'x')});
    EXPECT_EQ(Typed(), (std::vector<int>{'x'}));
    EXPECT_EQ(runtime::OverlayState, 0);
}

// No composition is started first: committed text has to be typed on its own too, three slots from
// one event.
TEST_F(WindowHook, CommittedTextIsTypedCharacterByCharacter) {
    Run({Committed(u"n\u00E9\uFF21")}, 4);
    // Code page 437 for é, the full-width A as A.
    EXPECT_EQ(Typed(), (std::vector<int>{'n', 0x82, 'A'}));
}

// Unlike the space above, this key must not be held back. No end of the composition follows, so a
// Break kept waiting would leave ProgramEnded unset after the single pass.
TEST_F(WindowHook, BreakGoesOnDuringAComposition) {
    Run({Of(platform::EventType::CompositionStart), Change(u"e", 1),
         Key(platform::EventType::KeyDown, 318)},
        1);
    EXPECT_EQ(runtime::ProgramEnded, 1);
}

struct DeadKeyCase {
    const char* what;
    std::vector<platform::Event> events;
    std::vector<int> typed;
};

TEST_F(WindowHook, DeadKeyComposesWithTheNextCharacter) {
    // In code page 437, 0x8A is è and 0x85 is à. A pair gives one character, a space gives the
    // accent alone, and a base without a pair gives both characters in order. Shift in between
    // must not use up the waiting accent, and a second dead key types both accents without waiting
    // for a further key.
    const DeadKeyCase cases[] = {
        {"grave and e",
         {DeadKey(platform::DeadGrave), Key(platform::EventType::KeyDown, 'e', 'e')},
         {0x8A}    },
        {"grave, Shift and a",
         {DeadKey(platform::DeadGrave), Key(platform::EventType::KeyDown, 304),
          Key(platform::EventType::KeyDown, 'a', 'a')},
         {0x85}    },
        {"grave and space",
         {DeadKey(platform::DeadGrave), Key(platform::EventType::KeyDown, ' ', ' ')},
         {'`'}     },
        {"grave and b",
         {DeadKey(platform::DeadGrave), Key(platform::EventType::KeyDown, 'b', 'b')},
         {'`', 'b'}},
        {"two dead keys",
         {DeadKey(platform::DeadCircumflex), DeadKey(platform::DeadGrave)},
         {'^', '`'}},
    };
    for (const DeadKeyCase& test : cases) {
        SCOPED_TRACE(test.what);
        // The framework ran SetUp once for the whole test; running it again for each case keeps a
        // waiting accent or leftover key out of the next one.
        SetUp();
        Run(test.events, 2);
        EXPECT_EQ(Typed(), test.typed);
    }
}

TEST(DeadKeys, TableComposesOnlyItsPairs) {
    struct Pair {
        char16_t dead, base, composed;
    };
    // A composed value of 0 means that there is no such pair, also when the first character is no
    // dead key, as with 'a'. Results are Unicode, so é is U+00E9 here, while the key buffer holds
    // 0x82 for it.
    const Pair pairs[] = {
        {platform::DeadAcute,      u'e', u'\u00E9'},
        {platform::DeadAcute,      u'Y', u'\u00DD'},
        {platform::DeadGrave,      u'w', u'\u1E81'},
        {platform::DeadCircumflex, u'z', u'\u1E91'},
        {platform::DeadTilde,      u'v', u'\u1E7D'},
        {platform::DeadDiaeresis,  u'x', u'\u1E8D'},
        {platform::DeadRingAbove,  u'y', u'\u1E99'},
        {platform::DeadAcute,      u'b', 0        },
        {platform::DeadRingAbove,  u'e', 0        },
        {u'a',                     u'e', 0        },
    };
    for (const Pair& pair : pairs) {
        EXPECT_EQ(ComposeDeadKey(pair.dead, pair.base), pair.composed)
            << int{pair.dead} << " " << int{pair.base};
    }
}

} // namespace

} // namespace inputmethod
