#include "runtime/display/drawing/circles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "runtime/display/drawing/detail/ellipse_walk.h"
#include "tests/display/drawing/drawing_fixture.h"

namespace runtime {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double FullTurn = 2 * Pi;

// A circle statement in pixel coordinates: centre, radius, aspect and the arc's angles.
struct Curve {
    std::int32_t centreX;
    std::int32_t centreY;
    double radius;
    double aspect;
    double start;
    double end;
};

// The circle's walk as specified, written plainly: a unit vector rotated step by step from
// angle 0 over the whole quarter; a point is plotted, in the quadrants whose angle counters lie
// on the arc, once the next point no longer touches the last one plotted.
void DrawAsSpecified(TestImage& image, const Curve& curve) {
    double radiusX = curve.radius;
    double radiusY = curve.radius;
    if (curve.aspect >= 0) {
        if (curve.aspect < 1) {
            radiusY = curve.aspect * curve.radius;
        } else if (curve.aspect > 1) {
            radiusX = curve.radius / curve.aspect;
        }
    } else if (curve.aspect > -1) {
        radiusY = (curve.aspect + 1) * curve.radius;
    }
    const bool inverted = curve.start > curve.end;
    const double start = std::min(curve.start, curve.end);
    const double end = std::max(curve.start, curve.end);
    const auto onArc = [&](double angle) {
        return inverted ? angle <= start || angle >= end : start <= angle && angle <= end;
    };
    const auto steps = static_cast<std::int64_t>(2 * Pi * curve.radius / 4 + 0.5);
    const double delta = Pi / 2 / static_cast<double>(steps);
    const double sinDelta = std::sin(delta);
    const double cosDelta = std::cos(delta);
    double a0 = 0;
    double a1 = Pi;
    double a2 = Pi;
    double a3 = 2 * Pi;
    double c = 1;
    double s = 0;
    Pixel pending;
    Pixel plotted;
    const auto plot = [&](Pixel offset) {
        const auto [ox, oy] = offset;
        const std::int32_t x = curve.centreX;
        const std::int32_t y = curve.centreY;
        if (onArc(a0)) {
            PlotPixelClipped(image.record, x + ox, y + oy, 1);
        }
        if (onArc(a1)) {
            PlotPixelClipped(image.record, x - ox, y + oy, 1);
        }
        if (onArc(a2)) {
            PlotPixelClipped(image.record, x - ox, y - oy, 1);
        }
        if (onArc(a3)) {
            PlotPixelClipped(image.record, x + ox, y - oy, 1);
        }
        plotted = offset;
    };
    for (std::int64_t k = 0;; ++k) {
        const Pixel next{static_cast<std::int32_t>(c * radiusX + 0.5),
                         static_cast<std::int32_t>(s * radiusY - 0.5)};
        if (k == 0) {
            pending = next;
        }
        if (k == 0 || std::abs(next.first - plotted.first) > 1 ||
            std::abs(next.second - plotted.second) > 1) {
            plot(pending);
        }
        pending = next;
        if (k == steps) {
            plot(pending);
            return;
        }
        const double rotatedC = c * cosDelta + s * sinDelta;
        s = s * cosDelta - c * sinDelta;
        c = rotatedC;
        a0 += delta;
        a1 -= delta;
        a2 += delta;
        a3 -= delta;
    }
}

// The first pixel, by rows, where two images of one size differ.
std::optional<Pixel> FirstDifference(const TestImage& drawn, const TestImage& expected) {
    for (std::int32_t y = 0; y < drawn.record.height; ++y) {
        for (std::int32_t x = 0; x < drawn.record.width; ++x) {
            if (drawn.At(x, y) != expected.At(x, y)) {
                return Pixel{x, y};
            }
        }
    }
    return std::nullopt;
}

// The arc from `start` to `end` as the circle statement reads it.
detail::Arc ArcOf(double start, double end) {
    const detail::ArcEnd first{std::min(start, end), false};
    const detail::ArcEnd last{std::max(start, end), false};
    return {first, last, start > end};
}

class Circles : public DrawingTest {
protected:
    struct Extent {
        std::int32_t left = 1 << 20;
        std::int32_t top = 1 << 20;
        std::int32_t right = -1;
        std::int32_t bottom = -1;
        bool operator==(const Extent&) const = default;
    };

