// Floating-point fields: a radix literal, or a decimal number with an optional fraction and
// exponent whose magnitude and precision stay within the type's range. The checks run on the
// text as it is typed, so every prefix of a valid number is accepted too.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/input/line_input/detail/numeric_fields.h"
#include "runtime/input/line_input/radix_literal.h"

namespace runtime::detail {

namespace {

// The range of a type, as decimal positions (the value is 0.ddd times ten to the position) and
// the leading significant digits at the largest and smallest position.
struct FloatingLimits {
    bool checked;
    bool exponentD; // 'D' and 'd' are exponent letters too
    std::size_t leadingFractionZeros;
    int highestPosition;
    std::string_view highestDigits;
    int lowestPosition;
    std::string_view lowestDigits;
    std::size_t significantDigits; // with a fraction
};

constexpr FloatingLimits SingleLimits = {true, false, 44, 39, "3402823", -44, "1401298", 8};
constexpr FloatingLimits DoubleLimits = {true, true, 323, 309, "17976931", -323, "4940656", 16};
constexpr FloatingLimits ExtendedLimits = {false, true, 0, 0, "", 0, "", 0};

// Exponents beyond this are out of every range; capping keeps the arithmetic small.
constexpr int ExponentCap = 100000;

const FloatingLimits& LimitsOf(std::uint32_t bits) {
    if (bits == 32) {
        return SingleLimits;
    }
    return bits == 64 ? DoubleLimits : ExtendedLimits;
}

struct DecimalNumber {
    std::string_view integerDigits; // without a lone leading 0
    std::string_view fractionDigits;
    bool hasPoint = false;
    std::size_t leadingFractionZeros = 0;
    int exponent = 0;
    std::size_t exponentLetter = std::string_view::npos;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TakeDigits(std::string_view field, std::size_t& at) {
    const std::size_t start = at;
    while (at < field.size() && IsDigit(field[at])) {
        ++at;
    }
    return field.substr(start, at - start);
}

bool IsExponentLetter(char c, bool exponentD) {
    return c == 'E' || c == 'e' || (exponentD && (c == 'D' || c == 'd'));
}

// The form: [-] digits [. digits] [E [-|+] digits], read into `number`.
bool ReadForm(std::string_view field, bool exponentD, DecimalNumber& number) {
    std::size_t at = field.front() == '-' ? 1 : 0;
    std::string_view integer = TakeDigits(field, at);
    if (!integer.empty() && integer.front() == '0') {
        // A leading 0 is the whole integer part and ends the number or comes before the point.
        if (integer.size() > 1 || (at < field.size() && field[at] != '.')) {
            return false;
        }
        integer = {};
    }
    number.integerDigits = integer;
    if (at < field.size() && field[at] == '.') {
        number.hasPoint = true;
        ++at;
        number.fractionDigits = TakeDigits(field, at);
        const std::size_t firstSignificant = number.fractionDigits.find_first_not_of('0');
        number.leadingFractionZeros = firstSignificant == std::string_view::npos
                                          ? number.fractionDigits.size()
                                          : firstSignificant;
    }
    if (at < field.size() && IsExponentLetter(field[at], exponentD)) {
        const bool fractionSignificant = number.leadingFractionZeros < number.fractionDigits.size();
        if (at == 0 || (number.hasPoint && !fractionSignificant)) {
            return false;
        }
        number.exponentLetter = at++;
        const bool negative = at < field.size() && field[at] == '-';
        if (at < field.size() && (field[at] == '-' || field[at] == '+')) {
            ++at;
        }
        const std::string_view digits = TakeDigits(field, at);
        if (digits.size() > 1 && digits.front() == '0') {
            return false;
        }
        for (const char c : digits) {
            number.exponent = std::min(number.exponent * 10 + (c - '0'), ExponentCap);
        }
        if (negative) {
            number.exponent = -number.exponent;
        }
    }
    return at == field.size();
}

// The first digits of `digits` against as many of `limit`: negative, zero or positive.
int CompareLeading(std::string_view digits, std::string_view limit) {
    const std::size_t length = std::min(digits.size(), limit.size());
    return digits.substr(0, length).compare(limit.substr(0, length));
}

bool WithinLimits(const DecimalNumber& number, const FloatingLimits& limits) {
    if (number.leadingFractionZeros >= limits.leadingFractionZeros) {
        return false;
    }
    // A fraction of a single 0 is no fraction.
    const bool hasFraction = number.hasPoint && number.fractionDigits != "0";
    const std::string significant =
        std::string(number.integerDigits) +
        std::string(number.fractionDigits.substr(number.leadingFractionZeros));
    if (significant.empty()) {
        return true; // the number is 0
    }
    const int position =
        (number.integerDigits.empty() ? -static_cast<int>(number.leadingFractionZeros)
                                      : static_cast<int>(number.integerDigits.size())) +
        number.exponent;
    if (position > limits.highestPosition || position < limits.lowestPosition) {
        return false;
    }
    if (position == limits.highestPosition &&
        CompareLeading(significant, limits.highestDigits) > 0) {
        return false;
    }
    if (position == limits.lowestPosition && CompareLeading(significant, limits.lowestDigits) < 0) {
        return false;
    }
    const std::size_t digitCount = number.integerDigits.empty()
                                       ? number.fractionDigits.size() - number.leadingFractionZeros
                                       : number.integerDigits.size() + number.fractionDigits.size();
    return !hasFraction || digitCount <= limits.significantDigits;
}

template <typename Floating> void StoreValue(void* address, Floating value) {
    std::memcpy(address, &value, sizeof value);
}

// The value reaches the variable in steps that each fit a signed 64-bit integer.
template <typename Floating> Floating RadixValue(std::uint64_t value) {
    constexpr std::uint64_t LargestStep = 0x7FFFFFFFFFFFFFFF;
    Floating sum = 0;
    while (value > LargestStep) {
        sum += static_cast<Floating>(static_cast<std::int64_t>(LargestStep));
        value -= LargestStep;
    }
    return sum + static_cast<Floating>(static_cast<std::int64_t>(value));
}

void StoreRadix(void* address, std::uint32_t bits, std::uint64_t value) {
    if (bits == 32) {
        StoreValue(address, RadixValue<float>(value));
    } else if (bits == 64) {
        StoreValue(address, RadixValue<double>(value));
    } else {
        StoreValue(address, RadixValue<long double>(value));
    }
}

void StoreDecimal(void* address, std::uint32_t bits, std::string text) {
    // The conversions read a prefix: "1E" and "-" convert as 1 and 0.
    if (bits == 32) {
        StoreValue(address, std::strtof(text.c_str(), nullptr));
    } else if (bits == 64) {
        StoreValue(address, std::strtod(text.c_str(), nullptr));
    } else {
        StoreValue(address, static_cast<long double>(std::strtod(text.c_str(), nullptr)));
    }
}

} // namespace

std::size_t FloatingBytes(std::uint32_t bits) {
    if (bits == 32) {
        return sizeof(float);
    }
    return bits == 64 ? sizeof(double) : sizeof(long double);
}

bool AcceptFloatingField(std::string_view field, std::uint32_t bits, void* address) {
    std::uint64_t radixValue = 0;
    if (ParseRadixLiteral(field, radixValue) != NotRadixLiteral) {
        StoreRadix(address, bits, radixValue);
        return true;
    }
    const FloatingLimits& limits = LimitsOf(bits);
    DecimalNumber number;
    if (!ReadForm(field, limits.exponentD, number) ||
        (limits.checked && !WithinLimits(number, limits))) {
        return false;
    }
    std::string text(field);
    if (number.exponentLetter != std::string_view::npos) {
        text[number.exponentLetter] = 'E';
    }
    StoreDecimal(address, bits, std::move(text));
    return true;
}

} // namespace runtime::detail
