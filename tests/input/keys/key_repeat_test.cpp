/*
 * Checks the timing of key repeat, which runs on millisecond times the caller passes in, so the
 * tests need no real waiting. A key down starts the timer, and taking the due repeats returns
 * their number and moves the next due time on. Times are 32-bit counters that wrap, and the order
 * of the calls matters because the state is shared.
 */
#include "runtime/input/keys/key_repeat.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

class KeyRepeat : public ::testing::Test {
protected:
    void SetUp() override {
        ResetKeyRepeat();
        SetKeyRepeat(true);
    }

    // Taking is not a plain query: repeats counted here are used up and do not show in the next
    // call.
    static int DueAt(std::uint32_t nowMs) {
        KeyStroke stroke;
        return TakeDueKeyRepeats(nowMs, stroke);
    }
};

// The first repeat comes 500 ms after the press and the others 30 ms apart. A late call gets the
// missed ones together: after 1530, the call at 1620 returns three.
TEST_F(KeyRepeat, RepeatsAfterTheDelayThenEveryInterval) {
    NoteKeyDown({'a', 'a'}, 1000);

    EXPECT_EQ(DueAt(1499), 0);
    EXPECT_EQ(DueAt(1500), 1);
    EXPECT_EQ(DueAt(1529), 0);
    EXPECT_EQ(DueAt(1530), 1);
    EXPECT_EQ(DueAt(1620), 3); // 1560, 1590, 1620
    KeyStroke stroke;
    EXPECT_EQ(TakeDueKeyRepeats(1650, stroke), 1);
    EXPECT_EQ(stroke.symbol, 'a');
    EXPECT_EQ(stroke.unicode, 'a');
}

TEST_F(KeyRepeat, LastKeyDownRepeatsUntilItGoesUp) {
    NoteKeyDown({'a', 'a'}, 0);
    NoteKeyDown({'b', 'B'}, 100);
    // 'b' took over the repeat at 100, so releasing 'a' does not stop it and it falls due at 600.
    NoteKeyUp('a');

    KeyStroke stroke;
    EXPECT_EQ(TakeDueKeyRepeats(600, stroke), 1);
    EXPECT_EQ(stroke.symbol, 'b');
    EXPECT_EQ(stroke.unicode, 'B');

    NoteKeyUp('b');
    EXPECT_EQ(DueAt(5000), 0);
}

// The event loop sleeps until the next repeat: a wrong answer would repeat late or never.
TEST_F(KeyRepeat, TellsHowLongUntilTheNextRepeat) {
    EXPECT_EQ(MsUntilKeyRepeat(0), NoKeyRepeatDue);

    // 256 ms remain before the wrap, so the repeat due after 500 falls at 244.
    NoteKeyDown({'a', 'a'}, 0xFFFFFF00u); // the first repeat falls after the counter wraps
    struct Case {
        std::uint32_t nowMs;
        std::uint32_t expectedMs;
    };
    const Case cases[] = {
        {0xFFFFFF00u, 500},
        {0xFFFFFFFFu, 245},
        {243,         1  },
        {244,         0  },
        {300,         0  }, // overdue until taken
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MsUntilKeyRepeat(c.nowMs), c.expectedMs) << c.nowMs;
    }
    // Taking both moves the next due time to 304, which is 4 ms after 300.
    EXPECT_EQ(DueAt(300), 2); // 244 and 274
    EXPECT_EQ(MsUntilKeyRepeat(300), 4u);

    NoteKeyUp('a');
    EXPECT_EQ(MsUntilKeyRepeat(300), NoKeyRepeatDue);
}

TEST_F(KeyRepeat, SwitchingOffForgetsTheKey) {
    NoteKeyDown({'a', 'a'}, 0);

    // Off and on again while the key is still down: the repeat does not resume without a new
    // press.
    SetKeyRepeat(false);
    SetKeyRepeat(true);

    EXPECT_EQ(DueAt(1000), 0);
}

TEST_F(KeyRepeat, NothingRepeatsWhileOffOrWithoutSymbol) {
    SetKeyRepeat(false);
    NoteKeyDown({'a', 'a'}, 0);
    SetKeyRepeat(true);
    // A key down with a character but symbol 0 starts no repeat, even with repeat switched on.
    NoteKeyDown({0, 0xE9}, 0);

    EXPECT_EQ(DueAt(1000), 0);
}

TEST_F(KeyRepeat, TimingSurvivesTheWrapOfTheTickCounter) {
    NoteKeyDown({'a', 'a'}, 0xFFFFFF00u);

    // The due time is 244 after the wrap, so comparing the plain numbers would call 0xFFFFFFF0
    // late, though just 240 ms have passed.
    EXPECT_EQ(DueAt(0xFFFFFFF0u), 0);
    EXPECT_EQ(DueAt(0xFFFFFF00u + 500), 1);
}

} // namespace
} // namespace runtime
