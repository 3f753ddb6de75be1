#include "runtime/display/circles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "runtime/core/errors.h"
#include "runtime/display/coordinates.h"
#include "runtime/display/image_surface.h"
#include "runtime/display/lines.h"
#include "runtime/display/pixels.h"

namespace runtime {

namespace {

constexpr double FullTurn = 2 * std::numbers::pi;
constexpr double QuarterTurn = std::numbers::pi / 2;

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

struct Radii {
    double x = 0;
    double y = 0;
};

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

// An angle of the arc with whether a radius line goes to it.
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

ArcEnd ReadAngle(double angle) {
    return {std::abs(angle), angle < 0};
}

// An offset from the centre on the ellipse: x rounded up at .5, y (0 or negative, upward) down.
struct Offset {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const Offset&) const = default;
};

Offset OffsetAt(double cosine, double sine, const Radii& radii) {
    return {static_cast<std::int32_t>(cosine * radii.x + 0.5),
            static_cast<std::int32_t>(sine * radii.y - 0.5)};
}

struct Centre {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

void DrawRadiusLine(ImageSurface& image, Centre centre, double angle, const Radii& radii,
                    std::uint32_t colour) {
    const Offset offset = OffsetAt(std::cos(angle), std::sin(angle), radii);
    DrawSegment(image, centre.x, centre.y, centre.x + offset.x, centre.y - offset.y, colour);
}

// The angles of the four mirrored points of one quadrant point, counted from the right axis.
struct QuadrantAngles {
    double upperRight = 0;
    double upperLeft = std::numbers::pi;
    double lowerLeft = std::numbers::pi;
    double lowerRight = FullTurn;
};

void PlotMirrored(ImageSurface& image, Centre centre, Offset offset, const Arc& arc,
                  const QuadrantAngles& angles, std::uint32_t colour) {
    if (arc.Contains(angles.upperRight)) {
        PlotPixelClipped(image, centre.x + offset.x, centre.y + offset.y, colour);
    }
    if (arc.Contains(angles.upperLeft)) {
        PlotPixelClipped(image, centre.x - offset.x, centre.y + offset.y, colour);
    }
    if (arc.Contains(angles.lowerLeft)) {
        PlotPixelClipped(image, centre.x - offset.x, centre.y - offset.y, colour);
    }
    if (arc.Contains(angles.lowerRight)) {
        PlotPixelClipped(image, centre.x + offset.x, centre.y - offset.y, colour);
    }
}

// Walks the angles 0 to pi/2 in `steps` steps by rotating a unit vector, plotting each point in
// the four quadrants. A point is held back until the next one shows whether it is needed: it is
// skipped when that next point still touches the last one plotted, so the curve stays thin.
// The arc test uses the angles of the step at which a point is plotted.
void WalkQuadrants(ImageSurface& image, Centre centre, const Radii& radii, std::int64_t steps,
                   const Arc& arc, std::uint32_t colour) {
    const double step = steps > 0 ? QuarterTurn / static_cast<double>(steps) : 0;
    const double stepSine = std::sin(step);
    const double stepCosine = std::cos(step);
    QuadrantAngles angles;
    double cosine = 1;
    double sine = 0;
    Offset pending;
    Offset plotted;
    for (std::int64_t k = 0;; ++k) {
        const Offset next = OffsetAt(cosine, sine, radii);
        if (k == 0) {
            pending = next;
        }
        if (k == 0 || std::abs(next.x - plotted.x) > 1 || std::abs(next.y - plotted.y) > 1) {
            PlotMirrored(image, centre, pending, arc, angles, colour);
            plotted = pending;
        }
        pending = next;
        if (k == steps) {
            PlotMirrored(image, centre, pending, arc, angles, colour);
            return;
        }
        const double rotatedCosine = cosine * stepCosine + sine * stepSine;
        sine = sine * stepCosine - cosine * stepSine;
        cosine = rotatedCosine;
        angles.upperRight += step;
        angles.upperLeft -= step;
        angles.lowerLeft += step;
        angles.lowerRight -= step;
    }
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
    const double pixelRadius = std::abs(MapPointExact(*image, x + radius, y).x - mapped.x);
    const Centre centre{RoundHalfAway(mapped.x), RoundHalfAway(mapped.y)};
    const Radii radii = SquashedRadii(
        pixelRadius, (passed & CircleAspectGiven) != 0 ? aspect : DefaultAspect(*image));
    if (mapped.x + radii.x + 0.5 < image->clipLeft || mapped.y + radii.y + 0.5 < image->clipTop ||
        mapped.x - radii.x - 0.5 > image->clipRight ||
        mapped.y - radii.y - 0.5 > image->clipBottom) {
        return;
    }
    if ((passed & CircleColourGiven) == 0) {
        colour = image->foreground;
    }
    image->drawColour = colour;

    // The quarter perimeter of the unsquashed circle, in pixels.
    const auto steps = static_cast<std::int64_t>(FullTurn * pixelRadius / 4 + 0.5);
    if (arc.start.radiusLine) {
        DrawRadiusLine(*image, centre, arc.start.angle, radii, colour);
    }
    WalkQuadrants(*image, centre, radii, steps, arc, colour);
    if (arc.end.radiusLine) {
        DrawRadiusLine(*image, centre, arc.end.angle, radii, colour);
    }
}

} // namespace runtime
