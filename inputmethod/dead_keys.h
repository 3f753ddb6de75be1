// Accented characters from a dead key and the character typed after it, for platforms that
// report the two separately. Main thread.
#pragma once

#include <cstdint>

namespace inputmethod {

// The accents of the dead keys the table knows.
inline constexpr char16_t DeadGrave = 0x0060;
inline constexpr char16_t DeadAcute = 0x00B4;
inline constexpr char16_t DeadCircumflex = 0x005E;
inline constexpr char16_t DeadTilde = 0x007E;
inline constexpr char16_t DeadDiaeresis = 0x00A8;
inline constexpr char16_t DeadRingAbove = 0x02DA;

// The character the dead key's accent and the base character compose to, or 0 when the pair is
// not composed.
char16_t ComposeDeadKey(char16_t dead, char16_t base);

} // namespace inputmethod