    Extent Extremes() const {
        Extent extent;
        for (const auto& [x, y] : screen.Lit()) {
            extent.left = std::min(extent.left, x);
            extent.top = std::min(extent.top, y);
            extent.right = std::max(extent.right, x);
            extent.bottom = std::max(extent.bottom, y);
        }
        return extent;
    }
};

TEST_F(Circles, GameEllipsesReachTheirSquashedRadiiAndAreSymmetric) {
    struct Case {
        double aspect;
        std::uint32_t passed;
        Extent expected;
    };
    const Case cases[] = {
        {0.07, CircleAspectGiven, {110, 97, 210, 103}}, // rx 50, ry 3.5 (cut to 3 rows)
        {1.3,  CircleAspectGiven, {122, 50, 198, 150}}, // rx 38.46, ry 50
        {0,    0,                 {110, 58, 210, 142}}, // the mode's 0.8333: ry 41.67
    };
    for (const Case& test : cases) {
        std::fill(screen.storage.begin(), screen.storage.end(), 0);
        // When a circle of radius 50 is drawn around the middle of the screen
        DrawCircle(160, 100, 50, 2, 0, 0, test.aspect, test.passed | CircleColourGiven);
        // Then it spans its radii and is the same mirrored on both axes
        EXPECT_EQ(Extremes(), test.expected) << test.aspect;
        for (const auto& [x, y] : screen.Lit()) {
            ASSERT_EQ(screen.At(x, y), 2u);
            ASSERT_EQ(screen.At(320 - x, y), 2u) << x << "," << y << " aspect " << test.aspect;
            ASSERT_EQ(screen.At(x, 200 - y), 2u) << x << "," << y << " aspect " << test.aspect;
        }
        EXPECT_EQ(screen.At(160, 100), 0u);
        EXPECT_EQ(screen.record.lastX, 160);
        EXPECT_EQ(screen.record.lastY, 100);
    }
}

TEST_F(Circles, CurveIsThinAndConnected) {
    DrawCircle(160, 100, 50, 1, 0, 0, 0, CircleColourGiven);

    for (const auto& [x, y] : screen.Lit()) {
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                neighbours += (dx != 0 || dy != 0) && screen.At(x + dx, y + dy) != 0 ? 1 : 0;
            }
        }
        EXPECT_GE(neighbours, 2) << x << "," << y;
        EXPECT_LE(neighbours, 3) << x << "," << y;
    }
}

TEST_F(Circles, NegativeEndAngleAddsARadiusLineToThatEnd) {
    // When the arc from 0 to pi/2 is drawn with the end passed as negative
    DrawCircle(160, 100, 50, 1, 0, -Pi / 2, 1,
               CircleColourGiven | CircleStartGiven | CircleEndGiven | CircleAspectGiven);

    // Then only the upper right quarter is drawn, with a line from the centre straight up.
    // The point beside the top is tested with the angles of the step that plots it, which lie
    // on the axis: it is mirrored one pixel to the left as well.
    for (const auto& [x, y] : screen.Lit()) {
        EXPECT_TRUE(x >= 159 && y <= 100) << x << "," << y;
    }
    EXPECT_EQ(screen.At(159, 50), 1u);
    for (std::int32_t y = 51; y <= 100; ++y) {
        EXPECT_EQ(screen.At(160, y), 1u) << y;
    }
    EXPECT_EQ(screen.At(210, 100), 1u);
    EXPECT_EQ(screen.At(160, 50), 1u);
    EXPECT_EQ(screen.At(161, 100), 0u);
}

