/*
 * Turns numbers into string values and rounds floating-point values to integers. Integers are
 * written straight into a new string; floats are first printed in scientific form into WorkBuffer,
 * whose digits and exponent decide between fixed and exponent form. The result is then copied out,
 * since the next float overwrites that one shared buffer, so two float conversions must not
 * overlap. A number that is not negative gets a space where the minus sign would stand.
 */
#include "runtime/values/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

#include "runtime/core/errors.h"
#include "runtime/values/string_store.h"

namespace runtime {

namespace {

// Large enough for the widest fixed-point text: 16 integer digits and 16 decimals.
char WorkBuffer[64];

// MaxLength must hold the sign or space and every digit, as the result of to_chars is used without
// an error check.
template <typename Integer, std::uint32_t MaxLength> StringValue* WriteInteger(Integer value) {
    if (ErrorPending()) {
        return StringFromText(nullptr);
    }
    StringValue* text = NewString(MaxLength, true);
    if (text == nullptr) {
        return nullptr;
    }
    char* const first = reinterpret_cast<char*>(text->bytes);
    char* cursor = first;
    if constexpr (std::is_unsigned_v<Integer>) {
        *cursor++ = ' ';
    } else if (value >= 0) {
        *cursor++ = ' ';
    }
    cursor = std::to_chars(cursor, first + MaxLength, value).ptr;
    // The string is made at its longest and cut to what was written: 42 as a 16-bit value gets 6
    // bytes and keeps 3.
    text->length = static_cast<std::uint32_t>(cursor - first);
    return text;
}

// How a floating-point type is shown.
struct FloatStyle {
    int significantDigits;    // 7 single, 16 double
    int largestFixedExponent; // exponents above this need the exponent form
    int smallestFixedReach;   // e - significant digits below this need the exponent form
    char exponentLetter;
};

constexpr FloatStyle SingleStyle{7, 6, -8, 'E'};
constexpr FloatStyle DoubleStyle{16, 15, -17, 'D'};

// Writes "% .<decimals>E" into the work buffer with a three-digit exponent; returns its length.
std::size_t FormatScientific(double value, int decimals) {
    std::size_t length = static_cast<std::size_t>(
        std::snprintf(WorkBuffer, sizeof WorkBuffer, "% .*E", decimals, value));
    // Sign, first digit, point, decimals, E and exponent sign come before it: with 6 decimals it
    // is at index 11.
    const std::size_t firstExponentDigit = static_cast<std::size_t>(decimals) + 5;
    if (length - firstExponentDigit == 2) {
        // Three bytes move, the two exponent digits and the closing null, so E+07 becomes E+007
        // and later positions are the same for any exponent.
        std::memmove(WorkBuffer + firstExponentDigit + 1, WorkBuffer + firstExponentDigit, 3);
        WorkBuffer[firstExponentDigit] = '0';
        ++length;
    }
    return length;
}

StringValue* TemporaryCopy(const char* text, std::size_t length) {
    StringValue* copy = NewString(static_cast<std::uint32_t>(length), true);
    if (copy != nullptr) {
        std::memcpy(copy->bytes, text, length);
    }
    return copy;
}

StringValue* FloatText(double value, const FloatStyle& style) {
    if (ErrorPending()) {
        return StringFromText(nullptr);
    }
    // Infinities and NaN print as words, with no digits or exponent for the steps below to read.
    if (!std::isfinite(value)) {
        const int length = std::snprintf(WorkBuffer, sizeof WorkBuffer, "% G", value);
        return TemporaryCopy(WorkBuffer, static_cast<std::size_t>(length));
    }
    const int decimals = style.significantDigits - 1;
    const std::size_t lastDigit = static_cast<std::size_t>(decimals) + 2;
    FormatScientific(value, decimals);
    // A last digit of 9 is usually the binary fraction showing through: use one digit less.
    if (style.significantDigits == DoubleStyle.significantDigits && WorkBuffer[lastDigit] == '9') {
        const std::size_t length = FormatScientific(value, decimals - 1);
        // The shorter text has its E where the last digit was; moving the tail and filling in a 0
        // restores the layout. 0.7999999999999999 thus becomes 8.000000000000000E-001 and ends as
        // .8.
        std::memmove(WorkBuffer + lastDigit + 1, WorkBuffer + lastDigit, length - lastDigit + 1);
        WorkBuffer[lastDigit] = '0';
    }

    int count = style.significantDigits;
    // Counts the digits left once trailing zeros are dropped, stepping over the point:
    // 1.234500E+003 leaves 5.
    for (std::size_t i = lastDigit; i >= 1; --i) {
        if (WorkBuffer[i] == '.') {
            continue;
        }
        if (WorkBuffer[i] != '0') {
            break;
        }
        --count;
    }
    // Only zero has no digit left; negative zero loses its sign here too.
    if (count == 0) {
        return TemporaryCopy(" 0", 2);
    }

    const std::size_t exponentSign = lastDigit + 2;
    // Points into WorkBuffer, so the exponent must be read before the fixed form overwrites it.
    const char* const digits = WorkBuffer + exponentSign + 1;
    int exponent = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
    if (WorkBuffer[exponentSign] == '-') {
        exponent = -exponent;
    }

    // The second test limits the decimals, to 7 for a single: .0001234 has exponent -4 and 4
    // digits, giving -8, and stays fixed, while .00001234 gives -9 and becomes 1.234E-05.
    if (exponent <= style.largestFixedExponent && exponent - count >= style.smallestFixedReach) {
        // 1234.5 has 5 digits and exponent 3, so 1 decimal; 1200 would give -2, hence the floor of
        // 0.
        const int fixedDecimals = std::max(count - exponent - 1, 0);
        const int length =
            std::snprintf(WorkBuffer, sizeof WorkBuffer, "% .*f", fixedDecimals, value);
        // No zero before the decimal point: " 0.5" reads " .5".
        if (WorkBuffer[1] == '0') {
            // The count takes in the closing null.
            std::memmove(WorkBuffer + 1, WorkBuffer + 2, static_cast<std::size_t>(length) - 1);
            return TemporaryCopy(WorkBuffer, static_cast<std::size_t>(length) - 1);
        }
        return TemporaryCopy(WorkBuffer, static_cast<std::size_t>(length));
    }

    // Exponent form, assembled in place: the mantissa's digits, the letter, the sign and the
    // exponent's last two digits (all three from 100 up).
    std::size_t length = count == 1 ? 2 : static_cast<std::size_t>(count) + 2;
    // Building in place works because each write lands at or before the next byte still to be
    // read. A single digit drops its point, so 1E+07 has no "1." in front.
    WorkBuffer[length++] = style.exponentLetter;
    WorkBuffer[length++] = WorkBuffer[exponentSign];
    const bool threeDigits = exponent >= 100 || exponent <= -100;
    for (std::size_t i = threeDigits ? 0 : 1; i < 3; ++i) {
        WorkBuffer[length++] = digits[i];
    }
    return TemporaryCopy(WorkBuffer, length);
}

} // namespace

// The length given in these overloads is the longest text: "-128" takes 4, and an unsigned 64-bit
// value takes 21, a space and 20 digits.
StringValue* IntegerText(std::int8_t value) {
    return WriteInteger<std::int8_t, 4>(value);
}

StringValue* IntegerText(std::uint8_t value) {
    return WriteInteger<std::uint8_t, 4>(value);
}

StringValue* IntegerText(std::int16_t value) {
    return WriteInteger<std::int16_t, 6>(value);
}

StringValue* IntegerText(std::uint16_t value) {
    return WriteInteger<std::uint16_t, 6>(value);
}

StringValue* IntegerText(std::int32_t value) {
    return WriteInteger<std::int32_t, 11>(value);
}

StringValue* IntegerText(std::uint32_t value) {
    return WriteInteger<std::uint32_t, 11>(value);
}

StringValue* IntegerText(std::int64_t value) {
    return WriteInteger<std::int64_t, 20>(value);
}

StringValue* IntegerText(std::uint64_t value) {
    return WriteInteger<std::uint64_t, 21>(value);
}

// Widening to double is exact, and seven digits hide the tail it brings along: 0.1f shows as .1.
StringValue* SingleText(float value) {
    return FloatText(value, SingleStyle);
}

StringValue* DoubleText(double value) {
    return FloatText(value, DoubleStyle);
}

// Rounds in the current mode, by default with ties to even, so 2.5 gives 2 and 3.5 gives 4. The
// range test is negated so that NaN fails it and gives the minimum, as values out of range do.
std::int32_t RoundToInt32(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -2147483648.0 && rounded < 2147483648.0)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(rounded);
}

std::int64_t RoundToInt64(long double value) {
    const long double rounded = std::nearbyint(value);
    // The upper bound is excluded and is a power of two, so it is exact even where long double is
    // no wider than double.
    if (!(rounded >= -9223372036854775808.0L && rounded < 9223372036854775808.0L)) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(rounded);
}

} // namespace runtime
