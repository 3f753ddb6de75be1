/*
 * Turns one circle statement into pixels: the angles are read and ordered, the centre and radius
 * mapped to pixels, the radius squashed into two, and the curve left to detail::WalkEllipse
 * between the two optional radius lines. The image carries the last point and the draw colour from
 * call to call. A circle outside the view still moves the last point but leaves the draw colour
 * alone; a bad angle changes neither.
 */
#include "runtime/display/drawing/circles.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "runtime/core/errors.h"
#include "runtime/display/drawing/coordinates.h"
#include "runtime/display/drawing/detail/ellipse_walk.h"
#include "runtime/display/drawing/lines.h"
#include "runtime/display/drawing/pixels.h"
#include "runtime/display/pages/image_surface.h"

namespace runtime {

namespace {

using detail::Arc;
using detail::ArcEnd;
using detail::Centre;
using detail::Radii;

constexpr double FullTurn = 2 * std::numbers::pi;

// The legacy screens' height / width x 4 / 3: how much a circle is squashed to look round.
double DefaultAspect(const ImageSurface& image) {
    switch (image.mode) {
    case 1:
    case 7:
    case 13:
        return 0.8333333333333334;
    case 2:
    case 8:
        return 0.4166666666666667;
    case 9:
    case 10:
        return 0.7291666666666666;
    default:
        return 1.0;
    }
}

// The aspect only ever shortens one axis: radius 100 becomes 100 x 50 at aspect 0.5 and 50 x 100
// at aspect 2. Between -1 and 0 it counts from 1 downward, so -0.25 gives 100 x 75; at -1 or below
// the circle stays round.
Radii SquashedRadii(double radius, double aspect) {
    Radii radii{radius, radius};
    if (aspect >= 0) {
        if (aspect < 1) {
            radii.y = aspect * radius;
        } else if (aspect > 1) {
            radii.x = radius / aspect;
        }
    } else if (aspect > -1) {
        radii.y = (aspect + 1) * radius;
    }
    return radii;
}

ArcEnd ReadAngle(double angle) {
    return {std::abs(angle), angle < 0};
}

// A line from the centre to the ellipse point at that angle; an end beyond a billion pixels is
// held there, as program coordinates are.
void DrawRadiusLine(ImageSurface& image, Centre centre, double angle, const Radii& radii,
                    std::uint32_t colour) {
    const detail::PointOffset offset = detail::OffsetAt(std::cos(angle), std::sin(angle), radii);
    // y is subtracted because angles grow upward while pixel rows grow downward.
    DrawSegment(image, centre.x, centre.y, RoundHalfAway(centre.x + offset.x),
                RoundHalfAway(centre.y - offset.y), colour);
}

} // namespace

void DrawCircle(double x, double y, double radius, std::uint32_t colour, double start, double end,
                double aspect, std::uint32_t passed) {
    if (ErrorPending()) {
        return;
    }
    ImageSurface* image = DrawingDestination();
    if (image == nullptr) {
        return;
    }
    Arc arc{ReadAngle((passed & CircleStartGiven) != 0 ? start : 0),
            ReadAngle((passed & CircleEndGiven) != 0 ? end : FullTurn)};
    if (arc.start.angle > FullTurn || arc.end.angle > FullTurn) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    // Arc::Contains needs the smaller angle first. From 5 to 1 becomes 1 and 5 with `inverted`
    // set, which accepts angles up to 1 and from 5 on; each radius line flag moves with its angle.
    if (arc.start.angle > arc.end.angle) {
        std::swap(arc.start, arc.end);
        arc.inverted = true;
    }
    if ((passed & CircleCentreRelative) != 0) {
        x += image->lastX;
        y += image->lastY;
    }
    image->lastX = static_cast<float>(x);
    image->lastY = static_cast<float>(y);

    const ExactPoint mapped = MapPointExact(*image, x, y);
    // The radius is measured along x only, so a window scale of 2 across makes radius 10 into 20
    // pixels whatever the scale down; a negative scale or radius loses its sign.
    const double pixelRadius = std::abs(MapPointExact(*image, x + radius, y).x - mapped.x);
    const Centre centre{RoundHalfAway(mapped.x), RoundHalfAway(mapped.y)};
    const Radii radii = SquashedRadii(
        pixelRadius, (passed & CircleAspectGiven) != 0 ? aspect : DefaultAspect(*image));
    // A radius that is no finite number has no point anywhere.
    if (!std::isfinite(pixelRadius) || mapped.x + radii.x + 0.5 < image->clipLeft ||
        mapped.y + radii.y + 0.5 < image->clipTop || mapped.x - radii.x - 0.5 > image->clipRight ||
        mapped.y - radii.y - 0.5 > image->clipBottom) {
        return;
    }
    if ((passed & CircleColourGiven) == 0) {
        colour = image->foreground;
    }
    image->drawColour = colour;

    if (arc.start.radiusLine) {
        DrawRadiusLine(*image, centre, arc.start.angle, radii, colour);
    }
    detail::WalkEllipse(*image, centre, radii, detail::QuarterSteps(pixelRadius), arc, colour);
    if (arc.end.radiusLine) {
        DrawRadiusLine(*image, centre, arc.end.angle, radii, colour);
    }
}

} // namespace runtime
