#include "runtime/display/drawing/detail/ellipse_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "runtime/display/drawing/detail/repeated_sum.h"
#include "runtime/display/drawing/pixels.h"

namespace runtime::detail {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double QuarterTurn = Pi / 2;

// With more steps the angle step would fall below the resolution of an angle near a right angle.
constexpr double MostQuarterSteps = 0x1p53;

// In a walk too long to take in full, every this many steps the rotating vector is set from its
// exact angle instead of being rotated: the walk can then start at such a step exactly as if it
// had walked there, and the rounding of the rotation does not pile up over the long walk.
constexpr std::int64_t RotationRestartSteps = 256;

// Fewer steps before the visible ones are walked through: a restart would cost about as much.
constexpr std::int64_t ShortestSkip = 2 * RotationRestartSteps;

// How far ahead of a stretch the walk restarts, doubled until the point it holds back has
// settled (see QuadrantWalk::Settled), but never further.
constexpr std::int64_t ShortestLead = RotationRestartSteps;
constexpr std::int64_t LongestLead = std::int64_t{1} << 20;

// Offsets are held at this distance: far outside every view, and small enough to add safely.
constexpr double FarOffset = 0x1p40;

// Margins that make the visible stretches cover every step whose point can land in the view:
// pixels for the rounding of offsets, pixels per pixel of radius for the rounding the rotation
// gathers between two restarts, and steps for the rounding of angles.
constexpr double OffsetMargin = 2;
constexpr double RotationDrift = 0x1p-40;
constexpr std::int64_t StepMargin = 16;

struct Offset {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

std::int64_t HeldNear(double offset) {
    return static_cast<std::int64_t>(std::clamp(offset, -FarOffset, FarOffset));
}

// The angles of the four mirrored points of one quadrant point, counted from the right axis.
struct QuadrantAngles {
    double upperRight = 0;
    double upperLeft = Pi;
    double lowerLeft = Pi;
    double lowerRight = 2 * Pi;
};

// How the walk's unit vector moves from one step to the next: rotated by the step every time,
// or restarted from its exact angle every RotationRestartSteps steps.
enum class Rotation { Running, Restarted };

// The walk over the angles 0 to pi/2, plotting each point in the four quadrants. A point is
// held back until the next one shows whether it is needed: it is skipped when that next point
// still touches the last one plotted, so the curve stays thin. The arc test uses the angles of
// the step at which a point is plotted.
class QuadrantWalk {
public:
    QuadrantWalk(ImageSurface& image, Centre centre, const Radii& radii, std::int64_t steps,
                 const Arc& arc, std::uint32_t colour, Rotation rotation)
        : image_(&image), centre_(centre), radii_(radii), steps_(steps), arc_(arc), colour_(colour),
          rotation_(rotation), angleStep_(steps > 0 ? QuarterTurn / static_cast<double>(steps) : 0),
          stepSine_(std::sin(angleStep_)), stepCosine_(std::cos(angleStep_)) {
        StartAt(0);
    }

    std::int64_t NextStep() const {
        return step_;
    }
    bool Done() const {
        return done_;
    }

    // Whether the held-back point and the last plotted one are surely those of a walk from
    // step 0. A walk started later does not know which point was plotted last before it; any
    // of them is forgotten as soon as both axes move in one step, or one axis moves twice
    // without the other moving in between: the walk then plots the point before that move
    // whatever it plotted last.
    bool Settled() const {
        return settled_;
    }

    // Goes on from `step` (0, or a multiple of RotationRestartSteps in a restarted walk) with no
    // point held back, with the vector and the angle counters a walk from step 0 has there.
    void StartAt(std::int64_t step) {
        step_ = step;
        firstStep_ = step;
        done_ = false;
        settled_ = step == 0;
        lastMove_ = Axis::None;
        SetVector(step);
        angles_ = {RepeatedSum(0, angleStep_, step), RepeatedSum(Pi, -angleStep_, step),
                   RepeatedSum(Pi, angleStep_, step), RepeatedSum(2 * Pi, -angleStep_, step)};
    }

