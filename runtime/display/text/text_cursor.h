// The text cursor of the destination: its row and column, whether it shows and its shape. A
// row below the start-up screen's text view makes that screen 80 x 50 once.
#pragma once

#include <cstdint>

namespace runtime {

// Bits of SetCursorPosition's `passed`.
inline constexpr std::uint32_t CursorRowGiven = 1;
inline constexpr std::uint32_t CursorColumnGiven = 2;
inline constexpr std::uint32_t CursorVisibilityGiven = 4;
inline constexpr std::uint32_t CursorShapeGiven = 8; // start and stop lines, both

// Moves the cursor (clearing wrapPending) and sets its visibility and shape, the latter two on
// every page of a screen. Rows run from the view's top to its bottom, plus the last row.
// Raises 5 for a position outside the grid, a visibility other than 0 or 1 or shape lines
// outside 0 to 31, changing nothing.
void SetCursorPosition(std::int32_t row, std::int32_t column, std::int32_t cursor,
                       std::int32_t start, std::int32_t stop, std::uint32_t passed);

} // namespace runtime
