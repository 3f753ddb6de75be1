// The fields of a typed input line: splitting the text at commas (with quoted fields), and the
// rules by which a field is accepted for its target's type, storing the value when it is.
// Program thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/input/line_input/input_targets.h"

namespace runtime {

// Splits `text` into one field per target, in order. A comma ends a field (not inside quotes,
// not in whole-line mode); a double quote opening a field quotes it up to the next double quote,
// both dropped. Returns false, refusing the text, when a character follows a closing quote other
// than the comma ending the field, or when a comma would start a field beyond `count`.
bool SplitInputFields(std::string_view text, int count, bool wholeLine,
                      std::vector<std::string>& fields);

// Tests a field against the target's type and, when it is accepted, stores its value in the
// target. An empty field is always accepted and stores the empty string or 0.
bool AcceptField(std::string_view field, const InputTarget& target);

// The target as a new input starts: a fixed-length string all spaces, any other string empty,
// a number 0 (an integer with TargetKeepsBytes is left alone).
void ClearInputTarget(const InputTarget& target);

} // namespace runtime
