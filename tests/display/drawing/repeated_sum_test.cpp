/*
 * Compares RepeatedSum with a plain loop that adds the step and rounds after every addition, which
 * is not the same as value + count * step rounded once. EXPECT_EQ on doubles is exact, so one
 * differing bit fails. The last test uses a count no loop could finish and compares with a result
 * known beforehand.
 */
#include "runtime/display/drawing/detail/repeated_sum.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace runtime::detail {
namespace {

constexpr double Pi = std::numbers::pi;

double AddedOneByOne(double value, double step, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        value += step;
    }
    return value;
}

TEST(RepeatedSum, EqualsTheSumAddedOneByOneToTheLastBit) {
    // The gap between 1 and the next double. A step of 1.5 gaps from 1 lands halfway and rounds to
    // the even neighbour, 2 gaps on, so 100000 steps move the sum 200000 gaps, not 150000.
    const double unitInLastPlaceOfOne = std::ldexp(1.0, -52);
    struct Case {
        double value;
        double step;
        std::int64_t count;
    };
    const Case cases[] = {
        {0,      Pi / 2 / 79,                 79     }, // a small circle's quarter
        {0,      Pi / 2 / 1571,               1400   },
        {Pi,     -Pi / 2 / 1571,              1571   }, // falling across 2
        {2 * Pi, -Pi / 2 / 1571,              900    },
        {0,      Pi / 2 / 3e6,                2999999}, // many powers of two
        {Pi,     Pi / 2 / 3e6,                3000000},
        {1,      1.5 * unitInLastPlaceOfOne,  100000 }, // every sum a tie, settled to even
        {1,      2.5 * unitInLastPlaceOfOne,  100000 },
        {1.5,    -1.5 * unitInLastPlaceOfOne, 100000 },
        {1,      0.5 * unitInLastPlaceOfOne,  1000   }, // a tie that never moves the sum
        {1,      1e-17,                       1000   }, // steps too small to count
    };
    for (const Case& test : cases) {
        EXPECT_EQ(RepeatedSum(test.value, test.step, test.count),
                  AddedOneByOne(test.value, test.step, test.count))
            << test.value << " + " << test.count << " x " << test.step;
    }
}

TEST(RepeatedSum, StepsBelowHalfAUnitLeaveTheSumWhereItStandsHoweverMany) {
    // Doubles near Pi lie 2^-51 apart, so subtracting 1e-17 rounds back to Pi, though 2^60 such
    // steps multiplied out would be about -11.5.
    EXPECT_EQ(RepeatedSum(Pi, -1e-17, std::int64_t{1} << 60), Pi);
}

} // namespace
} // namespace runtime::detail
