// The display's scale rounded to the whole factor the Windows window is sized by.
#include <gtest/gtest.h>

#include "platform/windows/display_scale.h"

namespace platform::windows {
namespace {

TEST(DisplayScaleTest, RoundsTheScaleToTheNearestWholeFactorWithHalvesUp) {
    struct Case {
        int dpi;
        int scale;
    };
    // The scales Windows offers, and the edges around each half.
    constexpr Case Cases[] = {
        {96,  1}, // 100 %
        {120, 1}, // 125 %
        {143, 1},
        {144, 2}, // 150 %
        {168, 2}, // 175 %
        {192, 2}, // 200 %
        {216, 2}, // 225 %
        {239, 2},
        {240, 3}, // 250 %
        {288, 3}, // 300 %
        {336, 4}, // 350 %
        {480, 5}, // 500 %
        {72,  1}, // below 100 %: never smaller than the frame
        {0,   1}, // no answer from the system
    };
    for (const Case& test : Cases) {
        EXPECT_EQ(WholeDisplayScale(test.dpi), test.scale) << test.dpi << " dpi";
    }
}

} // namespace
} // namespace platform::windows
