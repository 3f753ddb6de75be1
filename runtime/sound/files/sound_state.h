// The state of the sound files: the one stream sound played by the music player, the 256 slot
// sounds each on its own mixer channel, and how a handle finds its sound. The program thread
// and the main thread (tone queue, limit check) work on these records; every field is a word of
// its own, and only a slot's data is guarded by a lock (SoundDataLock).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "runtime/sound/files/sound_handle.h"
#include "runtime/sound/mixer.h"

namespace runtime {

inline constexpr int SoundSlotCount = 256;

struct StreamSoundState {
    std::atomic<platform::Music*> music{nullptr};
    std::atomic<std::uint8_t> open{0};    // stays 1 after the music is freed, until a new open
    std::atomic<std::uint8_t> closed{0};  // the program has closed it
    std::atomic<std::uint8_t> playing{0}; // started and not yet seen to have ended
    std::atomic<std::uint8_t> paused{0};
    std::atomic<std::uint8_t> looping{0};
    std::atomic<std::uint8_t> isMp3{0};
    std::atomic<std::uint8_t> capabilities{0}; // never SyncCapability
    std::atomic<std::uint32_t> startTick{0};   // moved on by pauses and position changes
    std::atomic<std::uint32_t> pauseTick{0};
    std::atomic<double> pendingPosition{0.0}; // seconds to seek to at the next start
    std::atomic<double> limit{0.0};           // seconds a play lasts at most; 0 = no limit
    std::atomic<std::uint8_t> limitArmed{0};  // a limited play is under way
    std::atomic<double> length{-1.0};         // seconds, measured at open for "LEN"
    std::atomic<double> playSeconds{-1.0};    // how long a play lasts; below 0 when unknown
    std::atomic<float> volume{1.0f};
    std::atomic<float> distanceFactor{1.0f};
};

// One slot sound; the slot's index is its mixer channel.
struct SoundSlot {
    std::atomic<SoundHandle> handle{0}; // 0 = free; written last when a sound is made
    // Freed only with SoundDataLock held; see there.
    std::atomic<SoundData*> data{nullptr};
    std::atomic<std::uint8_t> closed{0};
    std::atomic<std::uint8_t> playing{0};
    std::atomic<std::uint8_t> paused{0};
    std::atomic<float> volume{1.0f};
    std::atomic<float> volumeFactor{1.0f};
    std::atomic<float> x{0.0f}; // the point last given to SetSoundBalance
    std::atomic<float> y{0.0f};
    std::atomic<float> z{0.0f};
    std::atomic<std::uint32_t> startTick{0};
    std::atomic<std::uint32_t> pauseTick{0};
    std::atomic<std::uint8_t> looping{0};
    std::atomic<std::int32_t> limit{0}; // milliseconds a play lasts at most; 0 = whole sound
    std::atomic<double> length{0.0};    // seconds
    std::atomic<std::uint8_t> capabilities{0};
};

// Who frees a slot's data while the tone queue's player may start it: data is freed only with
// this lock held (FreeClosedSlots, CloseAllSounds, the audio reset), and whoever hands a slot's
// data to the mixer (a start, a copy) holds it from finding the slot open until the mixer has
// the data, so a slot found open under the lock keeps its data until the lock is let go. The
// program thread takes it; the player on the main thread only tries it, and leaves its step to
// a later pass while it is taken, so the event loop never waits for the program.
// A lock rather than atomics alone, because each side's step is a check followed by an act:
// the player finds a queued sound open and starts it; CloseAllSounds empties the queue and
// must know that nothing queued starts after it returns. Both are rare (a tone starting, a
// close), and the player's passes while a tone plays take no lock.
extern std::mutex SoundDataLock;

extern StreamSoundState StreamSound;
extern std::array<SoundSlot, SoundSlotCount> SoundSlots;
// The handle the next slot sound gets. Written by whichever thread makes slot sounds (the
// program thread; the audio start's silence on the first sound operation's thread).
extern std::atomic<SoundHandle> NextSoundHandle;

// Seconds that `byteCount` bytes of device frames play.
double SecondsOfBytes(std::uint32_t byteCount);

// The sound a handle names for an operation.
struct FoundSound {
    SoundSlot* slot = nullptr; // a slot sound, else the stream sound
    int channel = 0;           // the slot's mixer channel
    bool found = false;
};

// The guard and search every operation on a handle starts with: starts audio; then, unless an
// error is pending or the handle is 0, finds the handle's open, not closed sound. Raises 5 when
// there is none or it lacks `capability` (0 asks for none); the result is then not found.
FoundSound FindSound(SoundHandle handle, std::uint8_t capability = 0);

// The sound a handle names while it is made and not yet closed. Never raises and ignores a
// pending error: the tone queue's player asks before it touches a sound the program may have
// closed.
FoundSound FindOpenSound(SoundHandle handle);
bool SoundIsOpen(SoundHandle handle);

// A sound on an output that stalls stands still in the mixer, so its play is also over once the
// clock has run its length and this much more, while the output stalls: every wait on a sound
// ends then, and the sounds that start once the output runs again are heard. The margin covers
// an output that starts a little late, as a resting one does.
inline constexpr std::uint32_t ClockEndGraceMs = 200;

// Clears the playing flag of a sound the mixer has finished with, or whose play is over by the
// clock on a stalled output (which also stops it in the mixer). A looping sound never ends.
void UpdateSlotPlaying(SoundSlot& slot, int channel);
void UpdateStreamPlaying();

// Puts the stream sound's fields as a newly opened sound has them: neither closed, paused nor
// looping, no position waiting, volume and balance at full, and the length ("LEN"; below 0 when
// not asked), play length and kind given. Its music, capabilities, open flag, limit and the state
// of a play that may still be under way are left to the caller.
void ResetStreamSoundFields(double length, double playSeconds, bool isMp3);

// The lowest free slot made ready for a new sound (mixer volume at the maximum, volumes 1.0), or
// nullptr when all are in use. The sound is made when PublishSlotSound gives it a handle.
SoundSlot* TakeFreeSlot();
SoundHandle PublishSlotSound(SoundSlot& slot, SoundData* data, std::uint8_t capabilities);

// Frees every sound and puts the records back to their start-up state. The audio start's reset
// calls it; the mixer must still be open.
void ResetSoundState();

} // namespace runtime
