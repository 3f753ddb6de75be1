// A keyboard at start-up for the input tests: empty buffer, no key held, program running.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/run_state.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/input/keys/detail/held_keys.h"
#include "runtime/input/keys/detail/key_hooks.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/input/keys/key_repeat.h"
#include "runtime/input/keys/key_translation.h"
#include "runtime/values/conventional_memory.h"

namespace runtime {

class KeyboardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ClearConventionalMemory();
        ResetKeyBuffer();
        ResetHeldKeys();
        ResetKeyRepeat();
        ResetKeyTranslation();
        ResetKeyHooks();
        ResetRunState();
        ResetRefreshHandshake();
    }

    // Every key in the buffer, oldest first; the buffer is empty afterwards.
    static std::vector<KeySlot> TakeAllKeys() {
        std::vector<KeySlot> keys;
        while (const auto key = TakeKey()) {
            keys.push_back(*key);
        }
        return keys;
    }

    // Presses and releases a key that types `unicode`.
    static void Type(int symbol, std::uint32_t unicode) {
        TranslateKeyDown(symbol, unicode);
        TranslateKeyUp(symbol);
    }
};

inline void PrintTo(const KeySlot& slot, std::ostream* os) {
    *os << "(" << int{slot.character} << ", " << int{slot.scan} << ")";
}

} // namespace runtime
