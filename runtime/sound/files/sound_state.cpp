/*
 * Keeps the records of the stream sound and the slot sounds and decides which of them a handle
 * names. A slot sound is made in two steps: TakeFreeSlot prepares a slot that still counts as
 * free, and PublishSlotSound fills it and gives it the handle that makes it findable. FindSound
 * adds the audio start and the errors to the plain search in FindOpenSound. The update functions
 * correct the playing flags from the mixer and the clock, and ResetSoundState frees the sounds and
 * restarts the numbering.
 */
#include "runtime/sound/files/sound_state.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/sound/audio_start.h"

namespace runtime {

std::mutex SoundDataLock;
StreamSoundState StreamSound;
std::array<SoundSlot, SoundSlotCount> SoundSlots;
std::atomic<SoundHandle> NextSoundHandle{FirstSlotSoundHandle};

namespace {

// Every field of a slot except its handle, as a new sound starts with them.
void ClearSlot(SoundSlot& slot) {
    slot.data = nullptr;
    slot.closed = 0;
    slot.playing = 0;
    slot.paused = 0;
    slot.volume = 1.0f;
    slot.volumeFactor = 1.0f;
    slot.x = 0.0f;
    slot.y = 0.0f;
    slot.z = 0.0f;
    slot.startTick = 0;
    slot.pauseTick = 0;
    slot.looping = 0;
    slot.limit = 0;
    slot.length = 0.0;
    slot.capabilities = 0;
}

// Handles count up through the negative numbers after the largest and skip 0 and 1.
SoundHandle TakeNextSoundHandle() {
    SoundHandle handle = NextSoundHandle.load();
    SoundHandle next = 0;
    do {
        // Adding as unsigned avoids signed overflow: 2147483647 is followed by -2147483648, and -1
        // by 0, which is replaced by 2. When another thread took the number first, the failed
        // exchange reloads `handle` and the loop works out `next` again, so two threads do not get
        // the same one.
        next = static_cast<SoundHandle>(static_cast<std::uint32_t>(handle) + 1u);
        if (next == NoSound) {
            next = FirstSlotSoundHandle;
        }
    } while (!NextSoundHandle.compare_exchange_weak(handle, next));
    return handle;
}

std::uint8_t CapabilitiesOf(const FoundSound& sound) {
    return sound.slot != nullptr ? sound.slot->capabilities : StreamSound.capabilities;
}

} // namespace

FoundSound FindOpenSound(SoundHandle handle) {
    // A free slot holds handle 0: no sound is open under it.
    if (handle == NoSound) {
        return {};
    }
    if (handle == StreamSoundHandle) {
        if (StreamSound.open != 0 && StreamSound.closed == 0) {
            return {nullptr, 0, true};
        }
        return {};
    }
    for (int channel = 0; channel < SoundSlotCount; ++channel) {
        SoundSlot& slot = SoundSlots[channel];
        if (slot.handle == handle) {
            // A closed slot keeps its handle until it is freed, so it can match here and still
            // count as not found.
            return slot.closed == 0 ? FoundSound{&slot, channel, true} : FoundSound{};
        }
    }
    return {};
}

double SecondsOfBytes(std::uint32_t byteCount) {
    return static_cast<double>(byteCount) / SampleRateHz / BytesPerFrame;
}

FoundSound FindSound(SoundHandle handle, std::uint8_t capability) {
    StartAudio();
    if (ErrorPending() || handle == NoSound) {
        return {};
    }
    const FoundSound sound = FindOpenSound(handle);
    // Comparing with `capability` itself demands all of its bits and lets 0 pass for every open
    // sound.
    if (!sound.found || (CapabilitiesOf(sound) & capability) != capability) {
        RaiseError(IllegalFunctionCall);
        return {};
    }
    return sound;
}

bool SoundIsOpen(SoundHandle handle) {
    return FindOpenSound(handle).found;
}

namespace {

// Whether an unpaused play that started at `startTick` and lasts `seconds` (below 0: unknown) is
// over by the clock on a stalled output.
bool PlayOverByTheClock(std::uint32_t startTick, double seconds) {
    if (seconds < 0.0) {
        return false;
    }
    // Subtracted as unsigned before the conversion, so a wrapped tick counter does no harm. A
    // 3-second sound is over from 3200 ms on, but only if the output is stalled.
    const double playedMs = platform::TicksMs() - startTick;
    return playedMs >= seconds * 1000.0 + ClockEndGraceMs && platform::SoundOutputStalled();
}

// A slot's play lasts its whole sound, or its limit when that is shorter.
double SlotPlaySeconds(const SoundSlot& slot) {
    const double length = slot.length;
    const std::int32_t limitMs = slot.limit;
    // With a length of 5 seconds, a limit of 2000 gives 2.0 and one of 8000 gives 5.0.
    return limitMs > 0 ? std::min(length, limitMs / 1000.0) : length;
}

} // namespace

void UpdateSlotPlaying(SoundSlot& slot, int channel) {
    if (slot.playing == 0 || slot.looping != 0) {
        return;
    }
    // The clock is not asked about a paused sound: its start tick moves on only when it resumes,
    // so until then the pause would count as played time.
    if (!platform::ChannelPlaying(channel)) {
        slot.playing = 0;
    } else if (slot.paused == 0 && PlayOverByTheClock(slot.startTick, SlotPlaySeconds(slot))) {
        platform::HaltChannel(channel);
        slot.playing = 0;
    }
}

void UpdateStreamPlaying() {
    if (StreamSound.playing == 0 || StreamSound.looping != 0) {
        return;
    }
    if (!platform::MusicPlaying()) {
        StreamSound.playing = 0;
    } else if (StreamSound.paused == 0 &&
               PlayOverByTheClock(StreamSound.startTick, StreamSound.playSeconds)) {
        platform::HaltMusic();
        StreamSound.playing = 0;
    }
}

void ResetStreamSoundFields(double length, double playSeconds, bool isMp3) {
    StreamSound.length = length;
    StreamSound.playSeconds = playSeconds;
    StreamSound.volume = 1.0f;
    StreamSound.distanceFactor = 1.0f;
    StreamSound.paused = 0;
    StreamSound.pendingPosition = 0.0;
    StreamSound.looping = 0;
    StreamSound.closed = 0;
    StreamSound.isMp3 = isMp3 ? 1 : 0;
}

SoundSlot* TakeFreeSlot() {
    for (int channel = 0; channel < SoundSlotCount; ++channel) {
        SoundSlot& slot = SoundSlots[channel];
        // The slot is not marked as taken: its handle stays 0 until PublishSlotSound, so a second
        // call before that gives the same slot, and a slot left unused needs no undoing.
        if (slot.handle == NoSound) {
            ClearSlot(slot);
            platform::SetChannelVolume(channel, MaximumVolume);
            return &slot;
        }
    }
    return nullptr;
}

SoundHandle PublishSlotSound(SoundSlot& slot, SoundData* data, std::uint8_t capabilities) {
    // `data` must not be null, since its size is read here. The slot takes over one share without
    // counting it up, so a caller that shares data calls ShareSoundData for it.
    slot.data = data;
    slot.length = SecondsOfBytes(SoundDataBytes(data));
    slot.capabilities = capabilities;
    const SoundHandle handle = TakeNextSoundHandle();
    slot.handle = handle;
    return handle;
}

void ResetSoundState() {
    const std::lock_guard lock(SoundDataLock);
    for (SoundSlot& slot : SoundSlots) {
        if (slot.handle != NoSound) {
            // Each slot gives back its own share; data used by three slots is freed at the third
            // release.
            ReleaseSoundData(slot.data);
        }
        slot.handle = NoSound;
        ClearSlot(slot);
    }
    if (platform::Music* music = StreamSound.music.exchange(nullptr); music != nullptr) {
        platform::FreeMusic(music);
    }
    ResetStreamSoundFields(-1.0, -1.0, false);
    StreamSound.open = 0;
    StreamSound.playing = 0;
    StreamSound.capabilities = 0;
    StreamSound.startTick = 0;
    StreamSound.pauseTick = 0;
    StreamSound.limit = 0.0;
    StreamSound.limitArmed = 0;
    NextSoundHandle = FirstSlotSoundHandle;
}

} // namespace runtime
