#include "runtime/sound/tones/tone_queue.h"

#include <mutex>

#include "platform/audio.h"
#include "runtime/core/run_state.h"
#include "runtime/sound/files/sound_files.h"
#include "runtime/sound/files/sound_playback.h"
#include "runtime/sound/files/sound_state.h"

namespace runtime {

ToneQueueState ToneQueue;
std::atomic<std::int32_t> WaitMarker{-1};

namespace {

constexpr std::int32_t NoWaitMarker = -1;

std::int32_t NextPosition(std::int32_t position) {
    return (position + 1) % ToneQueueLength;
}

std::int32_t PreviousPosition(std::int32_t position) {
    return (position + ToneQueueLength - 1) % ToneQueueLength;
}

// Lets the program go on when the wait is for the tone at `position` (any wait when
// `position` is NoWaitMarker). The bit is cleared, never toggled: the queue's player and an
// emptying program may both release the same wait.
void ReleaseToneWait(std::int32_t position) {
    std::int32_t marker = WaitMarker;
    if (marker == NoWaitMarker || (position != NoWaitMarker && marker != position)) {
        return;
    }
    if (WaitMarker.compare_exchange_strong(marker, NoWaitMarker)) {
        SuspendFlags.fetch_and(static_cast<std::uint8_t>(~ToneWaitSuspend));
    }
}

// True while the sound started before the read position still plays. The program may have
// closed it already (CloseAllSounds): a closed sound is not waited for. It only reads, so that
// the passes while a tone plays take no lock.
bool PreviousSoundPlays(SoundHandle previous) {
    const FoundSound sound = FindOpenSound(previous);
    return sound.found && sound.slot != nullptr && platform::ChannelPlaying(sound.channel);
}

// Closes the sound started before, now ended, unless the program has; SoundDataLock is held.
void ClosePreviousSound(SoundHandle previous) {
    const FoundSound sound = FindOpenSound(previous);
    if (sound.found && sound.slot != nullptr) {
        sound.slot->closed = 1;
        FreeClosedSlots();
    }
}

} // namespace

void AppendToToneQueue(SoundHandle handle) {
    const std::int32_t position = ToneQueue.writePosition;
    ToneQueue.handles[position] = handle;
    ToneQueue.writePosition = NextPosition(position);
}

void WaitForNextQueuedSound() {
    WaitMarker = ToneQueue.writePosition.load();
    SuspendFlags.fetch_or(ToneWaitSuspend);
    EventPending = 1;
}

void AdvanceToneQueue() {
    if (ToneQueue.readPosition == ToneQueue.writePosition ||
        (ToneQueue.started != 0 &&
         PreviousSoundPlays(ToneQueue.handles[PreviousPosition(ToneQueue.readPosition)]))) {
        return;
    }
    // A sound is about to be closed or started: the program must not free it meanwhile. While
    // the program holds the lock (a close), this pass leaves the step to a later one.
    const std::unique_lock lock(SoundDataLock, std::try_to_lock);
    if (!lock.owns_lock()) {
        return;
    }
    const std::int32_t position = ToneQueue.readPosition;
    if (position == ToneQueue.writePosition) {
        return; // emptied before the lock was taken
    }
    if (ToneQueue.started == 0) {
        ToneQueue.started = 1;
    } else {
        const SoundHandle previous = ToneQueue.handles[PreviousPosition(position)];
        if (PreviousSoundPlays(previous)) {
            return;
        }
        ClosePreviousSound(previous);
    }
    const SoundHandle next = ToneQueue.handles[position];
    ToneQueue.readPosition = NextPosition(position);
    if (const FoundSound sound = FindOpenSound(next); sound.found && sound.slot != nullptr) {
        PlayOpenSlotSound(sound, next);
    }
    // Only now: a program that waits for this sound finds it playing when it goes on.
    ReleaseToneWait(position);
}

void EmptyToneQueue() {
    ToneQueue.readPosition = ToneQueue.writePosition.load();
    ReleaseToneWait(NoWaitMarker);
}

void ResetToneQueue() {
    for (auto& handle : ToneQueue.handles) {
        handle = 0;
    }
    ToneQueue.writePosition = 0;
    ToneQueue.readPosition = 0;
    ToneQueue.started = 0;
    WaitMarker = NoWaitMarker;
}

} // namespace runtime
