/*
 * Checks the arithmetic that turns a sound's position and volume into the whole numbers a mixer
 * channel takes, and into the factor that fades the stream sound.
 */
#include "runtime/sound/files/sound_balance.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(SoundBalanceTest, PointsBecomeTheChannelsAngleAndDistance) {
    struct Case {
        double x, y, z;
        int angle;
        int distance;
    };
    // Angles run clockwise from +z, so +x is 90. The distances fit the length times 256/1000 with
    // the fraction cut: 10 gives 2.56 and so 2, 100 gives 25.6 and so 25.
    const Case
        cases[] =
            {
                {1,     0,   0,   90,  0  },
                {0,     0,   1,   0,   0  },
                {0,     0,   -10, 180, 2  },
                {-1,    0,   0,   270, 0  },
                {-1,    0,   1,   315, 0  },
                {1,     0,   -1,  135, 0  },
                {-0.01, 0,   100, 0,   25 }, // 359.994 degrees rounds to 360, which is 0
                {0,     500, 1,   0,   128},
                {3000,  0,   0,   90,  255}, // beyond 999.9 counts as 999.9
                {0.1,   0,   0.1, 45,  0  }, // nearer than 1 counts as 1
    };
    for (const Case& c : cases) {
        // The angle takes no y: the point 500 up stays at angle 0 and only its distance grows.
        EXPECT_EQ(BalanceAngle(c.x, c.z), c.angle) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(BalanceDistance(c.x, c.y, c.z), c.distance) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(SoundBalanceTest, VolumeLevelsAndTheStreamsDistanceFactor) {
    // Volume times 128, rounded and not cut: 0.999 gives 127.87 and so 128.
    const std::pair<double, int> levels[] = {
        {0.0,   0  },
        {0.5,   64 },
        {0.999, 128},
        {1.0,   128},
        {0.25,  32 },
    };
    for (const auto& [volume, level] : levels) {
        EXPECT_EQ(VolumeLevel(volume), level) << volume;
    }
    // One minus a thousandth of the distance, so 500 away gives 0.5. Nearer than 1 there is no
    // loss, and past 1000 the factor stays at 0.
    EXPECT_FLOAT_EQ(DistanceFactor(0, 0, 0.5), 1.0f);
    EXPECT_FLOAT_EQ(DistanceFactor(0, 0, 1), 0.999f);
    EXPECT_FLOAT_EQ(DistanceFactor(300, 0, 400), 0.5f);
    EXPECT_FLOAT_EQ(DistanceFactor(0, 2000, 0), 0.0f);
}

} // namespace
} // namespace runtime
