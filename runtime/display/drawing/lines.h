// Lines, boxes and filled boxes: the program's line statement and the clipped line drawing
// that circles and other drawing share.
#pragma once

#include <cstdint>

#include "runtime/display/pages/image_surface.h"

namespace runtime {

// Bits of DrawLine's `passed`.
inline constexpr std::uint32_t LineFirstPointGiven = 1;
inline constexpr std::uint32_t LineSecondPointRelative = 2;
inline constexpr std::uint32_t LineFirstPointRelative = 4;
inline constexpr std::uint32_t LineColourGiven = 8;
inline constexpr std::uint32_t LineStyleGiven = 16;

// DrawLine's kinds.
inline constexpr int LineKindLine = 0;
inline constexpr int LineKindBox = 1;
inline constexpr int LineKindFilledBox = 2;

// The part of a line inside a rectangle: its end points and how many pixels were cut from
// its start (which keeps a line style in step with the pixels not drawn).
struct ClippedLine {
    bool visible = false;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    std::int32_t cutFromStart = 0;
};

// Clips the line (x1, y1)-(x2, y2) to the inclusive rectangle left..right, top..bottom.
ClippedLine ClipLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

// An unstyled line between two pixels, clipped to the graphics view.
void DrawSegment(ImageSurface& image, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2, std::uint32_t colour);

// A line between two points in program coordinates, clipped to the graphics view; bit 15 of
// the style decides the first pixel, bit 14 the next, and so on round.
void DrawStyledLine(ImageSurface& image, float x1, float y1, float x2, float y2,
                    std::uint32_t colour, std::uint16_t style);

// The line statement on the destination image: a line, box or filled box (`kind`) between
// two points, with the parts not given taken from the last point, the foreground and a solid
// style as `passed` says. Raises 5 on a text image.
void DrawLine(float x1, float y1, float x2, float y2, std::uint32_t colour, int kind,
              std::uint16_t style, std::uint32_t passed);

} // namespace runtime
