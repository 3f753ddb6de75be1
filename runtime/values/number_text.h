// Numbers as the program sees them printed: a leading space for a value that is not negative,
// the fewest digits that show the value at its type's precision, no zero before the decimal
// point, and an exponent only for very large or very small values. Every text is a new
// temporary. Also the rounding of floating-point values to integers, ties to even.
#pragma once

#include <cstdint>

#include "runtime/values/string_value.h"

namespace runtime {

// Decimal text with a space before a value that is not negative (the unsigned forms always
// start with a space).
StringValue* IntegerText(std::int8_t value);
StringValue* IntegerText(std::uint8_t value);
StringValue* IntegerText(std::int16_t value);
StringValue* IntegerText(std::uint16_t value);
StringValue* IntegerText(std::int32_t value);
StringValue* IntegerText(std::uint32_t value);
StringValue* IntegerText(std::int64_t value);
StringValue* IntegerText(std::uint64_t value);

// Up to 7 significant digits, exponent letter 'E'.
StringValue* SingleText(float value);
// Up to 16 significant digits, exponent letter 'D'.
StringValue* DoubleText(double value);

// Nearest integer, ties to even; out of range (or not a number) gives the smallest integer.
std::int32_t RoundToInt32(double value);
std::int64_t RoundToInt64(long double value);

} // namespace runtime
