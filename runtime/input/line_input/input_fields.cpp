/*
 * Cuts typed text into fields and routes each field to the rule for its target's type word.
 * Splitting touches no variable; AcceptField tests one field and may store it, and
 * ClearInputTarget picks the kind of variable by the same flags, testing the string flag first.
 */
#include "runtime/input/line_input/input_fields.h"

#include <cstring>

#include "runtime/input/line_input/detail/numeric_fields.h"
#include "runtime/values/string_store.h"

namespace runtime {

namespace {

constexpr char Quote = '"';
constexpr char Comma = ',';

std::uint32_t TypeBits(const InputTarget& target) {
    // Unsigned, so the flag masks work on negative words: WholeLineTypeWord, -512, becomes
    // 0xFFFFFE00, with TargetIsString set and the size bits 0.
    return static_cast<std::uint32_t>(target.type);
}

bool AcceptStringField(std::string_view field, StringValue* variable) {
    // Refused before the assignment, so the variable keeps its text.
    if (variable->isFixedLength != 0 && field.size() > variable->length) {
        return false;
    }
    AssignString(variable, StringFromBytes(field.data(), static_cast<std::uint32_t>(field.size())));
    return true;
}

} // namespace

// With count 2, "a,b",c gives the fields a,b and c. Too few fields or a quote still open at the
// end is accepted; after a refusal `fields` holds the part split so far.
bool SplitInputFields(std::string_view text, int count, bool wholeLine,
                      std::vector<std::string>& fields) {
    // Even empty text yields one field, so back() is valid throughout.
    fields.assign(1, std::string());
    if (wholeLine) {
        fields.back() = text;
        return true;
    }
    bool atFieldStart = true;
    bool inQuotes = false;
    bool quoteClosed = false;
    for (const char c : text) {
        if (inQuotes) {
            if (c == Quote) {
                inQuotes = false;
                quoteClosed = true;
            } else {
                fields.back() += c;
            }
            continue;
        }
        if (c == Comma) {
            if (static_cast<int>(fields.size()) >= count) {
                return false;
            }
            fields.emplace_back();
            atFieldStart = true;
            quoteClosed = false;
            continue;
        }
        if (quoteClosed) {
            return false;
        }
        // A quote later in a field is an ordinary character: a"b stays as typed.
        if (c == Quote && atFieldStart) {
            inQuotes = true;
        } else {
            fields.back() += c;
        }
        atFieldStart = false;
    }
    return true;
}

bool AcceptField(std::string_view field, const InputTarget& target) {
    const std::uint32_t type = TypeBits(target);
    if ((type & TargetIsString) != 0) {
        return AcceptStringField(field, static_cast<StringValue*>(target.address));
    }
    const std::uint32_t bits = type & TargetSizeBits;
    if ((type & TargetIsFloating) != 0) {
        return detail::AcceptFloatingField(field, bits, target.address);
    }
    // With TargetKeepsBytes the field is still tested, but nothing is written.
    return detail::AcceptIntegerField(field, bits, (type & TargetIsUnsigned) != 0, target.address,
                                      (type & TargetKeepsBytes) == 0);
}

void ClearInputTarget(const InputTarget& target) {
    const std::uint32_t type = TypeBits(target);
    if ((type & TargetIsString) != 0) {
        // A fixed-length variable pads the empty text with spaces.
        AssignString(static_cast<StringValue*>(target.address), PermanentEmptyString());
    } else if ((type & TargetIsFloating) != 0) {
        // Bits divided by 8 would give 32 bytes for the extended type, not the size of a long
        // double.
        std::memset(target.address, 0, detail::FloatingBytes(type & TargetSizeBits));
    } else if ((type & TargetKeepsBytes) == 0) {
        std::memset(target.address, 0, (type & TargetSizeBits) / 8);
    }
}

} // namespace runtime
