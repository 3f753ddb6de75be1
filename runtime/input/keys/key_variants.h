// The key variant table: for every character code, two-byte code and keypad key, the scan code
// of its key and what it gives with each modifier held. Entries 0 to 255 are characters,
// 256 + s the two-byte code with scan code s, 512 + k keypad key k (0 to 9, point, slash, star,
// minus, plus, Enter).
#pragma once

#include <array>
#include <cstdint>

namespace runtime {

inline constexpr int KeyVariantCount = 528;
inline constexpr int TwoByteEntryBase = 256;
inline constexpr int KeypadEntryBase = 512;

// Variant indices: the modifier state a key is read in.
inline constexpr int VariantPlain = 0;
inline constexpr int VariantShift = 1;
inline constexpr int VariantCtrl = 2;
inline constexpr int VariantAlt = 3;
inline constexpr int VariantNumLock = 4;
inline constexpr int VariantNumLockShift = 7;

// A variant value of 0 gives no key; a value with a nonzero high byte h gives the two-byte key
// code (0, h); any other value v the one-byte code v, stored with the entry's scan code.
struct KeyVariantEntry {
    std::uint8_t scan = 0;
    std::array<std::int32_t, 8> variants{};
};

// The entry at `index` (0 to 527).
const KeyVariantEntry& KeyVariant(int index);

// Whether the entry gives a key in any variant.
bool HasVariants(const KeyVariantEntry& entry);

// The slot bytes a variant value stands for (character byte, scan byte).
struct KeySlot {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const KeySlot&, const KeySlot&) = default;
};
KeySlot SlotOfVariant(const KeyVariantEntry& entry, std::int32_t value);

} // namespace runtime
