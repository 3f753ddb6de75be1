// The words the three threads use to hand the program's life between them: the main thread
// (event loop and shutdown), the program thread (the game's statements) and the timer thread.
// Each word is written whole and polled with short sleeps; no locks are taken.
#pragma once

#include <atomic>
#include <cstdint>

namespace runtime {

// Set when the program has finished (program end, the error dialog's No, the break key).
// Writers: any thread. Reader: the event loop, which then shuts down.
extern std::atomic<std::uint8_t> ProgramEnded;

// Raised by the main thread at shutdown. Readers: the program thread (statement check, waits)
// and the timer thread.
extern std::atomic<std::uint8_t> StopRequest;

// Set when the statement check must look at something: an error, an elapsed timer, a stop.
// Writers: any thread. Cleared by the statement check on the program thread.
extern std::atomic<std::uint32_t> EventPending;

// While nonzero the statement check holds the program thread. Bit value 1: the Pause key, until
// the next key press; bit value 2: the tone queue.
extern std::atomic<std::uint8_t> SuspendFlags;
inline constexpr std::uint8_t SuspendedByPause = 1;
// Set by the program thread when it queues a tone it waits for; cleared by the tone queue's
// player when that tone starts (or when the queue is emptied).
inline constexpr std::uint8_t ToneWaitSuspend = 2;

// Bit value 1: the program thread has stopped; bit value 2: the timer thread has stopped.
// Each worker ORs in its own bit; the main thread waits for both.
extern std::atomic<std::uint32_t> ThreadsDone;
inline constexpr std::uint32_t ProgramThreadDone = 1;
inline constexpr std::uint32_t TimerThreadDone = 2;

// 1 while the program itself handles window-close and break requests, which are then recorded
// in CloseRequests (bit value 1 window close, 2 break key) instead of ending the program.
extern std::atomic<std::uint32_t> CloseIntercept;
extern std::atomic<std::uint32_t> CloseRequests;

// Puts every word above back to its start-up value.
void ResetRunState();

} // namespace runtime