    // Takes the next step; after the last one the walk is done.
    void Advance() {
        const Offset next = OffsetNow();
        if (step_ == firstStep_) {
            pending_ = next;
            plotted_ = next;
            if (step_ == 0) {
                PlotMirrored(pending_);
            }
        } else {
            NoteMove(next);
            if (std::abs(next.x - plotted_.x) > 1 || std::abs(next.y - plotted_.y) > 1) {
                PlotMirrored(pending_);
                plotted_ = pending_;
            }
        }
        pending_ = next;
        if (step_ == steps_) {
            PlotMirrored(pending_);
            done_ = true;
            return;
        }
        ++step_;
        if (rotation_ == Rotation::Restarted && step_ % RotationRestartSteps == 0) {
            SetVector(step_);
        } else {
            const double rotatedCosine = cosine_ * stepCosine_ + sine_ * stepSine_;
            sine_ = sine_ * stepCosine_ - cosine_ * stepSine_;
            cosine_ = rotatedCosine;
        }
        angles_.upperRight += angleStep_;
        angles_.upperLeft -= angleStep_;
        angles_.lowerLeft += angleStep_;
        angles_.lowerRight -= angleStep_;
    }

private:
    enum class Axis { None, X, Y };

    // The unit vector at the step's exact angle, taken from the steps still to go past the
    // middle, where that is the more precise.
    void SetVector(std::int64_t step) {
        const std::int64_t stepsToGo = steps_ - step;
        if (step <= stepsToGo) {
            const double angle = static_cast<double>(step) * angleStep_;
            cosine_ = std::cos(angle);
            sine_ = -std::sin(angle);
        } else {
            const double angleToGo = static_cast<double>(stepsToGo) * angleStep_;
            cosine_ = std::sin(angleToGo);
            sine_ = -std::cos(angleToGo);
        }
    }

    Offset OffsetNow() const {
        const PointOffset offset = OffsetAt(cosine_, sine_, radii_);
        return {HeldNear(offset.x), HeldNear(offset.y)};
    }

    void NoteMove(const Offset& next) {
        const std::int64_t movedX = std::abs(next.x - pending_.x);
        const std::int64_t movedY = std::abs(next.y - pending_.y);
        if (movedX > 1 || movedY > 1 || (movedX == 1 && movedY == 1)) {
            settled_ = true;
        } else if (movedX == 1 || movedY == 1) {
            const Axis axis = movedX == 1 ? Axis::X : Axis::Y;
            settled_ = settled_ || lastMove_ == axis;
            lastMove_ = axis;
        }
    }

    void PlotMirrored(const Offset& offset) const {
        const std::int64_t left = centre_.x - offset.x;
        const std::int64_t right = centre_.x + offset.x;
        const std::int64_t upper = centre_.y + offset.y;
        const std::int64_t lower = centre_.y - offset.y;
        if (arc_.Contains(angles_.upperRight)) {
            PlotPixelClipped(*image_, right, upper, colour_);
        }
        if (arc_.Contains(angles_.upperLeft)) {
            PlotPixelClipped(*image_, left, upper, colour_);
        }
        if (arc_.Contains(angles_.lowerLeft)) {
            PlotPixelClipped(*image_, left, lower, colour_);
        }
        if (arc_.Contains(angles_.lowerRight)) {
            PlotPixelClipped(*image_, right, lower, colour_);
        }
    }

    ImageSurface* image_;
    Centre centre_;
    Radii radii_;
    std::int64_t steps_;
    Arc arc_;
    std::uint32_t colour_;
    Rotation rotation_;
    double angleStep_;
    double stepSine_;
    double stepCosine_;

    std::int64_t step_ = 0;
    std::int64_t firstStep_ = 0;
    bool done_ = false;
    bool settled_ = true;
    Axis lastMove_ = Axis::None;
    double cosine_ = 1;
    double sine_ = 0;
    QuadrantAngles angles_;
    Offset pending_;
    Offset plotted_;
};

struct StepRange {
    std::int64_t first = 0;
    std::int64_t last = -1;

