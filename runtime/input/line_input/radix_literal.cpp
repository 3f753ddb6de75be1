/*
 * Turns text such as &HFF or &o17 into a 64-bit value and tells which radix it was written in.
 * ParseRadixLiteral checks the prefix and hands the rest to one of two digit parsers, which shift
 * each digit into the value and refuse a length that would push bits out of it.
 */
#include "runtime/input/line_input/radix_literal.h"

namespace runtime {

namespace {

constexpr std::size_t MostHexadecimalDigits = 16;
constexpr std::size_t MostOctalDigits = 22;

// An empty run of digits passes with the value untouched, so &H alone is a hexadecimal 0.
bool ParseHexadecimal(std::string_view digits, std::uint64_t& value) {
    if (digits.size() > MostHexadecimalDigits) {
        return false;
    }
    for (const char c : digits) {
        const int digit = HexadecimalDigit(c);
        if (digit < 0) {
            return false;
        }
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
}

bool ParseOctal(std::string_view digits, std::uint64_t& value) {
    // 22 octal digits hold 66 bits: only a first digit of 0 or 1 leaves the value in 64.
    if (digits.size() > MostOctalDigits ||
        (digits.size() == MostOctalDigits && digits[0] != '0' && digits[0] != '1')) {
        return false;
    }
    for (const char c : digits) {
        if (c < '0' || c > '7') {
            return false;
        }
        // For the digits 17 the value goes from 0 to 1, then to 1 * 8 + 7 = 15.
        value = value << 3 | static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

} // namespace

int HexadecimalDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

int ParseRadixLiteral(std::string_view text, std::uint64_t& value) {
    value = 0;
    // A lone & has to be caught before the size check below, which would reject it.
    if (text.empty() || text == "&") {
        return HexadecimalLiteral;
    }
    if (text.size() < 2 || text[0] != '&') {
        return NotRadixLiteral;
    }
    const std::string_view digits = text.substr(2);
    if (text[1] == 'H' || text[1] == 'h') {
        if (ParseHexadecimal(digits, value)) {
            return HexadecimalLiteral;
        }
    } else if (text[1] == 'O' || text[1] == 'o') {
        if (ParseOctal(digits, value)) {
            return OctalLiteral;
        }
    }
    // A parser that stops at a bad character leaves the digits before it in the value: &H1G gets
    // here with 1.
    value = 0;
    return NotRadixLiteral;
}

} // namespace runtime