TEST_F(Circles, StartAfterEndDrawsTheArcThroughZero) {
    // When the arc runs from 3pi/2 to pi/2
    DrawCircle(160, 100, 50, 1, 3 * Pi / 2, Pi / 2, 1,
               CircleColourGiven | CircleStartGiven | CircleEndGiven | CircleAspectGiven);

    // Then the right half is drawn, top to bottom (with the points beside the axis mirrored)
    for (const auto& [x, y] : screen.Lit()) {
        EXPECT_TRUE(x >= 160 || (x == 159 && (y == 50 || y == 150))) << x << "," << y;
    }
    EXPECT_EQ(Extremes(), (Extent{159, 50, 210, 150}));
    EXPECT_EQ(screen.At(160, 100), 0u);
}

TEST_F(Circles, AngleBeyondTwoPiRaises5AndDrawsNothing) {
    for (const double angle : {7.0, -7.0}) {
        PendingError = 0;
        DrawCircle(160, 100, 50, 1, angle, 0, 0, CircleColourGiven | CircleStartGiven);
        EXPECT_EQ(PendingError, IllegalFunctionCall) << angle;
        EXPECT_TRUE(screen.Lit().empty()) << angle;
        EXPECT_EQ(screen.record.lastX, 0) << angle;
    }
}

TEST_F(Circles, CircleWhollyOutsideDrawsNothingButMovesTheLastPoint) {
    // Given a draw colour of 3 and a last point of (10, 10)
    screen.record.drawColour = 3;
    screen.record.lastX = 10;
    screen.record.lastY = 10;

    // When a circle is drawn around (last - (100, 100)) wholly above and left of the screen
    DrawCircle(-100, -100, 20, 1, 0, 0, 0, CircleColourGiven | CircleCentreRelative);

    // Then nothing is drawn, the draw colour stays, and the centre is the last point
    EXPECT_TRUE(screen.Lit().empty());
    EXPECT_EQ(screen.record.drawColour, 3u);
    EXPECT_EQ(screen.record.lastX, -90);
    EXPECT_EQ(screen.record.lastY, -90);
}

TEST_F(Circles, CircleAcrossTheViewEdgeIsClipped) {
    screen.record.clipLeft = 20;

    DrawCircle(20, 100, 30, 1, 0, 0, 1, CircleColourGiven | CircleAspectGiven);

    EXPECT_EQ(Extremes(), (Extent{20, 70, 50, 130}));
    EXPECT_EQ(screen.record.drawColour, 1u);
}

TEST_F(Circles, WindowCoordinatesScaleTheRadiusAcrossAndMoveTheCentre) {
    // Given coordinates where one unit is two pixels across, from the view origin (100, 50)
    screen.record.coordinateMode = 2;
    screen.record.scaleX = 2;
    screen.record.scaleY = 2;
    screen.record.viewOriginX = 100;
    screen.record.viewOriginY = 50;

    DrawCircle(10, 10, 10, 1, 0, 0, 1, CircleColourGiven | CircleAspectGiven);

    EXPECT_EQ(Extremes(), (Extent{100, 50, 140, 90}));
}

// Circles whose quarter walk is short enough to take in full get exactly the pixels of the
// running rotation. In each case a vector restarted from its exact angle every few hundred steps
// would put a pixel elsewhere, or plot a point at a step whose angle lies on the other side of
// an arc's end.
TEST_F(Circles, CurvesWithinTheBoundGetThePixelsOfTheRunningRotation) {
    const Curve cases[] = {
        {512,   512,  489,    1,    0,      FullTurn  },
        {512,   512,  346.5,  1,    0,      FullTurn  }, // the top, half a pixel from a row
        {-1500, 1500, 2521,   1,    0,      FullTurn  },
        {-700,  2500, 2613,   1,    0,      FullTurn  },
        {512,   2200, 2005.5, 1,    Pi / 4, 3 * Pi / 4}, // the arc over the top
        {512,   512,  332.5,  0.6,  0,      FullTurn  },
        {512,   512,  346.5,  1.7,  0,      FullTurn  },
        {512,   512,  311,    -0.4, 0,      FullTurn  },
        {512,   512,  311,    1,    0,      1.049     }, // ends between two steps
        {512,   512,  489,    1,    5.5,    1.0       }, // through 0
    };
    for (const Curve& curve : cases) {
        TestImage drawn(1024, 1024, 1, 12);
        TestImage expected(1024, 1024, 1, 12);
        DestinationImage.Set(1, &drawn.record);

        DrawCircle(curve.centreX, curve.centreY, curve.radius, 1, curve.start, curve.end,
                   curve.aspect,
                   CircleColourGiven | CircleStartGiven | CircleEndGiven | CircleAspectGiven);

        DrawAsSpecified(expected, curve);
        ASSERT_FALSE(expected.Lit().empty()) << "the curve must cross the image";
        EXPECT_EQ(FirstDifference(drawn, expected), std::nullopt)
            << "radius " << curve.radius << " aspect " << curve.aspect << " arc " << curve.start
            << " to " << curve.end;
    }
}

