// Clearing the destination: the whole image, its graphics view or its text view, in the
// background or a given colour; the cursor goes home to the view's top row.
#pragma once

#include <cstdint>

namespace runtime {

// Bits of ClearScreen's `passed`.
inline constexpr std::uint32_t ClearMethodGiven = 1;
inline constexpr std::uint32_t ClearColourGiven = 2;

// Methods: 0 the whole image, 1 the graphics view (a text image only homes its cursor), 2 the
// text view; none given clears the text view and the last row of a text image, and the
// graphics view of a pixel image. Raises 5 for another method, or a colour beyond the image's
// colour mask.
void ClearScreen(std::int32_t method, std::uint32_t colour, std::uint32_t passed);

} // namespace runtime
