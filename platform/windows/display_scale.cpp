/*
 * Turns a display's dpi into a whole factor using integer arithmetic alone.
 */
#include "platform/windows/display_scale.h"

#include <algorithm>

namespace platform::windows {

int WholeDisplayScale(int dpi) {
    // Adding half the divisor rounds to nearest: 144 gives 192 / 96 = 2.
    return std::max((dpi + UnscaledDpi / 2) / UnscaledDpi, 1);
}

} // namespace platform::windows
