// A display's scale as a whole factor: the Windows edition sizes its window in physical pixels,
// the frame enlarged by this factor, so that the picture stays sharp at any scale.
#pragma once

namespace platform::windows {

// The dots per inch at which Windows draws at 100 %.
inline constexpr int UnscaledDpi = 96;

// The display's scale for `dpi` rounded to the nearest whole factor, halves up, and at least 1:
// 100 % and 125 % give 1, 150 % and 200 % give 2, 250 % gives 3.
int WholeDisplayScale(int dpi);

} // namespace platform::windows
