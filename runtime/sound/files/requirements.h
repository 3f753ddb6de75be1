// The requirement text a sound is opened with: comma-separated keywords that say what the
// program will do with the sound, each of which becomes a capability bit.
#pragma once

#include <cstdint>
#include <string_view>

namespace runtime {

// Capability bits, one for each keyword.
inline constexpr std::uint8_t SyncCapability = 1;         // "SYNC": a slot sound
inline constexpr std::uint8_t VolumeCapability = 2;       // "VOL": volume and balance
inline constexpr std::uint8_t PauseCapability = 4;        // "PAUSE"
inline constexpr std::uint8_t LengthCapability = 8;       // "LEN"
inline constexpr std::uint8_t SetPositionCapability = 16; // "SETPOS": stream MP3 only

// Reads a requirement text that is not empty (an empty one asks for nothing): keywords in any
// letter case, spaces round each item. Returns false
// for an item that is no keyword (an empty one included) or a keyword given twice; otherwise
// fills `capabilities` with the bits of the keywords given.
bool ParseRequirements(std::string_view text, std::uint8_t& capabilities);

} // namespace runtime
