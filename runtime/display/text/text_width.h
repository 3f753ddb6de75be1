// The size of the destination's text grid: a text screen is made again at the size asked for,
// a program image is resized to whole characters, and a legacy pixel screen keeps its pixels
// and takes a font that fits (or becomes a text screen when none does).
#pragma once

#include <cstdint>

namespace runtime {

// Bits of SetTextWidth's `passed`.
inline constexpr std::uint32_t TextColumnsGiven = 1;
inline constexpr std::uint32_t TextRowsGiven = 2;

// Devices of SetTextWidth.
inline constexpr std::int32_t ScreenDevice = 0;
inline constexpr std::int32_t PrinterDevice = 2;

// The printer's line width (device 2); kept for the printing facility.
extern std::int32_t PrinterLineWidth;

// Sets the text size of the screen (device 0: the destination) in columns and/or rows, or the
// printer's line width (device 2, columns 1 to 255 alone). Raises 5 for any other call and for
// a pixel screen size no font or text screen fits.
void SetTextWidth(std::int32_t device, std::int32_t columns, std::int32_t rows,
                  std::uint32_t passed);

// Puts the printer's line width back to start-up.
void ResetTextWidth();

} // namespace runtime
