// Accented characters from a dead key and the character typed after it, for platforms that
// report the two separately. Main thread.
#pragma once

namespace inputmethod {

// The character the dead key's accent (one of platform::DeadKeyAccents) and the base character
// compose to, or 0 when the pair is not composed.
char16_t ComposeDeadKey(char16_t dead, char16_t base);

} // namespace inputmethod
