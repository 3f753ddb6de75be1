// Records of what the keyboard did, kept for facilities that look back at it: the last 256
// make and break scan codes, and the ring of key hits (presses as their codes, releases as the
// negated codes). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace runtime {

inline constexpr std::size_t ScanCodeHistorySize = 256;
inline constexpr std::size_t KeyHitRingSize = 8192;

// Appends a make code (scan) or break code (scan + 128), unless it equals the last one kept.
void RecordScanCode(std::uint8_t code);

// The scan codes kept, oldest first.
std::vector<std::uint8_t> ScanCodeHistory();

struct KeyHit {
    std::int32_t code = 0; // negative for a release
    bool keypad = false;   // a keypad key, recorded as the code it stands for
    friend bool operator==(const KeyHit&, const KeyHit&) = default;
};

// Appends a press (or a release) of a KeyEventCode; keypad codes are recorded as the character
// or two-byte code they stand for, with the keypad mark. When full the oldest hit is dropped.
void RecordKeyHit(std::int32_t code, bool release);

// The hits kept, oldest first.
std::vector<KeyHit> KeyHitRing();

void ClearKeyHitRing();

// Empties both records.
void ResetKeyHooks();

} // namespace runtime
