// The ToneQueue: a ring of sound handles that the event loop plays one after another. The audio
// start queues its silence here; tones join it, and the event loop's player takes from it, once
// tones are made.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "runtime/sound/sound_handle.h"

namespace runtime {

inline constexpr std::int32_t ToneQueueLength = 10000;

// Empty while the read position equals the write position. Nothing checks for a full ring: a
// producer overwrites.
struct ToneQueueState {
    std::array<std::atomic<SoundHandle>, ToneQueueLength> handles{};
    // Next free place. Writer: the thread that queues (the program thread).
    std::atomic<std::int32_t> writePosition{0};
    // Next sound to start. Writers: the event loop's player; the program thread empties.
    std::atomic<std::int32_t> readPosition{0};
};

extern ToneQueueState ToneQueue;

// Stores the handle at the write position, then moves the write position on (wrapping to 0),
// so that a reader never sees the position before the handle.
void AppendToToneQueue(SoundHandle handle);

// Drops every sound not yet started.
void EmptyToneQueue();

// Puts the queue back to its start-up state, for a fresh audio start.
void ResetToneQueue();

} // namespace runtime
