#include "runtime/sound/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/files.h"
#include "platform/platform.h"
#include "runtime/sound/sound_file_header.h"

namespace runtime {

struct SoundData {
    Mix_Chunk* chunk = nullptr;
    // Frames taken over by TakeRawSamples; the mixer does not free what it did not copy.
    std::unique_ptr<std::uint8_t[]> rawSamples;
    std::atomic<int> slotCount{1};
};

struct StreamMusic {
    Mix_Music* music = nullptr;
};

namespace {

// The device plays exactly this format (no changes allowed), so raw frames handed over by
// TakeRawSamples are always played as they are meant.
bool OpenDeviceInFormat() {
    return Mix_OpenAudioDevice(SampleRateHz, AUDIO_S16LSB, 2, DeviceBufferFrames, nullptr, 0) == 0;
}

// A sound file opened for the mixer as an SDL stream that closes the file with itself. Only a
// regular file is opened (a pipe or a device could never end); a WAV or AIFF file only when its
// header is one the readers take and every frame it announces is there, since the music
// player's own reader plays whatever part of a cut-off file is there and divides by zero on a
// channel count past 255; a file of another kind only when it is no larger than a sound may
// take decoded, since some of the mixer's readers take a file whole to find out its kind.
struct OpenedFile {
    SDL_RWops* source = nullptr;
    SoundFileHeader header;
};

std::optional<OpenedFile> OpenForMixer(const char* path) {
    const std::optional<platform::RegularFile> file = platform::OpenRegularFile(path);
    if (!file) {
        return std::nullopt;
    }
    const SoundFileHeader header = ReadSoundFileHeader(file->stream, file->sizeBytes);
    const bool taken = header.waveOrAiff ? header.whole : file->sizeBytes <= LargestSoundBytes;
    SDL_RWops* source = nullptr;
    if (taken && std::fseek(file->stream, 0, SEEK_SET) == 0) {
        source = SDL_RWFromFP(file->stream, SDL_TRUE);
    }
    if (source == nullptr) {
        std::fclose(file->stream);
        return std::nullopt;
    }
    return OpenedFile{source, header};
}

// Whether the file, decoded whole to the device format, stays within LargestSoundBytes. A WAV
// or AIFF file says so in its header; another kind is measured by the music player, which
// streams it (a kind it cannot measure is not loaded whole). The source is left at its start.
bool DecodedSizeSane(const OpenedFile& file) {
    if (file.header.waveOrAiff) {
        return LoadedBytes(file.header) <= LargestSoundBytes;
    }
    Mix_Music* music = Mix_LoadMUS_RW(file.source, 0);
    if (music == nullptr) {
        return false;
    }
    const double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    constexpr double LargestSeconds =
        static_cast<double>(LargestSoundBytes) / (SampleRateHz * BytesPerFrame);
    return seconds >= 0.0 && seconds <= LargestSeconds &&
           SDL_RWseek(file.source, 0, RW_SEEK_SET) == 0;
}

// Whether the device opened: sound data is made only for an open mixer.
std::atomic<bool> DeviceOpen{false};

// The tick of the output's last mix, and whether it has mixed at all. Written on the mixer's
// thread after every mix.
std::atomic<std::uint32_t> LastMixTick{0};
std::atomic<bool> OutputHasMixed{false};

void NoteMix(void*, Uint8*, int) {
    LastMixTick.store(platform::TicksMs());
    OutputHasMixed.store(true);
}

// Paused channels and music count as playing: their play goes on where it was.
bool AnythingPlaying() {
    return Mix_Playing(-1) > 0 || Mix_PlayingMusic() != 0;
}

// What starts to play wakes a sound output that rested while nothing did.
bool WakeOutputIf(bool started) {
    if (started) {
        platform::WakeSoundOutput();
    }
    return started;
}

} // namespace

void PrepareMixer() {
    // A WAV file cut short is refused whole rather than played in part.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
}

bool OpenAudioDevice(int channelCount) {
    const auto opened = std::make_shared<std::atomic<bool>>(false);
    const bool answered = platform::RunWithin(
        [opened] {
            // The silent driver is never picked by itself. It is started by name in place of
            // the chosen one: a hint set here could grow SDL's list of hints while the window's
            // thread reads it.
            opened->store(OpenDeviceInFormat() ||
                          (SDL_AudioInit("dummy") == 0 && OpenDeviceInFormat()));
        },
        DeviceOpenLimitMs);
    if (!answered) {
        // The opening goes on alone and may never end; the mixer is not touched again.
        std::fprintf(stderr,
                     "The sound device did not open within %u seconds: going on without "
                     "sound.\n",
                     static_cast<unsigned>(DeviceOpenLimitMs / 1000));
        std::fflush(stderr);
        return true;
    }
    if (!opened->load()) {
        return false;
    }
    Mix_AllocateChannels(channelCount);
    OutputHasMixed.store(false);
    Mix_SetPostMix(NoteMix, nullptr);
    platform::SetSoundActivityCheck(AnythingPlaying);
    DeviceOpen.store(true);
    return true;
}

void CloseAudioDevice() {
    if (DeviceOpen.exchange(false)) {
        Mix_CloseAudio();
    }
}

bool SoundOutputStalled() {
    return !OutputHasMixed.load() || platform::TicksMs() - LastMixTick.load() > OutputStallMs;
}

SoundData* LoadSoundData(const char* path) {
    if (!DeviceOpen.load()) {
        return nullptr;
    }
    const std::optional<OpenedFile> file = OpenForMixer(path);
    if (!file) {
        return nullptr;
    }
    if (!DecodedSizeSane(*file)) {
        SDL_RWclose(file->source);
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file->source, 1);
    if (chunk == nullptr) {
        return nullptr;
    }
    auto* data = new SoundData;
    data->chunk = chunk;
    return data;
}

SoundData* TakeRawSamples(std::unique_ptr<std::uint8_t[]> samples, std::uint32_t byteCount) {
    if (!DeviceOpen.load()) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples.get(), byteCount);
    if (chunk == nullptr) {
        return nullptr;
    }
    auto* data = new SoundData;
    data->chunk = chunk;
    data->rawSamples = std::move(samples);
    return data;
}

