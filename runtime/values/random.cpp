/*
 * Keeps one shared 24-bit state that seeding overwrites, wholly or above its low byte, and that
 * each draw scales to a fraction. Seeding and drawing leave the state alone while an error is
 * pending.
 */
#include "runtime/values/random.h"

#include <cstring>

#include "runtime/core/errors.h"

namespace runtime {

std::uint32_t RandomState = InitialRandomState;

namespace {

SeedPromptHook SeedPrompt = nullptr;

// The bits of a floating-point value (std::bit_cast, which the web edition's standard library
// lacks).
template <typename Bits, typename Value> Bits BitsOf(Value value) {
    static_assert(sizeof(Bits) == sizeof(Value));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

constexpr std::uint32_t StateMask = 0xFFFFFF;
constexpr std::uint32_t Multiplier = 0xFD43FD;
constexpr std::uint32_t Increment = 0xC39EC3;
constexpr float StateRange = 16777216.0f;

void SetSeedWord(std::uint32_t word, std::uint32_t lowByteSource) {
    RandomState = ((word & 0xFFFF) << 8) | (lowByteSource & 0xFF);
}

} // namespace

void ResetRandomState() {
    RandomState = InitialRandomState;
}

void SeedRandomFromValue(double value, bool keepLowByte) {
    if (ErrorPending()) {
        return;
    }
    const auto high = static_cast<std::uint32_t>(BitsOf<std::uint64_t>(value) >> 32);
    // Only the low 16 bits of the fold survive: 1.0 has upper half 0x3FF00000, which folds to
    // 0x3FF0 and, with kind 3, gives state 0x3FF000.
    SetSeedWord(high ^ (high >> 16), keepLowByte ? RandomState : InitialRandomState);
}

void SeedRandomFromInteger(std::int16_t seed) {
    if (ErrorPending()) {
        return;
    }
    SetSeedWord(static_cast<std::uint16_t>(seed), RandomState);
}

void SetSeedPromptHook(SeedPromptHook hook) {
    SeedPrompt = hook;
}

void SeedRandom(double value, std::int32_t kind) {
    if (ErrorPending()) {
        return;
    }
    switch (kind) {
    case SeedAskPlayer:
        if (SeedPrompt != nullptr) {
            // The pending-error check runs again after the prompt returns, so an error raised
            // while asking leaves the state unchanged.
            SeedRandomFromInteger(SeedPrompt());
        }
        break;
    case SeedFromValue:
    case SeedResetFromValue:
        SeedRandomFromValue(value, kind == SeedFromValue);
        break;
    default:
        break;
    }
}

float NextRandom(float x, bool given) {
    if (ErrorPending()) {
        return 0;
    }
    if (!given) {
        x = 1;
    }
    // A NaN is not 0: it advances like any other value.
    if (x != 0) {
        if (x < 0) {
            const std::uint32_t bits = BitsOf<std::uint32_t>(x);
            // The sum can exceed 24 bits; the mask in the advance below trims it.
            RandomState = (bits & StateMask) + (bits >> 24);
        }
        // Wrapping at 32 bits does no harm, since only the low 24 are kept: 0x50000 advances to
        // 0xB49EC3, drawn as about 0.7055.
        RandomState = (RandomState * Multiplier + Increment) & StateMask;
    }
    // A 24-bit state fits a float exactly, so the quotient never rounds up to 1.
    return static_cast<float>(RandomState) / StateRange;
}

} // namespace runtime
