/*
 * Checks the two records kept beside the key buffer: a ring of key hits, each with a keypad flag,
 * and a history of scan codes. Both have a fixed size and drop their oldest entry when full.
 */
#include "runtime/input/keys/detail/key_hooks.h"

#include <gtest/gtest.h>

#include "runtime/input/keys/key_event_codes.h"
#include "tests/input/keys/keyboard_fixture.h"

namespace runtime {
namespace {

using KeyHooks = KeyboardFixture;

// The code depends on the character that came with the key: with '8' it is the digit, without one
// it is 0x4800. A release is recorded as the negative code, and the flag tells keypad keys from
// others.
TEST_F(KeyHooks, KeypadHitsAreRecordedAsWhatTheyStandFor) {
    TranslateKeyDown(SymbolKeypad0 + 8, '8');
    TranslateKeyUp(SymbolKeypad0 + 8);
    TranslateKeyDown(SymbolKeypad0 + 8, 0);
    TranslateKeyDown(SymbolKeypadEnter, 13);
    TranslateKeyDown('q', 'q');

    EXPECT_EQ(KeyHitRing(),
              (std::vector<KeyHit>{
                  {'8',    true },
                  {-'8',   true },
                  {0x4800, true },
                  {13,     true },
                  {'q',    false}
    }));
}

TEST_F(KeyHooks, FullRecordsDropTheOldest) {
    // Runs one past the size, so code 1 is pushed out and code 2 is the oldest.
    for (std::int32_t code = 1; code <= static_cast<std::int32_t>(KeyHitRingSize) + 1; ++code) {
        RecordKeyHit(code, false);
    }
    // The codes wrap as bytes, so number 256 is stored as 0. Of 300 entries the last 256 stay,
    // which makes number 44 the oldest.
    for (int code = 0; code < 300; ++code) {
        RecordScanCode(static_cast<std::uint8_t>(code));
    }

    const std::vector<KeyHit> hits = KeyHitRing();
    ASSERT_EQ(hits.size(), KeyHitRingSize);
    EXPECT_EQ(hits.front().code, 2);
    const std::vector<std::uint8_t> scans = ScanCodeHistory();
    ASSERT_EQ(scans.size(), ScanCodeHistorySize);
    EXPECT_EQ(scans.front(), 300 - 256);
}

// The digit leaves neither its press nor its release in the ring, just the Alt that began the
// code.
TEST_F(KeyHooks, DigitsTypedForAnAltCodeAreNotRecorded) {
    TranslateKeyDown(SymbolLeftAlt, 0);
    TranslateKeyDown(SymbolKeypad0 + 6, '6');
    TranslateKeyUp(SymbolKeypad0 + 6);

    EXPECT_EQ(KeyHitRing(), (std::vector<KeyHit>{
                                {CodeLeftAlt, false}
    }));
}

} // namespace
} // namespace runtime
