// The ToneQueue: a ring of slot sounds that the event loop plays one after another. The audio
// start queues its silence here and tones join it behind; a program that waits for a tone is
// held by the statement check until the player starts that tone.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "runtime/sound/files/sound_handle.h"

namespace runtime {

inline constexpr std::int32_t ToneQueueLength = 10000;

// Empty while the read position equals the write position. Nothing checks for a full ring: a
// producer overwrites.
struct ToneQueueState {
    std::array<std::atomic<SoundHandle>, ToneQueueLength> handles{};
    // Next free place. Writer: the thread that queues (the program thread).
    std::atomic<std::int32_t> writePosition{0};
    // Next sound to start. Writers, each holding SoundDataLock: the event loop's player; the
    // program thread when it empties the queue.
    std::atomic<std::int32_t> readPosition{0};
    // 1 once the first queued sound has started: before that no sound comes before the one at
    // the read position. Writer: the player.
    std::atomic<std::uint8_t> started{0};
};

extern ToneQueueState ToneQueue;

// The position of the last queued tone a program waits for, -1 when none. Writers: the program
// thread when it queues such a tone or empties the queue; the player when the tone starts.
extern std::atomic<std::int32_t> WaitMarker;

// Stores the handle at the write position, then moves the write position on (wrapping to 0),
// so that a reader never sees the position before the handle.
void AppendToToneQueue(SoundHandle handle);

// Marks the next appended sound as one the program waits for: sets WaitMarker, holds the
// program thread through SuspendFlags and has the statement check look. Program thread.
void WaitForNextQueuedSound();

// The event loop's player, once a pass on the main thread: when the sound before the read
// position has ended, closes it and starts the next one, letting a program that waits for it
// go on. The last sound started stays open until another one is queued behind it. Never waits:
// while the program holds SoundDataLock the step is left to a later pass.
void AdvanceToneQueue();

// Drops every sound not yet started; a program waiting for one of them goes on. The caller
// holds SoundDataLock.
void EmptyToneQueue();

// Puts the queue back to its start-up state, for a fresh audio start.
void ResetToneQueue();

} // namespace runtime
