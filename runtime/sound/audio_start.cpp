#include "runtime/sound/audio_start.h"

#include <atomic>
#include <cstdlib>
#include <memory>

#include "platform/audio.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/sound_files.h"
#include "runtime/sound/sound_state.h"
#include "runtime/sound/tone_queue.h"

namespace runtime {

namespace {

// Set before the device opens, so that every later call returns at once.
std::atomic<bool> AudioStarted{false};

void CloseAudioAtExit() {
    platform::CloseAudioDevice();
}

} // namespace

void StartAudio() {
    if (AudioStarted.exchange(true)) {
        return;
    }
    if (!OpenAudioDevice(SoundSlotCount)) {
        // Another thread may be running the program: leave without running exit handlers.
        std::_Exit(ExitAudioDeviceFailed);
    }
    [[maybe_unused]] static const int closeAtExit = std::atexit(CloseAudioAtExit);
    auto silence = std::make_unique<std::uint8_t[]>(StartSilenceBytes);
    const SoundHandle handle = MakeRawSound(std::move(silence), StartSilenceBytes);
    if (handle != NoSound) {
        AppendToToneQueue(handle);
    }
}

bool AudioMayHoldTheExit() {
    return AudioStarted.load() && platform::SoundOutputStalled();
}

void ResetAudio() {
    if (AudioStarted.exchange(false)) {
        ResetSoundState();
        platform::CloseAudioDevice();
    }
    ResetToneQueue();
}

} // namespace runtime
