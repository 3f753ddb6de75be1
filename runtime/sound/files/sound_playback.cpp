/*
 * Starts, stops, pauses and limits sounds by keeping flags and tick counts beside what the mixer
 * does. A handle is looked up and leads either to a slot sound on its own channel or to the one
 * stream sound; PlayOpenSlotSound and CheckSoundLimit skip that search. Positions are not read
 * from the mixer but worked out from the start and pause ticks, so resuming and seeking move those
 * ticks. The playing flag can be out of date once a sound has ended by itself, so code that
 * depends on it calls an update function first.
 */
#include "runtime/sound/files/sound_playback.h"

#include <cmath>
#include <mutex>

#include "platform/audio.h"
#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/sound/files/requirements.h"
#include "runtime/sound/files/sound_balance.h"
#include "runtime/sound/files/sound_state.h"
#include "runtime/sound/mixer.h"

namespace runtime {

namespace {

// The music player needs a moment between a start, a rewind and a seek.
constexpr std::uint32_t SeekSettleMs = 100;

// The unsigned difference stays right when the tick counter wraps: from 4294967290 to 10 is 16 ms.
std::uint32_t ElapsedMs(std::uint32_t since) {
    return platform::TicksMs() - since;
}

void StartSlot(const FoundSound& sound, SoundHandle handle, bool repeat) {
    SoundSlot& slot = *sound.slot;
    // A paused sound only resumes, and `repeat` is not looked at. The start tick moves on by the
    // length of the pause: started at 1000, paused at 3000 and resumed at 8000, it becomes 6000,
    // and the position goes on from 2 seconds.
    if (slot.paused != 0) {
        ResumeChannelPlay(sound.channel);
        slot.startTick += ElapsedMs(slot.pauseTick);
        slot.paused = 0;
        return;
    }
    // Cleared before the start can fail, because UpdateSlotPlaying skips looping sounds: after a
    // refused start it can then see the halted channel and clear an old playing flag.
    slot.looping = 0;
    platform::HaltChannel(sound.channel);
    // Halting the channel dropped its position.
    if (slot.x != 0.0f || slot.y != 0.0f || slot.z != 0.0f) {
        SetSoundBalance(handle, slot.x, slot.y, slot.z);
    }
    if (repeat && slot.limit != 0) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    if (!PlayOnChannel(sound.channel, slot.data, repeat, slot.limit)) {
        return;
    }
    slot.looping = repeat ? 1 : 0;
    slot.startTick = platform::TicksMs();
    slot.playing = 1;
}

void StartStream(bool repeat) {
    if (StreamSound.paused != 0) {
        ResumeStreamMusic();
        StreamSound.startTick += ElapsedMs(StreamSound.pauseTick);
        StreamSound.paused = 0;
        return;
    }
    StreamSound.looping = 0;
    platform::HaltMusic();
    if (repeat && StreamSound.limit != 0.0) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    if (!PlayStreamMusic(StreamSound.music, repeat)) {
        return;
    }
    StreamSound.looping = repeat ? 1 : 0;
    StreamSound.limitArmed = !repeat && StreamSound.limit != 0.0 ? 1 : 0;
    StreamSound.startTick = platform::TicksMs();
    // A waiting position is applied once, after the music has started. The start tick is set back
    // by it: a seek to 30 seconds at tick 100000 gives 70000, so StreamPosition reads 30.0 at
    // once.
    const double position = StreamSound.pendingPosition;
    if (position != 0.0) {
        platform::SleepMs(SeekSettleMs);
        platform::SeekMusic(position);
        StreamSound.startTick =
            platform::TicksMs() - static_cast<std::uint32_t>(std::lround(position * 1000.0));
        StreamSound.pendingPosition = 0.0;
    }
    StreamSound.playing = 1;
}

void Start(SoundHandle handle, bool repeat) {
    // Held until the mixer has the slot's data: the tone queue's player may free a tone's.
    const std::lock_guard lock(SoundDataLock);
    const FoundSound sound = FindSound(handle);
    if (!sound.found) {
        return;
    }
    if (sound.slot != nullptr) {
        StartSlot(sound, handle, repeat);
    } else {
        StartStream(repeat);
    }
}

void StopStream() {
    platform::HaltMusic();
    StreamSound.paused = 0;
    StreamSound.playing = 0;
    StreamSound.pendingPosition = 0.0;
    StreamSound.looping = 0;
}

// Seconds a playing sound has played, from its start and pause ticks.
double PlayedSeconds(std::uint32_t startTick, bool paused, std::uint32_t pauseTick) {
    const std::uint32_t end = paused ? pauseTick : platform::TicksMs();
    return static_cast<double>(end - startTick) / 1000.0;
}

double StreamPosition() {
    UpdateStreamPlaying();
    if (StreamSound.playing == 0) {
        return 0.0;
    }
    return PlayedSeconds(StreamSound.startTick, StreamSound.paused != 0, StreamSound.pauseTick);
}

} // namespace

void PlaySound(SoundHandle handle) {
    Start(handle, false);
}

void PlayOpenSlotSound(const FoundSound& sound, SoundHandle handle) {
    // Start would lock SoundDataLock again, which a std::mutex does not allow on the thread that
    // holds it.
    StartSlot(sound, handle, false);
}

void LoopSound(SoundHandle handle) {
    // The stop clears the paused flag, without which Start would only resume a paused sound and
    // ignore `repeat`. If the handle is bad, StopSound's error is pending by now and Start does
    // nothing more.
    StopSound(handle);
    Start(handle, true);
}

void StopSound(SoundHandle handle) {
    const FoundSound sound = FindSound(handle);
    if (!sound.found) {
        return;
    }
    if (sound.slot == nullptr) {
        StopStream();
        return;
    }
    platform::HaltChannel(sound.channel);
    sound.slot->playing = 0;
    sound.slot->paused = 0;
    sound.slot->looping = 0;
}

void PauseSound(SoundHandle handle) {
    const FoundSound sound = FindSound(handle, PauseCapability);
    if (!sound.found) {
        return;
    }
    if (sound.slot == nullptr) {
        // Brings the playing flag up to date, so that a sound already over is not marked paused.
        // Pausing twice keeps the first pause tick.
        UpdateStreamPlaying();
        if (StreamSound.playing != 0 && StreamSound.paused == 0) {
            platform::PauseMusic();
            StreamSound.pauseTick = platform::TicksMs();
            StreamSound.paused = 1;
        }
        return;
    }
    SoundSlot& slot = *sound.slot;
    UpdateSlotPlaying(slot, sound.channel);
    if (slot.playing != 0 && slot.paused == 0) {
        platform::PauseChannel(sound.channel);
        slot.pauseTick = platform::TicksMs();
        slot.paused = 1;
    }
}

std::int32_t SoundPlaying(SoundHandle handle) {
    const FoundSound sound = FindSound(handle);
    if (!sound.found) {
        return 0;
    }
    if (sound.slot == nullptr) {
        UpdateStreamPlaying();
        return StreamSound.playing != 0 && StreamSound.paused == 0 ? -1 : 0;
    }
    UpdateSlotPlaying(*sound.slot, sound.channel);
    return sound.slot->playing != 0 && sound.slot->paused == 0 ? -1 : 0;
}

std::int32_t SoundPaused(SoundHandle handle) {
    const FoundSound sound = FindSound(handle, PauseCapability);
    if (!sound.found) {
        return 0;
    }
    const bool paused = sound.slot != nullptr ? sound.slot->paused != 0 : StreamSound.paused != 0;
    return paused ? -1 : 0;
}

double SoundPosition(SoundHandle handle) {
    const FoundSound sound = FindSound(handle);
    if (!sound.found) {
        return 0.0;
    }
    if (sound.slot == nullptr) {
        return StreamPosition();
    }
    SoundSlot& slot = *sound.slot;
    UpdateSlotPlaying(slot, sound.channel);
    if (slot.playing == 0) {
        return 0.0;
    }
    // For a looping sound this counts on through the repeats: ten seconds into the loop of a
    // 3-second sound it gives 10, not 1.
    return PlayedSeconds(slot.startTick, slot.paused != 0, slot.pauseTick);
}

void SetSoundPosition(SoundHandle handle, double seconds) {
    // Slot sounds never have the capability.
    const FoundSound sound = FindSound(handle, SetPositionCapability);
    if (!sound.found) {
        return;
    }
    // The range test is negated so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!(seconds >= 0.0 && seconds <= LongestSoundSeconds) || StreamSound.looping != 0) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    UpdateStreamPlaying();
    if (StreamSound.playing == 0) {
        StreamSound.pendingPosition = seconds;
        return;
    }
    platform::SleepMs(SeekSettleMs);
    platform::RewindMusic();
    platform::SleepMs(SeekSettleMs);
    platform::SeekMusic(seconds);
    const std::uint32_t now = platform::TicksMs();
    StreamSound.startTick = now - static_cast<std::uint32_t>(std::lround(seconds * 1000.0));
    // While paused, PlayedSeconds ends at the pause tick, so it must move with the start tick: a
    // seek to 12 seconds at tick 50000 gives 38000 and 50000, which reads 12.0.
    if (StreamSound.paused != 0) {
        StreamSound.pauseTick = now;
    }
}

double SoundLength(SoundHandle handle) {
    const FoundSound sound = FindSound(handle, LengthCapability);
    if (!sound.found) {
        return 0.0;
    }
    return sound.slot != nullptr ? sound.slot->length.load() : StreamSound.length.load();
}

void SetSoundLimit(SoundHandle handle, double seconds) {
    const FoundSound sound = FindSound(handle);
    if (!sound.found) {
        return;
    }
    if (!(std::fabs(seconds) <= LongestSoundSeconds)) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    if (sound.slot != nullptr) {
        // The cast drops fractions of a millisecond: 1.5 becomes 1500, and 0.0004 becomes 0, which
        // means the whole sound.
        sound.slot->limit = static_cast<std::int32_t>(seconds * 1000.0);
    } else {
        StreamSound.limit = seconds;
    }
}

// Works on the stream directly rather than through its handle: a stream the program has
// closed while it plays is still cut at its limit, and nothing is raised on the main thread.
void CheckSoundLimit() {
    if (StreamSound.limitArmed == 0 || StreamSound.open == 0) {
        return;
    }
    // The position stands still during a pause, so a pause does not use up the limit. With a limit
    // of 2.5 seconds and a start tick of 10000, the first check at tick 12500 or later stops the
    // stream.
    if (StreamSound.playing != 0 && StreamPosition() >= StreamSound.limit) {
        StopStream();
        StreamSound.limitArmed = 0;
    }
}

} // namespace runtime
