/*
 * Keeps return points in a vector that pushes fill and then enlarge when full, so growth must
 * succeed before the next push.
 */
#include "runtime/core/return_stack.h"

#include <cstdint>
#include <new>

#include "runtime/core/errors.h"

namespace runtime {

ReturnStackState ReturnStack;

void GrowReturnStack() {
    // A capacity that is negative, or would be once doubled, has run out of room.
    if (ReturnStack.capacity < 0 || ReturnStack.capacity > INT32_MAX / 2) {
        RaiseError(OutOfStackSpace);
        return;
    }
    try {
        ReturnStack.entries.resize(static_cast<std::size_t>(ReturnStack.capacity) * 2);
    } catch (const std::bad_alloc&) {
        RaiseError(OutOfStackSpace);
        return;
    }
    // Changed only after the resize succeeded, so it matches the vector's size. Doubling from
    // 16384 ends at 1073741824, just above INT32_MAX / 2, where the next growth is refused.
    ReturnStack.capacity *= 2;
}

std::uint32_t PopReturnPoint(std::uint32_t lastPoint) {
    if (ReturnStack.count == 0) {
        RaiseError(ReturnWithoutGosub);
        return 0;
    }
    --ReturnStack.count;
    const std::uint32_t point = ReturnStack.entries[ReturnStack.count];
    if (point < 1 || point > lastPoint) {
        RaiseError(ReturnWithoutGosub);
        return 0;
    }
    return point;
}

void ResetReturnStack() {
    ReturnStack = ReturnStackState{};
}

} // namespace runtime
