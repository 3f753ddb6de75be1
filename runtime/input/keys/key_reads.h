// Reading one key without waiting: the program's poll of the key buffer. Program thread only.
#pragma once

#include "runtime/values/string_value.h"

namespace runtime {

// The oldest key as a new temporary: empty when none is waiting (or an error is pending), the
// character byte alone, or the two bytes 0 and the scan code for a key without a character.
// Gives up the rest of the time slice first, so a loop polling it does not spin.
StringValue* ReadKeyNoWait();

} // namespace runtime
