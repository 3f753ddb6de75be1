// The audio device and mixer on SDL_mixer: the desktop's, the browser's and Windows' alike.
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <memory>

#include "platform/platform.h"

namespace platform {

struct SoundChunk {
    Mix_Chunk* chunk = nullptr;
    // Frames taken over by TakeRawSamples; the mixer does not free what it did not copy.
    std::unique_ptr<std::uint8_t[]> rawSamples;
};

struct Music {
    Mix_Music* music = nullptr;
};

namespace {

// The device plays exactly this format (no changes allowed), so raw frames handed over by
// TakeRawSamples are always played as they are meant.
bool OpenDeviceInFormat() {
    return Mix_OpenAudioDevice(SampleRateHz, AUDIO_S16LSB, 2, DeviceBufferFrames, nullptr, 0) == 0;
}

// A file as a stream of SDL's; with `closeFile` the stream closes the file with itself, and the
// file is closed here when no stream can be made.
SDL_RWops* StreamOf(std::FILE* file, bool closeFile) {
    SDL_RWops* source = SDL_RWFromFP(file, closeFile ? SDL_TRUE : SDL_FALSE);
    if (source == nullptr && closeFile) {
        std::fclose(file);
    }
    return source;
}

// Whether the device opened: sound data is made only for an open mixer.
std::atomic<bool> DeviceOpen{false};

// The tick of the output's last mix, and whether it has mixed at all. Written on the mixer's
// thread after every mix.
std::atomic<std::uint32_t> LastMixTick{0};
std::atomic<bool> OutputHasMixed{false};

void NoteMix(void*, Uint8*, int) {
    LastMixTick.store(TicksMs());
    OutputHasMixed.store(true);
}

} // namespace

void PrepareAudio() {
    // A WAV file cut short is refused whole rather than played in part.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
}

AudioDeviceOpening OpenAudioDevice(int channelCount, std::uint32_t limitMs) {
    const auto opened = std::make_shared<std::atomic<bool>>(false);
    const bool answered = RunWithin(
        [opened] {
            // The silent driver is never picked by itself. It is started by name in place of
            // the chosen one: a hint set here could grow SDL's list of hints while the window's
            // thread reads it.
            opened->store(OpenDeviceInFormat() ||
                          (SDL_AudioInit("dummy") == 0 && OpenDeviceInFormat()));
        },
        limitMs);
    if (!answered) {
        // The opening goes on alone and may never end; the mixer is not touched again.
        return AudioDeviceOpening::TimedOut;
    }
    if (!opened->load()) {
        return AudioDeviceOpening::Failed;
    }
    Mix_AllocateChannels(channelCount);
    OutputHasMixed.store(false);
    Mix_SetPostMix(NoteMix, nullptr);
    DeviceOpen.store(true);
    return AudioDeviceOpening::Open;
}

void CloseAudioDevice() {
    if (DeviceOpen.exchange(false)) {
        Mix_CloseAudio();
    }
}

bool SoundOutputStalled() {
    return !OutputHasMixed.load() || TicksMs() - LastMixTick.load() > OutputStallMs;
}

double MeasureMusicSeconds(std::FILE* file) {
    if (!DeviceOpen.load()) {
        return -1.0;
    }
    SDL_RWops* source = StreamOf(file, false);
    if (source == nullptr) {
        return -1.0;
    }
    Mix_Music* music = Mix_LoadMUS_RW(source, 0);
    const double seconds = music != nullptr ? Mix_MusicDuration(music) : -1.0;
    if (music != nullptr) {
        Mix_FreeMusic(music);
    }
    SDL_RWclose(source); // frees the stream only; the file stays open
    return std::fseek(file, 0, SEEK_SET) == 0 ? seconds : -1.0;
}

namespace {

// The file as a stream that closes it, for loading while the device is open; otherwise the file
// is closed and there is none.
SDL_RWops* LoadingStream(std::FILE* file) {
    if (!DeviceOpen.load()) {
        std::fclose(file);
        return nullptr;
    }
    return StreamOf(file, true);
}

} // namespace

SoundChunk* LoadSoundChunk(std::FILE* file) {
    SDL_RWops* source = LoadingStream(file);
    Mix_Chunk* chunk = source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr;
    return chunk != nullptr ? new SoundChunk{chunk, nullptr} : nullptr;
}

SoundChunk* TakeRawSamples(std::unique_ptr<std::uint8_t[]> samples, std::uint32_t byteCount) {
    if (!DeviceOpen.load()) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples.get(), byteCount);
    if (chunk == nullptr) {
        return nullptr;
    }
    return new SoundChunk{chunk, std::move(samples)};
}

std::uint32_t SoundChunkBytes(const SoundChunk* chunk) {
    return chunk->chunk->alen;
}

void FreeSoundChunk(SoundChunk* chunk) {
    Mix_FreeChunk(chunk->chunk); // halts the channels still playing it
    delete chunk;
}

bool PlayChunk(int channel, SoundChunk* chunk, bool repeat, std::int32_t limitMs) {
    const int loops = repeat ? -1 : 0;
    const int ticks = !repeat && limitMs > 0 ? limitMs : -1;
    return Mix_PlayChannelTimed(channel, chunk->chunk, loops, ticks) == channel;
}

bool ChannelPlaying(int channel) {
    return Mix_Playing(channel) != 0;
}

void HaltChannel(int channel) {
    Mix_HaltChannel(channel);
}

void PauseChannel(int channel) {
    Mix_Pause(channel);
}

void ResumeChannel(int channel) {
    Mix_Resume(channel);
}

void SetChannelVolume(int channel, int volume) {
    if (!DeviceOpen.load()) {
        return;
    }
    Mix_Volume(channel, volume);
}

void SetChannelPosition(int channel, int angleDegrees, int distance) {
    Mix_SetPosition(channel, static_cast<Sint16>(angleDegrees), static_cast<Uint8>(distance));
}

Music* OpenMusic(std::FILE* file) {
    SDL_RWops* source = LoadingStream(file);
    Mix_Music* music = source != nullptr ? Mix_LoadMUS_RW(source, 1) : nullptr;
    return music != nullptr ? new Music{music} : nullptr;
}

double MusicSeconds(const Music* music) {
    return Mix_MusicDuration(music->music);
}

bool MusicIsMp3(const Music* music) {
    return Mix_GetMusicType(music->music) == MUS_MP3;
}

void FreeMusic(Music* music) {
    Mix_FreeMusic(music->music);
    delete music;
}

bool PlayMusic(Music* music, bool repeat) {
    return Mix_PlayMusic(music->music, repeat ? -1 : 1) == 0;
}

bool MusicPlaying() {
    return Mix_PlayingMusic() != 0;
}

void HaltMusic() {
    Mix_HaltMusic();
}

void PauseMusic() {
    Mix_PauseMusic();
}

void ResumeMusic() {
    Mix_ResumeMusic();
}

void SetMusicVolume(int volume) {
    Mix_VolumeMusic(volume);
}

void RewindMusic() {
    Mix_RewindMusic();
}

void SeekMusic(double seconds) {
    Mix_SetMusicPosition(seconds);
}

bool AnythingPlaying() {
    // Paused channels and music count as playing: their play goes on where it was.
    return Mix_Playing(-1) > 0 || Mix_PlayingMusic() != 0;
}

} // namespace platform
