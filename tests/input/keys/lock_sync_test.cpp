#include "runtime/input/keys/lock_sync.h"

#include <gtest/gtest.h>

#include "runtime/input/keys/key_event_codes.h"
#include "tests/input/keys/keyboard_fixture.h"

namespace runtime {
namespace {

using LockSync = KeyboardFixture;

TEST_F(LockSync, StartUpTakesOverLocksAndModifiers) {
    platform::LockState state;
    state.scrollLock = true;
    state.capsLock = true;
    state.leftShift = true;
    state.rightAlt = true;

    TakeOverKeyboardState(state);

    EXPECT_EQ(ConventionalMemory[KeyboardStatus1Offset], 2 | 8 | 16 | 64);
    EXPECT_EQ(ConventionalMemory[KeyboardStatus3Offset], 2 | 16);
    EXPECT_EQ(HeldKeyOfSource(SymbolLeftShift), CodeLeftShift);
    EXPECT_TRUE(KeyHitRing().empty());
    EXPECT_TRUE(TakeAllKeys().empty());
}

TEST_F(LockSync, EachPassFollowsTheSystemToggles) {
    // Given Caps Lock and Scroll Lock on at start-up
    platform::LockState state;
    state.capsLock = true;
    state.scrollLock = true;
    TakeOverKeyboardState(state);

    // When the system turns them off and Num Lock on
    state.capsLock = false;
    state.scrollLock = false;
    state.numLock = true;
    SynchroniseLockKeys(state);

    // Then the held keys and the status byte follow, and the new lock can be released by its key
    EXPECT_EQ(ConventionalMemory[KeyboardStatus1Offset], 32);
    EXPECT_FALSE(IsHeldExactly(CodeCapsLock));
    TranslateKeyUp(SymbolNumLock);
    EXPECT_FALSE(IsHeldExactly(CodeNumLock));
}

} // namespace
} // namespace runtime