    bool Empty() const {
        return last < first;
    }
};

// The angle in 0 to pi/2 at which radius x cos(angle) is `value` (0 beyond the radius, pi/2
// below 0). The half-angle form keeps it precise near both ends.
double AngleOfCosine(double value, double radius) {
    if (value <= 0) {
        return QuarterTurn;
    }
    if (value >= radius) {
        return 0;
    }
    return 2 * std::asin(std::sqrt((radius - value) / (2 * radius)));
}

// How far from the centre, along one axis, a mirrored point can lie and land in the view
// between `low` and `high` on that axis: from the nearest to the farthest of the view's lines.
struct DistanceBand {
    double nearest = 0;
    double farthest = 0;
};

DistanceBand BandOfView(std::int32_t centre, std::int32_t low, std::int32_t high) {
    const double below = static_cast<double>(low) - centre;
    const double above = static_cast<double>(high) - centre;
    return {std::max({0.0, below, -above}), std::max(above, -below)};
}

// The steps of a quarter walk whose points can land in the graphics view. The point of step k
// lies at the angle k x pi / 2n: its x offset falls from rx to 0 while its y offset grows from
// 0 to ry, so the steps whose offsets both lie in the view's bands form one range. The range
// covers those steps generously; walking a few points outside the view costs little.
StepRange VisibleSteps(const ImageSurface& image, Centre centre, const Radii& radii,
                       std::int64_t steps) {
    const DistanceBand across = BandOfView(centre.x, image.clipLeft, image.clipRight);
    const DistanceBand down = BandOfView(centre.y, image.clipTop, image.clipBottom);
    const double marginX = OffsetMargin + radii.x * RotationDrift;
    const double marginY = OffsetMargin + radii.y * RotationDrift;
    if (across.nearest - marginX > radii.x || down.nearest - marginY > radii.y) {
        return {};
    }
    // The x offset falls as the angle grows, the y offset grows with it.
    const double from = std::max(AngleOfCosine(across.farthest + marginX, radii.x),
                                 QuarterTurn - AngleOfCosine(down.nearest - marginY, radii.y));
    const double to = std::min(AngleOfCosine(across.nearest - marginX, radii.x),
                               QuarterTurn - AngleOfCosine(down.farthest + marginY, radii.y));
    const double stepsPerRadian = static_cast<double>(steps) / QuarterTurn;
    const double first = std::floor(from * stepsPerRadian) - StepMargin;
    const double last = std::ceil(to * stepsPerRadian) + StepMargin;
    return {static_cast<std::int64_t>(std::max(first, 0.0)),
            static_cast<std::int64_t>(std::min(last, static_cast<double>(steps)))};
}

// Restarts the walk ahead of `target`, far enough back that it has settled when it gets there;
// leaves it where it stood when walking on from there is no dearer.
void RestartAhead(QuadrantWalk& walk, std::int64_t target) {
    const QuadrantWalk standing = walk;
    for (std::int64_t lead = ShortestLead; lead <= LongestLead; lead *= 2) {
        const std::int64_t restart = (target - lead) / RotationRestartSteps * RotationRestartSteps;
        if (restart <= standing.NextStep()) {
            walk = standing;
            return;
        }
        walk.StartAt(restart);
        while (walk.NextStep() < target) {
            walk.Advance();
        }
        if (walk.Settled()) {
            return;
        }
    }
}

} // namespace

PointOffset OffsetAt(double cosine, double sine, const Radii& radii) {
    return {std::trunc(cosine * radii.x + 0.5), std::trunc(sine * radii.y - 0.5)};
}

std::int64_t QuarterSteps(double pixelRadius) {
    return static_cast<std::int64_t>(
        std::min(std::trunc(2 * Pi * pixelRadius / 4 + 0.5), MostQuarterSteps));
}

void WalkEllipse(ImageSurface& image, Centre centre, const Radii& radii, std::int64_t steps,
                 const Arc& arc, std::uint32_t colour, std::int64_t longestRunningWalk) {
    if (steps <= longestRunningWalk) {
        QuadrantWalk walk(image, centre, radii, steps, arc, colour, Rotation::Running);
        while (!walk.Done()) {
            walk.Advance();
        }
        return;
    }
    const StepRange visible = VisibleSteps(image, centre, radii, steps);
    if (visible.Empty()) {
        return;
    }
    QuadrantWalk walk(image, centre, radii, steps, arc, colour, Rotation::Restarted);
    if (visible.first >= ShortestSkip) {
        RestartAhead(walk, visible.first);
    }
    // The last visible point is plotted, if at all, at the step after it.
    while (!walk.Done() && walk.NextStep() <= visible.last + 1) {
        walk.Advance();
    }
}

} // namespace runtime::detail
