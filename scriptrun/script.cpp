/*
 * Turns script text into statements, and bytes back into quoted text for printing. ParseScript
 * cuts the text into lines for ParseLine, which splits each into words and sends quoted ones to
 * ParseQuoted and the other arguments to ParseNumber. The first failure ends the parse:
 * ParseQuoted or ParseLine words the error, and ParseScript puts the line number in front.
 * Statements parsed before the failure stay in the caller's vector.
 */
#include "scriptrun/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "runtime/input/line_input/radix_literal.h"

namespace scriptrun {

namespace {

// On entry `position` is at the opening quote; on success it is just past the closing one, where
// ParseLine goes on.
bool ParseQuoted(std::string_view text, std::size_t& position, std::string& bytes,
                 std::string& error) {
    ++position; // opening quote
    while (position < text.size()) {
        const char c = text[position++];
        if (c == '"') {
            return true;
        }
        if (c != '\\') {
            bytes += c;
            continue;
        }
        // A backslash that ends the line has nothing to escape and is reported as a missing
        // closing quote.
        if (position >= text.size()) {
            break;
        }
        const char escape = text[position++];
        // `position` is already past the escape letter, so \x needs two more characters, both
        // hexadecimal digits: \x41 gives 4 * 16 + 1 = 65. A shorter or wrong \x is an unknown
        // escape.
        if (escape == '"' || escape == '\\') {
            bytes += escape;
        } else if (escape == 'x' && position + 1 < text.size() &&
                   runtime::HexadecimalDigit(text[position]) >= 0 &&
                   runtime::HexadecimalDigit(text[position + 1]) >= 0) {
            bytes += static_cast<char>(runtime::HexadecimalDigit(text[position]) * 16 +
                                       runtime::HexadecimalDigit(text[position + 1]));
            position += 2;
        } else {
            error = "unknown escape \\" + std::string(1, escape);
            return false;
        }
    }
    error = "string without closing quote";
    return false;
}

// Truncated toward zero and held at the ends of the 64-bit range; 0 for not a number.
std::int64_t TruncatedToInteger(double value) {
    // 2 to the 63rd is exact as a double but one above the largest result, hence `>=` below. The
    // cast is undefined for values out of range and for not a number, so all of those are handled
    // before it.
    constexpr double Limit = 0x1p63;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= Limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return value <= -Limit ? std::numeric_limits<std::int64_t>::min()
                           : static_cast<std::int64_t>(value);
}

bool ParseNumber(std::string_view word, Argument& argument) {
    argument.kind = Argument::Kind::Number;
    const bool negative = !word.empty() && word.front() == '-';
    std::string_view digits = negative ? word.substr(1) : word;
    // A bare 0x is too short for this branch; strtod then stops at the x and the word is refused.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        // Read as unsigned so that all 64 bits can be written: 0xFFFFFFFFFFFFFFFF becomes -1, and
        // `real` follows as -1.0.
        std::uint64_t value = 0;
        const auto [end, status] =
            std::from_chars(digits.data() + 2, digits.data() + digits.size(), value, 16);
        if (status != std::errc() || end != digits.data() + digits.size()) {
            return false;
        }
        argument.isInteger = true;
        argument.integer =
            negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
        argument.real = static_cast<double>(argument.integer);
        return true;
    }
    // strtod needs a terminating null, which a view into the line does not have.
    const std::string copy(word);
    char* end = nullptr;
    argument.real = std::strtod(copy.c_str(), &end);
    // The whole word must be used up, so 12abc is refused.
    if (copy.empty() || end != copy.c_str() + copy.size()) {
        return false;
    }
    argument.isInteger =
        !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (argument.isInteger) {
        // Read from the digits, not from `real`, which is inexact past 2 to the 53rd:
        // 9007199254740993 would become 9007199254740992. Values out of range are held at the
        // nearest end.
        argument.integer = std::strtoll(copy.c_str(), nullptr, 10);
    } else {
        // 1e3 gives 1000 and -2.7 gives -2, both with isInteger false.
        argument.integer = TruncatedToInteger(argument.real);
    }
    return true;
}

} // namespace

bool ParseLine(std::string_view text, int line, Statement& statement, std::string& error) {
    statement = Statement{};
    statement.line = line;
    std::size_t position = 0;
    bool first = true;
    while (true) {
        while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) {
            ++position;
        }
        // A `#` starts a comment only where a word could begin; within a word or a string it is an
        // ordinary character.
        if (position >= text.size() || text[position] == '#') {
            return true;
        }
        if (text[position] == '"') {
            if (first) {
                error = "a statement starts with an operation name";
                return false;
            }
            Argument argument;
            argument.kind = Argument::Kind::Text;
            if (!ParseQuoted(text, position, argument.text, error)) {
                return false;
            }
            statement.arguments.push_back(std::move(argument));
            continue;
        }
        const std::size_t start = position;
        while (position < text.size() &&
               !std::isspace(static_cast<unsigned char>(text[position]))) {
            ++position;
        }
        const std::string_view word = text.substr(start, position - start);
        if (first) {
            statement.operation = word;
            first = false;
            continue;
        }
        Argument argument;
        // A lone `-` skips the parse and keeps the default kind, Absent, so later arguments keep
        // their positions.
        if (word != "-" && !ParseNumber(word, argument)) {
            error = "not a number: " + std::string(word);
            return false;
        }
        statement.arguments.push_back(std::move(argument));
    }
}

bool ParseScript(std::string_view text, std::vector<Statement>& statements, std::string& error) {
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        std::string_view lineText = text.substr(0, end);
        if (!lineText.empty() && lineText.back() == '\r') {
            lineText.remove_suffix(1);
        }
        // A line feed at the very end leaves nothing behind it, so it adds no further line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        Statement statement;
        if (!ParseLine(lineText, line, statement, error)) {
            error = "line " + std::to_string(line) + ": " + error;
            return false;
        }
        if (!statement.operation.empty()) {
            statements.push_back(std::move(statement));
        }
    }
    return true;
}

std::string QuoteText(std::string_view bytes) {
    std::string quoted = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126 || c == '"' || c == '\\') {
            char escape[8];
            // Two digits for every escaped byte, as ParseQuoted expects: a line feed prints as
            // \x0A and a quote as \x22, so the output can be pasted back into a script.
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

} // namespace scriptrun
