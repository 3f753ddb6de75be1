// The curve of the circle statement: a walk over the first quadrant of an ellipse by a rotating
// unit vector, each point mirrored into the four quadrants. Only the stretches of the walk whose
// points can land in the graphics view are walked, so that the cost follows what is drawn and
// not the radius; inside the view the pixels are those of the whole walk.
#pragma once

#include <cstdint>

#include "runtime/display/image_surface.h"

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

// Plots with the colour, clipped to the graphics view, the points of the walk of `steps` steps
// around the centre that lie on the arc. The radii are finite.
void WalkEllipse(ImageSurface& image, Centre centre, const Radii& radii, std::int64_t steps,
                 const Arc& arc, std::uint32_t colour);

} // namespace runtime::detail
