/*
 * Polls the key buffer once and turns the slot it takes into a temporary string of one or two
 * bytes.
 */
#include "runtime/input/keys/key_reads.h"

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/values/string_store.h"

namespace runtime {

StringValue* ReadKeyNoWait() {
    // Returning before TakeKey leaves waiting keys in the buffer while an error is pending.
    if (ErrorPending()) {
        return NewString(0, true);
    }
    platform::SleepMs(0);
    const std::optional<KeySlot> key = TakeKey();
    if (!key) {
        return NewString(0, true);
    }
    // F1 arrives as (0, 59) and gives two bytes; a slot of (0, 0) gives the single byte 0, which
    // stays distinct from the empty string for no key.
    const bool twoBytes = key->character == 0 && key->scan != 0;
    StringValue* text = NewString(twoBytes ? 2 : 1, true);
    if (text == nullptr) {
        return nullptr;
    }
    text->bytes[0] = key->character;
    if (twoBytes) {
        text->bytes[1] = key->scan;
    }
    return text;
}

} // namespace runtime
