#include "runtime/sound/tone_queue.h"

#include "runtime/core/run_state.h"
#include "runtime/sound/sound_files.h"
#include "runtime/sound/sound_playback.h"
#include "runtime/sound/sound_state.h"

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
// closed it already (CloseAllSounds): such a sound is neither asked about nor closed again.
bool PreviousSoundPlays(SoundHandle previous) {
    if (!SoundIsOpen(previous)) {
        return false;
    }
    if (SoundPlaying(previous) != 0) {
        return true;
    }
    CloseSound(previous);
    return false;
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
    std::int32_t position = ToneQueue.readPosition;
    if (position == ToneQueue.writePosition) {
        return;
    }
    if (ToneQueue.started == 0) {
        ToneQueue.started = 1;
    } else if (PreviousSoundPlays(ToneQueue.handles[PreviousPosition(position)])) {
        return;
    }
    const SoundHandle next = ToneQueue.handles[position];
    // The program may have emptied the queue meanwhile: its sounds are then not started.
    if (!ToneQueue.readPosition.compare_exchange_strong(position, NextPosition(position))) {
        return;
    }
    if (SoundIsOpen(next)) {
        PlaySound(next);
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
