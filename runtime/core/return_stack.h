// The return points of in-routine subroutine calls: one stack for the whole program, each routine
// popping only what it pushed. Program thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace runtime {

inline constexpr std::int32_t InitialReturnStackCapacity = 16384;
inline constexpr std::int32_t OutOfStackSpace = 256;

struct ReturnStackState {
    std::vector<std::uint32_t> entries = std::vector<std::uint32_t>(InitialReturnStackCapacity);
    std::uint32_t count = 0;
    std::int32_t capacity = InitialReturnStackCapacity;
};

extern ReturnStackState ReturnStack;

// Doubles the capacity, keeping the entries; critical error 256 when it cannot.
void GrowReturnStack();

// Pushes return point `point`; there is always a free entry after a push.
inline void PushReturnPoint(std::uint32_t point) {
    ReturnStack.entries[ReturnStack.count] = point;
    ++ReturnStack.count;
    if (ReturnStack.count >= static_cast<std::uint32_t>(ReturnStack.capacity)) {
        GrowReturnStack();
    }
}

// Pops the top entry and returns it when it is one of the routine's points 1 to `lastPoint`;
// otherwise raises error 3 (still removing a top entry that is there) and returns 0: the caller
// goes on after its return statement.
std::uint32_t PopReturnPoint(std::uint32_t lastPoint);

// Empty, at the start-up capacity.
void ResetReturnStack();

} // namespace runtime
