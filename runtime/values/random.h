// The legacy generator: a 24-bit linear congruential sequence from a fixed start, so that a
// program that never seeds draws the same numbers on every run. Program thread only.
#pragma once

#include <cstdint>

namespace runtime {

inline constexpr std::uint32_t InitialRandomState = 0x50000;

// 24 bits used.
extern std::uint32_t RandomState;

// Back to the start of the sequence.
void ResetRandomState();

// Kinds 1 and 3 of seeding: folds the upper half of `value`'s double bit pattern into 16 bits
// and puts them above the state's low byte. Kind 1 keeps the state's low byte, kind 3 takes the
// initial state's.
void SeedRandomFromValue(double value, bool keepLowByte);

// Kind 0: a seed the player typed, above the state's low byte.
void SeedRandomFromInteger(std::int16_t seed);

inline constexpr std::int32_t SeedAskPlayer = 0;
inline constexpr std::int32_t SeedFromValue = 1;
inline constexpr std::int32_t SeedResetFromValue = 3;

// Asks the player for a seed. Line input, which sits above the values, installs it at start-up;
// without one, kind 0 changes nothing.
using SeedPromptHook = std::int16_t (*)();
void SetSeedPromptHook(SeedPromptHook hook);

// Kind 1 seeds from `value` keeping the state's low byte, kind 3 resets the low byte too, kind
// 0 asks the player through the seed prompt. Other kinds change nothing.
void SeedRandom(double value, std::int32_t kind);

// The next number from 0 up to but not including 1. Without `x` (or with x 1) the state
// advances; x 0 repeats the last number; a negative x first resets the state from its own bits.
float NextRandom(float x, bool given);

} // namespace runtime
