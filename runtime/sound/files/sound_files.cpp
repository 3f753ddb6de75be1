/*
 * Opens, copies, closes and frees sounds. A sound opened with "SYNC" takes one of the mixer slots;
 * any other file becomes the single stream sound. Closing only marks a sound, and its data is
 * released by a later pass that finds it no longer playing, so a sound may be closed right after
 * it is started. Copies share their sample data, and SoundDataLock guards the copying and freeing
 * of slot data against the tone queue's player.
 */
#include "runtime/sound/files/sound_files.h"

#include <mutex>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "runtime/core/errors.h"
#include "runtime/sound/audio_start.h"
#include "runtime/sound/files/requirements.h"
#include "runtime/sound/files/sound_balance.h"
#include "runtime/sound/files/sound_playback.h"
#include "runtime/sound/files/sound_state.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/tones/tone_queue.h"

namespace runtime {

namespace {

// A view of the string's own bytes, not a copy: it must not outlive the value or a change to it.
std::string_view Text(const StringValue* value) {
    return {reinterpret_cast<const char*>(value->bytes), value->length};
}

// A file name for the system: the name's bytes up to the first 0 byte, if it has one.
std::string PathOf(const StringValue* name) {
    const std::string_view text = Text(name);
    return std::string(text.substr(0, text.find('\0')));
}

SoundHandle OpenSlotSound(const std::string& path, std::uint8_t requirements) {
    // Setting a position is for the stream sound only, so the combination with "SYNC" fails before
    // a slot or the file is touched.
    if ((requirements & SetPositionCapability) != 0) {
        return NoSound;
    }
    SoundSlot* slot = TakeFreeSlot();
    if (slot == nullptr) {
        return NoSound;
    }
    SoundData* data = LoadSoundData(path.c_str());
    if (data == nullptr) {
        return NoSound;
    }
    return PublishSlotSound(*slot, data, requirements);
}

void FreeStreamMusicIfAny() {
    // The exchange leaves null behind, so the music is freed once even if this is called again.
    if (platform::Music* music = StreamSound.music.exchange(nullptr); music != nullptr) {
        platform::FreeMusic(music);
    }
}

SoundHandle OpenStreamSound(const std::string& path, std::uint8_t requirements) {
    if (StreamSound.open != 0) {
        // A stream sound that is still open blocks a second one with an error. One that was closed
        // gives way at once, even if it is still playing.
        if (StreamSound.closed == 0) {
            RaiseError(IllegalFunctionCall);
            return NoSound;
        }
        FreeStreamMusicIfAny();
        StreamSound.open = 0;
    }
    platform::Music* music = LoadStreamMusic(path.c_str());
    if (music == nullptr) {
        return NoSound;
    }
    // "LEN" asks for a file whose length is known without decoding it.
    const double seconds = platform::MusicSeconds(music);
    // Without "LEN" the length is stored as -1, and a file of unknown length is accepted.
    const bool lengthAsked = (requirements & LengthCapability) != 0;
    if (lengthAsked && seconds < 0.0) {
        platform::FreeMusic(music);
        return NoSound;
    }
    platform::SetMusicVolume(MaximumVolume);
    // The fields are reset before the "SETPOS" check because that check reads isMp3 from them. On
    // refusal the music is freed here, as StreamSound does not hold it yet.
    ResetStreamSoundFields(lengthAsked ? seconds : -1.0, seconds, platform::MusicIsMp3(music));
    if ((requirements & SetPositionCapability) != 0 && StreamSound.isMp3 == 0) {
        platform::FreeMusic(music);
        return NoSound;
    }
    StreamSound.music = music;
    StreamSound.capabilities = requirements;
    // Set last, once the music and its capabilities are in place; the failures above leave it 0.
    StreamSound.open = 1;
    return StreamSoundHandle;
}

SoundHandle OpenSoundFile(const std::string& path, std::uint8_t requirements) {
    if ((requirements & SyncCapability) != 0) {
        return OpenSlotSound(path, requirements);
    }
    return OpenStreamSound(path, requirements);
}

} // namespace

SoundHandle OpenSound(const StringValue* name, const StringValue* requirements,
                      bool requirementsPassed) {
    StartAudio();
    if (ErrorPending()) {
        return NoSound;
    }
    std::uint8_t capabilities = 0;
    // The requirement string is looked at only if it was passed. Without one, or with an empty
    // one, the capabilities stay 0 and the file opens as the stream sound.
    if (requirementsPassed && requirements->length != 0 &&
        !ParseRequirements(Text(requirements), capabilities)) {
        RaiseError(IllegalFunctionCall);
        return NoSound;
    }
    return OpenSoundFile(PathOf(name), capabilities);
}

SoundHandle MakeRawSound(std::unique_ptr<std::uint8_t[]> samples, std::uint32_t byteCount) {
    // StartAudio itself calls this function to make its opening silence. The nested call returns
    // at once because the started flag is already set by then.
    StartAudio();
    SoundSlot* slot = TakeFreeSlot();
    // The samples are still owned here, so they are freed on this return.
    if (slot == nullptr) {
        return NoSound;
    }
    SoundData* data = TakeRawSamples(std::move(samples), byteCount);
    if (data == nullptr) {
        return NoSound;
    }
    return PublishSlotSound(*slot, data, SyncCapability);
}

SoundHandle CopySound(SoundHandle handle) {
    // Asking for "SYNC" keeps the stream sound out, as it is never opened with that bit; the slot
    // used below is therefore there.
    const FoundSound sound = FindSound(handle, SyncCapability);
    if (!sound.found) {
        return NoSound;
    }
    SoundSlot* copy = TakeFreeSlot();
    if (copy == nullptr) {
        return NoSound;
    }
    // The tone queue's player may close and free the sound meanwhile (the handle of a tone).
    const std::lock_guard lock(SoundDataLock);
    // Looked up again under the lock, because the first look was made before it was held.
    if (!SoundIsOpen(handle)) {
        return NoSound;
    }
    SoundData* data = sound.slot->data;
    // The share is counted before the copy is published, so the data has its second user by the
    // time the copy can be closed. The copy also takes over the original's capabilities.
    ShareSoundData(data);
    return PublishSlotSound(*copy, data, sound.slot->capabilities);
}

void CloseSound(SoundHandle handle) {
    const FoundSound sound = FindSound(handle);
    if (!sound.found) {
        return;
    }
    if (sound.slot != nullptr) {
        sound.slot->closed = 1;
    } else {
        StreamSound.closed = 1;
    }
    // Frees this sound if it is silent by now, along with others closed earlier. One that is still
    // playing waits for a later pass.
    FreeClosedSounds();
}

void FreeClosedSounds() {
    StartAudio();
    if (StreamSound.open != 0 && StreamSound.closed != 0) {
        UpdateStreamPlaying();
        if (StreamSound.playing == 0) {
            // The open flag stays 1 with the music gone; the next OpenStreamSound clears it.
            FreeStreamMusicIfAny();
        }
    }
    const std::lock_guard lock(SoundDataLock);
    FreeClosedSlots();
}

// The caller holds SoundDataLock, as both callers here do.
void FreeClosedSlots() {
    for (int channel = 0; channel < SoundSlotCount; ++channel) {
        SoundSlot& slot = SoundSlots[channel];
        SoundHandle handle = slot.handle;
        if (handle == NoSound || slot.closed == 0) {
            continue;
        }
        UpdateSlotPlaying(slot, channel);
        if (slot.playing != 0) {
            continue;
        }
        // The data is read before the slot is given up, since a new sound may take the slot
        // at once.
        SoundData* data = slot.data;
        // The slot is given up only if it still has the handle read above, so the data is released
        // once and a new sound in the slot is left alone.
        if (slot.handle.compare_exchange_strong(handle, NoSound)) {
            ReleaseSoundData(data);
        }
    }
}

void CloseAllSounds() {
    StartAudio();
    if (ErrorPending()) {
        return;
    }
    // Done before the lock is taken, because CloseSound ends in FreeClosedSounds, which takes it
    // itself. For the same reason the loop below marks the slots directly.
    if (StreamSound.open != 0 && StreamSound.closed == 0) {
        StopSound(StreamSoundHandle);
        CloseSound(StreamSoundHandle);
    }
    // Held from emptying the queue to the last free: the player can neither start a queued
    // sound after the queue was emptied nor one whose data goes.
    const std::lock_guard lock(SoundDataLock);
    EmptyToneQueue();
    for (SoundSlot& slot : SoundSlots) {
        const SoundHandle handle = slot.handle;
        if (handle != NoSound && slot.closed == 0) {
            StopSound(handle);
            slot.closed = 1;
        }
    }
    FreeClosedSlots();
}

void PlayFileOnce(const StringValue* name, bool sync, double volume) {
    StartAudio();
    if (ErrorPending()) {
        return;
    }
    // "VOL" is asked for only when the volume has to change: a sync sound at 0.5 gets 1 | 2 = 3,
    // one at full volume just 1.
    const auto requirements = static_cast<std::uint8_t>((sync ? SyncCapability : 0) |
                                                        (volume != 1.0 ? VolumeCapability : 0));
    const SoundHandle handle = OpenSoundFile(PathOf(name), requirements);
    if (volume != 1.0) {
        SetSoundVolume(handle, volume);
    }
    PlaySound(handle);
    // Closing at once leaves the sound playing; a later pass frees it when it has ended.
    CloseSound(handle);
}

void PlayCopyOnce(SoundHandle handle, double volume, bool volumeGiven) {
    const SoundHandle copy = CopySound(handle);
    if (volumeGiven) {
        // The copy has the original's capabilities, so a volume can be set only if the original
        // was opened with "VOL".
        SetSoundVolume(copy, volume);
    }
    PlaySound(copy);
    CloseSound(copy);
}

} // namespace runtime