std::uint32_t SoundDataBytes(const SoundData* data) {
    return data->chunk->alen;
}

void ShareSoundData(SoundData* data) {
    data->slotCount.fetch_add(1);
}

void ReleaseSoundData(SoundData* data) {
    if (data->slotCount.fetch_sub(1) == 1) {
        Mix_FreeChunk(data->chunk); // halts the channels still playing it
        delete data;
    }
}

bool PlayOnChannel(int channel, SoundData* data, bool repeat, std::int32_t limitMs) {
    const int loops = repeat ? -1 : 0;
    const int ticks = !repeat && limitMs > 0 ? limitMs : -1;
    return WakeOutputIf(Mix_PlayChannelTimed(channel, data->chunk, loops, ticks) == channel);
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
    platform::WakeSoundOutput();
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

StreamMusic* LoadStreamMusic(const char* path) {
    if (!DeviceOpen.load()) {
        return nullptr;
    }
    const std::optional<OpenedFile> file = OpenForMixer(path);
    if (!file) {
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS_RW(file->source, 1);
    if (music == nullptr) {
        return nullptr;
    }
    return new StreamMusic{music};
}

double StreamMusicSeconds(const StreamMusic* music) {
    return Mix_MusicDuration(music->music);
}

bool StreamMusicIsMp3(const StreamMusic* music) {
    return Mix_GetMusicType(music->music) == MUS_MP3;
}

void FreeStreamMusic(StreamMusic* music) {
    Mix_FreeMusic(music->music);
    delete music;
}

bool PlayStreamMusic(StreamMusic* music, bool repeat) {
    return WakeOutputIf(Mix_PlayMusic(music->music, repeat ? -1 : 1) == 0);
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
    platform::WakeSoundOutput();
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

} // namespace runtime
