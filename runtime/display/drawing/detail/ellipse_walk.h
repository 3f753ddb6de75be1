// The curve of the circle statement: a walk over the first quadrant of an ellipse by a rotating
// unit vector, each point mirrored into the four quadrants and plotted clipped to the graphics
// view. A walk short enough to take in full rotates the vector step by step over the whole
// quarter. A longer one, for a radius beyond a hundred thousand pixels, walks only the stretches
// whose points can land in the view, so that its cost follows what is drawn and not the radius; to
// start anywhere it sets its vector from the exact angle every few hundred steps, and inside the
// view its pixels are those of that whole restarted walk, which may round a point to the next
// pixel where the running rotation would not.
#pragma once

#include <cstdint>

#include "runtime/display/pages/image_surface.h"

namespace runtime::detail {

struct Radii {
    double x = 0;
    double y = 0;
};

struct Centre {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// An end of an arc: its angle in radians, and whether a radius line goes to it.
struct ArcEnd {
    double angle = 0;
    bool radiusLine = false;
};

struct Arc {
    ArcEnd start;
    ArcEnd end;
    bool inverted = false; // the arc runs from `end` through 0 to `start`

    bool Contains(double angle) const {
        if (inverted) {
            return angle <= start.angle || angle >= end.angle;
        }
        return start.angle <= angle && angle <= end.angle;
    }
};

// The offset from the centre of the ellipse point in the direction (cosine, sine): x rounded up
// at .5, y (0 or negative: upward) rounded down at .5. Whole numbers, held as doubles.
struct PointOffset {
    double x = 0;
    double y = 0;
};
PointOffset OffsetAt(double cosine, double sine, const Radii& radii);

// The number of steps of a quarter walk for that (unsquashed) pixel radius: the quarter
// perimeter, rounded. Radii too large for the walk's angle to tell its steps apart walk no more
// steps than it can.
std::int64_t QuarterSteps(double pixelRadius);

// The most steps of a quarter walk that is taken in full with the running rotation: a few
// milliseconds of walking (bench/circle_bench), for a radius of about 167 000 pixels.
inline constexpr std::int64_t LongestRunningWalk = std::int64_t{1} << 18;

// Plots with the colour, clipped to the graphics view, the points of the walk of `steps` steps
// around the centre that lie on the arc: the running rotation over the whole quarter up to
// `longestRunningWalk` steps, the restarted walk through the view's stretches beyond. The radii
// are finite.
void WalkEllipse(ImageSurface& image, Centre centre, const Radii& radii, std::int64_t steps,
                 const Arc& arc, std::uint32_t colour,
                 std::int64_t longestRunningWalk = LongestRunningWalk);

} // namespace runtime::detail
