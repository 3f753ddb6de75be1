// Operations on string values: joining, parts, trims, upper-casing, searching and comparing.
// Operations that make a value consume a temporary argument: they free it when they build a new
// value, and when they return the argument (unchanged or changed in place) it stays the caller's
// temporary. Searching and comparing free nothing.
#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/core/errors.h"
#include "runtime/values/string_value.h"

namespace runtime {

// Left's bytes then right's, in a new temporary unless one of them is empty.
StringValue* JoinStrings(StringValue* left, StringValue* right);

// Bytes 'a' to 'z' turned to 'A' to 'Z'; every other byte kept.
StringValue* UpperCase(StringValue* value);

// The last `count` bytes: all of them above the length, none below 0.
inline StringValue* RightPart(StringValue* value, std::int32_t count);

// `length` bytes from the 1-based `start`, clipped to the value; without a length, to the end.
inline StringValue* MiddlePart(StringValue* value, std::int32_t start, std::int32_t length,
                               bool lengthGiven);

// Without the leading / trailing spaces (byte 0x20 only).
inline StringValue* TrimLeft(StringValue* value);
inline StringValue* TrimRight(StringValue* value);

// The 1-based position of the first `pattern` in `text` at or after `start` (1 when not given),
// or 0.
std::int32_t FindText(std::int32_t start, const StringValue* text, const StringValue* pattern,
                      bool startGiven);

// -1 when the two values hold the same bytes, else 0; StringsDiffer the opposite.
std::int32_t StringsEqual(const StringValue* left, const StringValue* right);
std::int32_t StringsDiffer(const StringValue* left, const StringValue* right);

// A temporary copy of the command line (the arguments joined by single spaces).
StringValue* CommandLineText();

// The address of the value's bytes for a system call; the caller has joined a 0 byte on. Paths
// keep '/' as their separator on this platform, so the bytes are not rewritten.
const char* ToSystemPath(const StringValue* value);

// The parts and trims narrow an eligible temporary where it stands in a few instructions, as
// often as not the whole of their work; they are inline so that a call costs no more than that.
// Copying is left to the .cpp.
namespace string_operations_detail {

// A new temporary holding the value's bytes from `offset`, `length` of them; a temporary
// argument is consumed.
[[gnu::noinline]] StringValue* CopyPart(StringValue* value, std::uint32_t offset,
                                        std::uint32_t length);

// The value's bytes from `offset`, `length` of them: the value itself when that is all of it,
// the value narrowed where it stands when it is an eligible temporary, else a new temporary
// copy.
inline StringValue* Part(StringValue* value, std::uint32_t offset, std::uint32_t length) {
    if (offset == 0 && length == value->length) {
        return value;
    }
    if (EligibleForInPlaceChange(*value)) {
        value->bytes += offset;
        value->length = length;
        return value;
    }
    return CopyPart(value, offset, length);
}

inline StringValue* EmptyPart(StringValue* value) {
    return Part(value, 0, 0);
}

} // namespace string_operations_detail

inline StringValue* RightPart(StringValue* value, std::int32_t count) {
    if (ErrorPending()) {
        return value;
    }
    if (count < 0) {
        return string_operations_detail::EmptyPart(value);
    }
    const std::uint32_t length = std::min(static_cast<std::uint32_t>(count), value->length);
    return string_operations_detail::Part(value, value->length - length, length);
}

inline StringValue* MiddlePart(StringValue* value, std::int32_t start, std::int32_t length,
                               bool lengthGiven) {
    if (ErrorPending()) {
        return value;
    }
    // Wide arithmetic: a start far below 1 shortens the length without overflowing.
    std::int64_t first = start;
    std::int64_t count = length;
    const std::int64_t available = value->length;
    if (lengthGiven) {
        if (first <= 0) {
            count -= 1 - first;
            first = 1;
        }
        if (count <= 0 || first > available) {
            return string_operations_detail::EmptyPart(value);
        }
        count = std::min(count, available - (first - 1));
    } else {
        first = std::max<std::int64_t>(first, 1);
        count = available - (first - 1);
        if (count <= 0) {
            return string_operations_detail::EmptyPart(value);
        }
    }
    return string_operations_detail::Part(value, static_cast<std::uint32_t>(first - 1),
                                          static_cast<std::uint32_t>(count));
}

inline StringValue* TrimLeft(StringValue* value) {
    if (ErrorPending() || value->length == 0 || value->bytes[0] != ' ') {
        return value;
    }
    std::uint32_t skipped = 1;
    while (skipped < value->length && value->bytes[skipped] == ' ') {
        ++skipped;
    }
    return string_operations_detail::Part(value, skipped, value->length - skipped);
}

inline StringValue* TrimRight(StringValue* value) {
    if (ErrorPending() || value->length == 0 || value->bytes[value->length - 1] != ' ') {
        return value;
    }
    std::uint32_t kept = value->length - 1;
    while (kept > 0 && value->bytes[kept - 1] == ' ') {
        --kept;
    }
    return string_operations_detail::Part(value, 0, kept);
}

} // namespace runtime
