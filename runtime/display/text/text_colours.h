// The colours of the destination by the legacy rules of its mode: foreground and background
// indices, or palette entries taken from the standard colours.
#pragma once

#include <cstdint>

namespace runtime {

// Bits of SetColours' `passed`.
inline constexpr std::uint32_t FirstColourGiven = 1;
inline constexpr std::uint32_t SecondColourGiven = 2;
inline constexpr std::uint32_t ThirdColourGiven = 4;

// Sets the destination's colours as its mode reads the arguments. Raises 5 for a value out of
// its mode's range (changing nothing) and for a third argument except on a text image.
void SetColours(std::uint32_t first, std::uint32_t second, std::uint32_t third,
                std::uint32_t passed);

} // namespace runtime
