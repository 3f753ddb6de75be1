/*
 * Checks how a point becomes a pixel position: the mapping takes its mode, origin, scale and
 * offset from the image record, and the rounding helpers bound the result.
 */
#include "runtime/display/drawing/coordinates.h"

#include <limits>

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(Coordinates, ThreeModesRoundTiesToEvenAndAddTheOrigin) {
    ImageSurface image;
    image.viewOriginX = 10;
    image.viewOriginY = 20;
    image.scaleX = 2;
    image.scaleY = -0.5f;
    image.offsetX = 1;
    image.offsetY = 100;
    struct Case {
        std::uint8_t mode;
        float x, y;
        std::int32_t expectedX, expectedY;
    };
    // Mode 0 only rounds, so the origin, scale and offset set above must not show in its results.
    // Mode 1 rounds and then adds the origin: 2.5 gives 2 + 10 = 12.
    const Case cases[] = {
        {0, 2.5f,  3.5f,  2,  4  },
        {0, -2.5f, -0.6f, -2, -1 },
        {1, 2.5f,  3.5f,  12, 24 },
        {1, -3,    -4,    7,  16 },
        {2, 0.75f, 5,     12, 118}, // 2 x 0.75 + 1 = 2.5 -> 2; -2.5 + 100
  // = 97.5 -> 98
        {2, 1.25f, 3,     14, 118}, // 3.5 -> 4 and 98.5 -> 98, plus the origin
    };
    for (const Case& test : cases) {
        image.coordinateMode = test.mode;
        const PixelPoint pixel = MapPoint(image, test.x, test.y);
        EXPECT_EQ(pixel.x, test.expectedX) << int{test.mode} << ": " << test.x;
        EXPECT_EQ(pixel.y, test.expectedY) << int{test.mode} << ": " << test.y;
    }
    image.coordinateMode = 2;
    // The exact form leaves out the rounding, so x stays 2 x 0.75 + 1 + 10 = 12.5.
    const ExactPoint exact = MapPointExact(image, 0.75, 5);
    EXPECT_DOUBLE_EQ(exact.x, 12.5);
    EXPECT_DOUBLE_EQ(exact.y, 117.5);
}

TEST(Coordinates, PositionsFarOutsideAnyImageStayWithinThirtyTwoBits) {
    EXPECT_EQ(RoundToPixel(1e20f), 1000000000);
    EXPECT_EQ(RoundToPixel(-1e20f), -1000000000);
    // NaN is neither above nor below a bound, yet it must still give a definite value, the lower
    // one.
    EXPECT_EQ(RoundToPixel(std::numeric_limits<float>::quiet_NaN()), -1000000000);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-1e300), -1000000000);
}

} // namespace
} // namespace runtime
