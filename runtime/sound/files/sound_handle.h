// The number a program holds for a sound: 0 names no sound, 1 the stream sound, any other number
// a slot sound.
#pragma once

#include <cstdint>

namespace runtime {

using SoundHandle = std::int32_t;

inline constexpr SoundHandle NoSound = 0;
inline constexpr SoundHandle StreamSoundHandle = 1;
inline constexpr SoundHandle FirstSlotSoundHandle = 2;

} // namespace runtime
