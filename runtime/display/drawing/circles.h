// Circles, ellipses and arcs: the program's circle statement.
#pragma once

#include <cstdint>

namespace runtime {

// Bits of DrawCircle's `passed`.
inline constexpr std::uint32_t CircleCentreRelative = 1;
inline constexpr std::uint32_t CircleColourGiven = 2;
inline constexpr std::uint32_t CircleStartGiven = 4;
inline constexpr std::uint32_t CircleEndGiven = 8;
inline constexpr std::uint32_t CircleAspectGiven = 16;

// Draws on the destination image the ellipse of that centre and radius, squashed by the aspect
// (the mode's own when not given), or the arc from the start to the end angle in radians; a
// negative angle adds a line from the centre to that end. Parts not given come from the last
// point and the foreground as `passed` says; the centre becomes the last point. Raises 5 on a
// text image or for an angle beyond 2 pi.
void DrawCircle(double x, double y, double radius, std::uint32_t colour, double start, double end,
                double aspect, std::uint32_t passed);

} // namespace runtime
