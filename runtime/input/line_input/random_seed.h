// Seeding the random numbers, by a value or by asking the player. Program thread only.
#pragma once

#include <cstdint>

namespace runtime {

inline constexpr std::int32_t SeedAskPlayer = 0;
inline constexpr std::int32_t SeedFromValue = 1;
inline constexpr std::int32_t SeedResetFromValue = 3;

// Kind 1 seeds from `value` keeping the state's low byte, kind 3 resets the low byte too, kind
// 0 asks "Random-number seed (-32768 to 32767)? " and reads a 16-bit integer. Other kinds
// change nothing.
void SeedRandom(double value, std::int32_t kind);

} // namespace runtime
