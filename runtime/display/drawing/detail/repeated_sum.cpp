#include "runtime/display/drawing/detail/repeated_sum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace runtime::detail {

namespace {

// How many more additions of `increment` keep `value` between its power of two and the next.
std::int64_t AdditionsLeftInBinade(double value, double increment) {
    const int exponent = std::ilogb(value);
    const double edge = std::ldexp(1.0, increment > 0 ? exponent + 1 : exponent);
    return static_cast<std::int64_t>(std::abs(edge - value) / std::abs(increment));
}

} // namespace

double RepeatedSum(double value, double step, std::int64_t count) {
    // Between two powers of two every sum lies on the same grid, so once two additions in a row
    // have added the same amount (a tie has then been settled toward the even neighbour), every
    // further addition adds that amount too until the sum nears the next power of two.
    double lastIncrement = std::numeric_limits<double>::quiet_NaN();
    int lastExponent = std::numeric_limits<int>::min();
    while (count > 0) {
        const double next = value + step;
        --count;
        const double increment = next - value;
        if (increment == 0) {
            return value;
        }
        const int exponent = std::ilogb(value);
        const bool steady =
            increment == lastIncrement && exponent == lastExponent && std::ilogb(next) == exponent;
        value = next;
        lastIncrement = increment;
        lastExponent = exponent;
        if (steady) {
            // Two additions short of the edge, so that the sum never rounds across it here.
            const std::int64_t leap = std::min(count, AdditionsLeftInBinade(value, increment) - 2);
            if (leap > 0) {
                value += static_cast<double>(leap) * increment;
                count -= leap;
            }
        }
    }
    return value;
}

} // namespace runtime::detail
