#include "runtime/sound/audio_start.h"

#include <atomic>
#include <cstdlib>
#include <memory>

#include "platform/audio.h"
#include "platform/platform.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/refresh/refresh.h"
#include "runtime/sound/files/sound_files.h"
#include "runtime/sound/files/sound_state.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/tones/tone_queue.h"

namespace runtime {

namespace {

// Set before the device opens, so that every later call returns at once.
std::atomic<bool> AudioStarted{false};

void CloseAudioAtExit() {
    platform::CloseAudioDevice();
}

// A refresh pass comes within milliseconds of the ask, unless the browser starves the page: the
// picture still goes first, up to a limit.
constexpr std::uint32_t RefreshWaitLimitMs = 1000;

// Where the threads take turns on the page's one thread, nothing reaches the screen while the
// device opens, which takes a while: the title's picture would wait for its tune. What the
// program has drawn is refreshed and painted first, as the refresh's own thread shows it
// elsewhere.
void ShowDrawnPageFirst() {
    if (!platform::ThreadsTakeTurns() || AutoDisplay == 0) {
        return;
    }
    if (WaitForRefreshPass(RefreshWaitLimitMs)) {
        platform::WaitForNextPaint();
    }
}

} // namespace

void StartAudio() {
    if (AudioStarted.exchange(true)) {
        return;
    }
    ShowDrawnPageFirst();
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
