// A running sum in double precision reached without adding term by term: a walk that counts an
// angle up by a fixed step can be resumed at any step with the angle it would hold there,
// rounding for rounding.
#pragma once

#include <cstdint>

namespace runtime::detail {

// The value of `value` after `count` times `value += step`, each addition rounded to nearest
// (ties to even) as the processor does. The value and every sum must stay positive (or start
// at 0). The cost grows with the number of powers of two the sum passes, not with `count`.
double RepeatedSum(double value, double step, std::int64_t count);

} // namespace runtime::detail
