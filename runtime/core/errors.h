// Run-time error numbers. An operation that fails records its number here and returns; while a
// number is pending every runtime operation returns at once, so the rest of the statement is
// inert until the statement check has reported it. A few numbers are critical: they are shown
// at once and end the process.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace runtime {

// The error raised and not yet reported; 0 = none. Written by any thread.
extern std::atomic<std::int32_t> PendingError;

// The line index of the statement being checked, shown in the error dialog.
extern std::atomic<std::uint32_t> ErrorLine;

// Records an error number and sets EventPending: the first of a statement wins, numbers below
// 1 become 5. A critical number shows its box and ends the process with exit code 0.
void RaiseError(std::int32_t number);

// True while an error is pending: the guard every runtime operation starts with.
inline bool ErrorPending() {
    return PendingError.load(std::memory_order_relaxed) != 0;
}

// The message of an error number ("Unprintable error" for numbers without one).
std::string_view ErrorMessage(std::int32_t number);

// True for the numbers that end the process at once.
bool IsCriticalError(std::int32_t number);

// Shows the pending error to the player and waits for the answer: Yes goes on with the next
// statement, No ends the program. Program thread only.
void ReportError();

// Called on the program thread when the player answered Yes, before the program goes on; the
// display sets it to bring back a window that the dialog pushed out of full screen.
using ContinueHook = void (*)();
void SetContinueHook(ContinueHook hook);

inline constexpr std::int32_t ReturnWithoutGosub = 3;
inline constexpr std::int32_t IllegalFunctionCall = 5;
inline constexpr std::int32_t Overflow = 6;
inline constexpr std::int32_t OutOfMemoryError = 7;
inline constexpr std::int32_t InvalidHandle = 258;

} // namespace runtime
