// Integer fields: a radix literal, or decimal digits with a sign for signed types, accepted
// while the value fits the variable.
#include <cstring>

#include "runtime/input/line_input/detail/numeric_fields.h"
#include "runtime/input/line_input/radix_literal.h"

namespace runtime::detail {

namespace {

constexpr int BitsPerHexadecimalDigit = 4;
constexpr int BitsPerOctalDigit = 3;

std::uint64_t LargestUnsigned(std::uint32_t bits) {
    return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

// Digits of the largest unsigned value in the radix: a literal may not be longer, so leading
// zeros cannot pad it.
std::size_t DigitsOfLargest(std::uint32_t bits, int bitsPerDigit) {
    return (bits + static_cast<std::uint32_t>(bitsPerDigit) - 1) / bitsPerDigit;
}

void Store(void* address, std::uint64_t value, std::uint32_t bits, bool write) {
    // The low bytes of the value: on this little-endian machine, the first bytes.
    if (write) {
        std::memcpy(address, &value, bits / 8);
    }
}

bool AcceptRadix(std::string_view field, int kind, std::uint64_t value, std::uint32_t bits,
                 void* address, bool write) {
    const int bitsPerDigit = kind == OctalLiteral ? BitsPerOctalDigit : BitsPerHexadecimalDigit;
    if (value > LargestUnsigned(bits) || field.size() > 2 + DigitsOfLargest(bits, bitsPerDigit)) {
        return false;
    }
    Store(address, value, bits, write);
    return true;
}

bool AcceptDecimal(std::string_view field, std::uint32_t bits, bool isUnsigned, void* address,
                   bool write) {
    const bool negative = field.front() == '-';
    if (negative && isUnsigned) {
        return false;
    }
    const std::string_view digits = field.substr(negative ? 1 : 0);
    if (digits.size() > 1 && digits.front() == '0') {
        return false;
    }
    const std::uint64_t signedLimit = std::uint64_t{1} << (bits - 1);
    const std::uint64_t limit =
        isUnsigned ? LargestUnsigned(bits) : (negative ? signedLimit : signedLimit - 1);
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (limit - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    Store(address, negative ? ~value + 1 : value, bits, write);
    return true;
}

} // namespace

bool AcceptIntegerField(std::string_view field, std::uint32_t bits, bool isUnsigned, void* address,
                        bool write) {
    std::uint64_t value = 0;
    const int kind = ParseRadixLiteral(field, value);
    if (kind != NotRadixLiteral) {
        return AcceptRadix(field, kind, value, bits, address, write);
    }
    return AcceptDecimal(field, bits, isUnsigned, address, write);
}

} // namespace runtime::detail
