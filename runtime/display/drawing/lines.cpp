/*
 * Turns a line statement into pixels in stages: missing and relative parts are settled against the
 * destination image, the two points are mapped to pixels, the line is clipped to the graphics
 * view, and a walk along its longer axis plots what remains. An outlined box takes that path once
 * per side, while a filled box leaves it for FillBox. Clipping has to come before the walk,
 * because the walk plots with PlotPixel, which checks no bounds. The image carries state between
 * statements: its last point and drawing colour are updated before drawing, even when no pixel
 * lands in the view.
 */
#include "runtime/display/drawing/lines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "runtime/core/errors.h"
#include "runtime/display/drawing/coordinates.h"
#include "runtime/display/drawing/pixels.h"

namespace runtime {

namespace {

constexpr std::uint16_t SolidStyle = 0xFFFF;
constexpr std::uint32_t EveryPixel = 0xFFFFFFFF;

struct Rectangle {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool Contains(std::int32_t x, std::int32_t y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

// The change of one coordinate per unit step of the other; a step of zero length gives an
// infinity of the change's sign.
double Slope(double change, double step) {
    // The infinity still answers the sign tests in MoveOntoEdge but never enters its arithmetic:
    // for a horizontal line xPerY is infinite while yPerX is 0, so the two branches that multiply
    // by xPerY are not taken.
    if (step == 0) {
        return std::copysign(std::numeric_limits<double>::infinity(), change);
    }
    return change / step;
}

// Narrowing to float first can change the pixel: 2.4999999999 becomes exactly 2.5 before
// RoundToPixel sees it.
std::int32_t RoundThroughFloat(double value) {
    return RoundToPixel(static_cast<float>(value));
}

// Moves the end point (x, y) of a line toward (otherX, otherY) onto the edge of the rectangle
// it crosses first. False when the line does not enter the rectangle that way.
bool MoveOntoEdge(std::int32_t& x, std::int32_t& y, std::int32_t otherX, std::int32_t otherY,
                  const Rectangle& view) {
    const double changeX = static_cast<double>(otherX) - x;
    const double changeY = static_cast<double>(otherY) - y;
    // Dividing by the absolute change keeps the sign of the numerator, so each slope also tells
    // which way the line heads and can be multiplied by a positive distance to the edge.
    const double xPerY = Slope(changeX, std::abs(changeY));
    const double yPerX = Slope(changeY, std::abs(changeX));
    // With a right edge of 319, the line (330, 10)-(310, 30) has yPerX = 1 and meets the edge at
    // 10 + 11 * 1 = 21, so the end moves to (319, 21). A crossing above or below the view falls
    // through to the top and bottom tests, where a line passing a corner may still enter.
    if (x > view.right && xPerY < 0) {
        const double atEdge = y + (static_cast<double>(x) - view.right) * yPerX;
        if (atEdge >= view.top && atEdge <= view.bottom) {
            x = view.right;
            y = RoundThroughFloat(atEdge);
            return true;
        }
    }
    if (x < view.left && xPerY > 0) {
        const double atEdge = y + (static_cast<double>(view.left) - x) * yPerX;
        if (atEdge >= view.top && atEdge <= view.bottom) {
            x = view.left;
            y = RoundThroughFloat(atEdge);
            return true;
        }
    }
    if (y < view.top && yPerX > 0) {
        const double atEdge = x + (static_cast<double>(view.top) - y) * xPerY;
        if (atEdge >= view.left && atEdge <= view.right) {
            x = RoundThroughFloat(atEdge);
            y = view.top;
            return true;
        }
    }
    if (y > view.bottom && yPerX < 0) {
        const double atEdge = x + (static_cast<double>(y) - view.bottom) * xPerY;
        if (atEdge >= view.left && atEdge <= view.right) {
            x = RoundThroughFloat(atEdge);
            y = view.bottom;
            return true;
        }
    }
    return false;
}

// A quick rejection that does not catch every miss: a line can pass outside a corner with its ends
// beyond different edges, and then MoveOntoEdge returns false.
bool BothOutsideOneEdge(const ClippedLine& line, const Rectangle& view) {
    return (line.x1 < view.left && line.x2 < view.left) ||
           (line.x1 > view.right && line.x2 > view.right) ||
           (line.y1 < view.top && line.y2 < view.top) ||
           (line.y1 > view.bottom && line.y2 > view.bottom);
}

Rectangle GraphicsView(const ImageSurface& image) {
    return {image.clipLeft, image.clipTop, image.clipRight, image.clipBottom};
}

// Walks a clipped line with a floating-point DDA along its longer axis, plotting the pixels
// whose bit of the rotating pattern is set.
void WalkLine(ImageSurface& image, const ClippedLine& line, std::uint32_t colour,
              std::uint32_t pattern) {
    // The line must already be clipped. It covers steps + 1 pixels, both ends included; equal
    // changes walk along y, and a single point has 0 steps, for which the slope is set to 0
    // instead of dividing 0 by 0.
    const std::int32_t dx = std::abs(line.x2 - line.x1);
    const std::int32_t dy = std::abs(line.y2 - line.y1);
    const bool alongX = dx > dy;
    const std::int32_t steps = alongX ? dx : dy;
    std::int32_t major = alongX ? line.x1 : line.y1;
    const std::int32_t majorStep = (alongX ? line.x2 < line.x1 : line.y2 < line.y1) ? -1 : 1;
    float minor = static_cast<float>(alongX ? line.y1 : line.x1);
    const float slope = steps == 0
                            ? 0.0f
                            : static_cast<float>(alongX ? line.y2 - line.y1 : line.x2 - line.x1) /
                                  static_cast<float>(steps);
    for (std::int32_t i = 0; i <= steps; ++i) {
        // Rotating before the test brings bit 31 down to bit 0 for the first pixel, so the pattern
        // is consumed from its top bit. It advances on skipped pixels too, which is what makes the
        // gaps.
        pattern = std::rotl(pattern, 1);
        if ((pattern & 1) != 0) {
            // The cast truncates toward zero, so the half is added away from zero: 2.5 gives 3 and
            // -2.5 gives -3.
            const auto rounded = static_cast<std::int32_t>(minor < 0 ? minor - 0.5f : minor + 0.5f);
            if (alongX) {
                PlotPixel(image, major, rounded, colour);
            } else {
                PlotPixel(image, rounded, major, colour);
            }
        }
        major += majorStep;
        minor += slope;
    }
}

void DrawBox(ImageSurface& image, float x1, float y1, float x2, float y2, std::uint32_t colour,
             std::uint16_t style) {
    // The sides run round the box, each starting where the last one ended, and each starts the
    // style pattern afresh. Changing a side's direction would change where its gaps fall.
    DrawStyledLine(image, x1, y1, x2, y1, colour, style);
    DrawStyledLine(image, x2, y1, x2, y2, colour, style);
    DrawStyledLine(image, x2, y2, x1, y2, colour, style);
    DrawStyledLine(image, x1, y2, x1, y1, colour, style);
}

} // namespace

ClippedLine ClipLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    const Rectangle view{left, top, right, bottom};
    ClippedLine line{true, x1, y1, x2, y2, 0};
    const bool samePoint = x1 == x2 && y1 == y2;
    if (!view.Contains(x1, y1)) {
        // A single point outside the view has no direction to move in, so it is rejected before
        // the slopes are taken.
        if (samePoint || BothOutsideOneEdge(line, view) ||
            !MoveOntoEdge(line.x1, line.y1, x2, y2, view)) {
            return {};
        }
        // The larger of the two moves is the count of pixels skipped along the longer axis: moving
        // (330, 10) to (319, 21) cuts 11.
        line.cutFromStart = std::max(std::abs(line.x1 - x1), std::abs(line.y1 - y1));
    } else if (samePoint) {
        return line;
    }
    // The second end is moved toward the first end as already clipped, so its slope comes from the
    // rounded edge point and not from the original line. Cutting this end needs no count, as the
    // style runs from the start.
    if (!view.Contains(x2, y2) && !MoveOntoEdge(line.x2, line.y2, line.x1, line.y1, view)) {
        return {};
    }
    return line;
}

void DrawSegment(ImageSurface& image, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2, std::uint32_t colour) {
    const Rectangle view = GraphicsView(image);
    const ClippedLine line = ClipLine(x1, y1, x2, y2, view.left, view.top, view.right, view.bottom);
    if (line.visible) {
        WalkLine(image, line, colour, EveryPixel);
    }
}

void DrawStyledLine(ImageSurface& image, float x1, float y1, float x2, float y2,
                    std::uint32_t colour, std::uint16_t style) {
    const PixelPoint first = MapPoint(image, x1, y1);
    const PixelPoint second = MapPoint(image, x2, y2);
    const Rectangle view = GraphicsView(image);
    const ClippedLine line = ClipLine(first.x, first.y, second.x, second.y, view.left, view.top,
                                      view.right, view.bottom);
    if (!line.visible) {
        return;
    }
    // Multiplying by 65537 copies the 16 style bits into both halves, 0xF0F0 becoming 0xF0F0F0F0,
    // so that a 32-bit rotation repeats every 16 pixels. That is why the cut can be reduced to its
    // low four bits: 18 cut pixels turn the pattern by 2.
    const std::uint32_t pattern = std::uint32_t{style} * 65537u;
    WalkLine(image, line, colour, std::rotl(pattern, line.cutFromStart & 15));
}

void DrawLine(float x1, float y1, float x2, float y2, std::uint32_t colour, int kind,
              std::uint16_t style, std::uint32_t passed) {
    if (ErrorPending()) {
        return;
    }
    ImageSurface* image = DrawingDestination();
    if (image == nullptr) {
        return;
    }
    // The relative flag of the first point counts only when that point is given; otherwise the
    // line starts at the last point.
    if ((passed & LineFirstPointGiven) != 0) {
        if ((passed & LineFirstPointRelative) != 0) {
            x1 += image->lastX;
            y1 += image->lastY;
        }
        // The last point moves to the first point before the second is resolved, so a relative
        // second point is measured from the start of this line. From a last point of (10, 10), a
        // relative (5, 0) and a relative (20, 0) draw (15, 10)-(35, 10) and leave (35, 10) as the
        // last point.
        image->lastX = x1;
        image->lastY = y1;
    } else {
        x1 = image->lastX;
        y1 = image->lastY;
    }
    if ((passed & LineSecondPointRelative) != 0) {
        x2 += image->lastX;
        y2 += image->lastY;
    }
    image->lastX = x2;
    image->lastY = y2;
    if ((passed & LineColourGiven) == 0) {
        colour = image->foreground;
    }
    image->drawColour = colour;
    if ((passed & LineStyleGiven) == 0) {
        style = SolidStyle;
    }
    switch (kind) {
    case LineKindBox:
        DrawBox(*image, x1, y1, x2, y2, colour, style);
        break;
    case LineKindFilledBox:
        FillBox(*image, x1, y1, x2, y2, colour);
        break;
    default:
        DrawStyledLine(*image, x1, y1, x2, y2, colour, style);
        break;
    }
}

} // namespace runtime
