// The text view of the destination: the rows that printing and scrolling stay inside.
// Program thread only.
#pragma once

#include <cstdint>

namespace runtime {

// With `useRange`, the view becomes rows `top` to `bottom` (raises 5 and changes nothing unless
// 1 <= top <= bottom <= the grid's rows); without, the whole grid. The cursor goes to the view's
// first row, column 1.
void SetTextView(std::int32_t top, std::int32_t bottom, bool useRange);

} // namespace runtime
