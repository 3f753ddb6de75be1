/*
 * Keeps two fixed-size logs in one shared `Hooks` object: scan codes with immediate repeats
 * dropped, and key hits that carry a sign for press or release. Each Record function appends to
 * its own ring, and each reader copies that ring out oldest first, so callers hold a snapshot that
 * later keys do not change. Keypad codes are turned into what they stand for before they are
 * logged.
 */
#include "runtime/input/keys/detail/key_hooks.h"

#include <array>

#include "runtime/input/keys/key_event_codes.h"

namespace runtime {

namespace {

// A fixed ring that drops its oldest element when full.
template <typename Element, std::size_t Capacity> struct Ring {
    std::array<Element, Capacity> elements{};
    std::size_t first = 0;
    std::size_t count = 0;

    void Append(const Element& element) {
        // When the ring is full, first + count wraps back to first, so this overwrites the oldest
        // element and `first` must then move on to the next oldest.
        elements[(first + count) % Capacity] = element;
        if (count < Capacity) {
            ++count;
        } else {
            first = (first + 1) % Capacity;
        }
    }
    const Element* Last() const {
        return count == 0 ? nullptr : &elements[(first + count - 1) % Capacity];
    }
    std::vector<Element> InOrder() const {
        std::vector<Element> result;
        result.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            result.push_back(elements[(first + i) % Capacity]);
        }
        return result;
    }
};

struct KeyHookState {
    Ring<std::uint8_t, ScanCodeHistorySize> scanCodes;
    Ring<KeyHit, KeyHitRingSize> keyHits;
};

KeyHookState Hooks;

constexpr std::uint8_t KeypadCharacters[] = {'/', '*', '-', '+', 13}; // keypad slash to Enter

KeyHit HitOf(std::int32_t code) {
    if (code >= CodeKeypad0 && code <= CodeKeypadPoint) {
        // Offset 7 becomes '7' and offset 10 the point, so 100263 is recorded as '7' with the
        // keypad mark.
        const std::int32_t key = code - CodeKeypad0;
        return {key == 10 ? '.' : '0' + key, true};
    }
    if (code > CodeKeypadPoint && code <= CodeKeypadEnter) {
        return {KeypadCharacters[code - CodeKeypadPoint - 1], true};
    }
    if (code >= CodeBareKeypad0 && code <= CodeBareKeypadPoint) {
        // For example 200007 has scan code 71 and is recorded as 71 * 256 = 18176.
        return {TwoByteCode(KeypadScans[code - CodeBareKeypad0]), true};
    }
    return {code, false};
}

} // namespace

void RecordScanCode(std::uint8_t code) {
    const std::uint8_t* last = Hooks.scanCodes.Last();
    if (last == nullptr || *last != code) {
        Hooks.scanCodes.Append(code);
    }
}

std::vector<std::uint8_t> ScanCodeHistory() {
    return Hooks.scanCodes.InOrder();
}

void RecordKeyHit(std::int32_t code, bool release) {
    KeyHit hit = HitOf(code);
    if (release) {
        hit.code = -hit.code;
    }
    Hooks.keyHits.Append(hit);
}

std::vector<KeyHit> KeyHitRing() {
    return Hooks.keyHits.InOrder();
}

void ClearKeyHitRing() {
    Hooks.keyHits = {};
}

void ResetKeyHooks() {
    Hooks = KeyHookState{};
}

} // namespace runtime