// A quarter walk of exactly the bound's steps still rotates all the way; with one step more
// (here, the bound one step lower) it restarts its vector, and one pixel moves.
TEST_F(Circles, TheBoundIsTheLongestWalkRotatedAllTheWay) {
    const Curve curve{512, 512, 489, 1, 0, FullTurn};
    TestImage expected(1024, 1024, 1, 12);
    DrawAsSpecified(expected, curve);
    const std::int64_t steps = detail::QuarterSteps(curve.radius);
    struct Case {
        std::int64_t bound;
        bool asSpecified;
    };
    const Case cases[] = {
        {steps,     true },
        {steps - 1, false},
    };
    for (const Case& test : cases) {
        TestImage drawn(1024, 1024, 1, 12);

        detail::WalkEllipse(drawn.record, {curve.centreX, curve.centreY},
                            {curve.radius, curve.radius}, steps, ArcOf(curve.start, curve.end), 1,
                            test.bound);

        EXPECT_EQ(FirstDifference(drawn, expected) == std::nullopt, test.asSpecified) << test.bound;
    }
}

// A view crossing a curve whose walk is beyond the bound (here made 0): the walk goes only
// where points can land in the view, and there the pixels must be exactly those of the whole
// walk. The whole walk is drawn on a canvas holding the whole ellipse, where nothing is left
// out, and compared inside the small view.
TEST_F(Circles, BeyondTheBoundAViewGetsExactlyThePixelsOfTheWholeWalk) {
    constexpr std::int64_t BoundBelowEveryWalk = 0;
    struct Case {
        double radius;
        double aspect;
        double start, end;
        double viewAngle;   // where on the ellipse the view lies
        std::int32_t reach; // half the view's side
    };
    const Case cases[] = {
        {700.3,  1,    0,          FullTurn, 0.7,        20},
        {700.3,  1,    0,          FullTurn, Pi / 2,     40}, // across the axis
        {700.3,  1,    0,          FullTurn, 2.9,        3 },
        {703.5,  0.3,  0,          FullTurn, 1.2,        25}, // half-pixel radii
        {698.75, 0.5,  0,          FullTurn, 4.2,        60},
        {700.3,  2.5,  0,          FullTurn, 5.1,        30},
        {700.3,  -0.4, 0,          FullTurn, 1.9,        15},
        {700.3,  1,    0,          Pi / 2,   Pi / 2,     8 }, // an arc ending on the axis
        {700.3,  0.7,  Pi / 2,     Pi,       Pi / 2,     8 },
        {700.3,  1,    3 * Pi / 2, FullTurn, 3 * Pi / 2, 8 },
        {700.3,  1,    5.5,        1.0,      0.9,        30}, // through 0
        {700.3,  1,    0.3,        2.0,      1.1,        50},
        {900.9,  0.1,  0,          FullTurn, 0.4,        10},
    };
    for (const Case& test : cases) {
        double radiusX = test.radius;
        double radiusY = test.radius;
        if (test.aspect < 1) {
            radiusY *= test.aspect < 0 ? test.aspect + 1 : test.aspect;
        } else {
            radiusX /= test.aspect;
        }
        const auto width = static_cast<std::uint16_t>(2 * radiusX + 8);
        const auto height = static_cast<std::uint16_t>(2 * radiusY + 8);
        const detail::Centre centre{width / 2, height / 2};
        TestImage whole(width, height, 1, 13);
        TestImage viewed(width, height, 1, 13);
        const auto onCurveX =
            static_cast<std::int32_t>(centre.x + std::cos(test.viewAngle) * radiusX);
        const auto onCurveY =
            static_cast<std::int32_t>(centre.y - std::sin(test.viewAngle) * radiusY);
        ImageSurface& view = viewed.record;
        view.clipLeft = std::max(onCurveX - test.reach, 0);
        view.clipTop = std::max(onCurveY - test.reach, 0);
        view.clipRight = std::min(onCurveX + test.reach, width - 1);
        view.clipBottom = std::min(onCurveY + test.reach, height - 1);

        for (TestImage* image : {&whole, &viewed}) {
            detail::WalkEllipse(image->record, centre, {radiusX, radiusY},
                                detail::QuarterSteps(test.radius), ArcOf(test.start, test.end), 1,
                                BoundBelowEveryWalk);
        }

        std::ptrdiff_t litInView = 0;
        for (std::int32_t y = view.clipTop; y <= view.clipBottom; ++y) {
            for (std::int32_t x = view.clipLeft; x <= view.clipRight; ++x) {
                ASSERT_EQ(viewed.At(x, y), whole.At(x, y))
                    << x << "," << y << " radius " << test.radius << " aspect " << test.aspect
                    << " view at " << test.viewAngle;
                litInView += whole.At(x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(litInView, 0) << "the view must cross the curve, at " << test.viewAngle;
        const std::uint8_t* pixels = view.pixels;
        EXPECT_EQ(std::count_if(pixels, pixels + std::size_t{width} * height,
                                [](std::uint8_t pixel) { return pixel != 0; }),
                  litInView)
            << "nothing outside the view";
    }
}

// However large the radius, the cost follows what lands in the view: these end at once.
TEST_F(Circles, RadiiWithNoPointInTheViewDrawNothing) {
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double radius;
        std::uint32_t passed; // a negative start given asks for a radius line too
    };
    const Case cases[] = {
        {1e9,          0               },
        {1e30,         0               },
        {Infinity,     CircleStartGiven},
        {-Infinity,    CircleStartGiven},
        {std::nan(""), CircleStartGiven},
    };
    for (const Case& test : cases) {
        screen.record.drawColour = 3;

        DrawCircle(160, 100, test.radius, 1, -1, 0, 1,
                   CircleColourGiven | CircleAspectGiven | test.passed);

        EXPECT_TRUE(screen.Lit().empty()) << test.radius;
        EXPECT_EQ(screen.record.lastX, 160) << test.radius;
        if (!std::isfinite(test.radius)) {
            EXPECT_EQ(screen.record.drawColour, 3u) << "nothing is drawn for " << test.radius;
        }
    }
}

TEST_F(Circles, HugeCurvesCrossingTheViewDrawTheRowsTheyCross) {
    struct Case {
        double centreY;
        double radius;
        double aspect;
        std::vector<std::int32_t> rows;
    };
    const Case cases[] = {
        {900000100, 9e8,  1,     {100}    }, // the top of a circle through the middle
        {100,       1e15, 4e-14, {60, 140}}, // an ellipse 40 pixels high, far wider than the view
    };
    for (const Case& test : cases) {
        std::fill(screen.storage.begin(), screen.storage.end(), 0);

        DrawCircle(160, test.centreY, test.radius, 1, 0, 0, test.aspect,
                   CircleColourGiven | CircleAspectGiven);

        std::vector<Pixel> expected;
        for (const std::int32_t y : test.rows) {
            for (std::int32_t x = 0; x < 320; ++x) {
                expected.emplace_back(x, y);
            }
        }
        EXPECT_EQ(screen.Lit(), expected) << test.radius;
    }
}

TEST_F(Circles, TextImageRaises5) {
    TestImage text(80, 25, 2, 0);
    text.record.isText = 1;
    DestinationImage.Set(2, &text.record);

    DrawCircle(10, 10, 5, 1, 0, 0, 0, CircleColourGiven);

    EXPECT_EQ(PendingError, IllegalFunctionCall);
}

} // namespace
} // namespace runtime
