// Run-time error numbers. An operation that fails records its number here and returns; while a
// number is pending every runtime operation returns at once, so the rest of the statement is
// inert until the statement check has reported it.
#pragma once

#include <atomic>
#include <cstdint>

namespace runtime {

// The error raised and not yet reported; 0 = none. Written by any thread.
extern std::atomic<std::int32_t> PendingError;

// Records an error number: the first of a statement wins, numbers below 1 become 5.
void RaiseError(std::int32_t number);

// True while an error is pending: the guard every runtime operation starts with.
inline bool ErrorPending() {
    return PendingError.load(std::memory_order_relaxed) != 0;
}

inline constexpr std::int32_t IllegalFunctionCall = 5;
inline constexpr std::int32_t InvalidHandle = 258;

} // namespace runtime
