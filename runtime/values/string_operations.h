// Operations on string values: joining, parts, trims, upper-casing, searching and comparing.
// Operations that make a value consume a temporary argument: they free it when they build a new
// value, and when they return the argument (unchanged or changed in place) it stays the caller's
// temporary. Searching and comparing free nothing.
#pragma once

#include <cstdint>

#include "runtime/values/string_value.h"

namespace runtime {

// Left's bytes then right's, in a new temporary unless one of them is empty.
StringValue* JoinStrings(StringValue* left, StringValue* right);

// Bytes 'a' to 'z' turned to 'A' to 'Z'; every other byte kept.
StringValue* UpperCase(StringValue* value);

// The last `count` bytes: all of them above the length, none below 0.
StringValue* RightPart(StringValue* value, std::int32_t count);

// `length` bytes from the 1-based `start`, clipped to the value; without a length, to the end.
StringValue* MiddlePart(StringValue* value, std::int32_t start, std::int32_t length,
                        bool lengthGiven);

// Without the leading / trailing spaces (byte 0x20 only).
StringValue* TrimLeft(StringValue* value);
StringValue* TrimRight(StringValue* value);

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

} // namespace runtime
