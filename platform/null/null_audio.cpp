// The in-memory mixer: no samples are mixed, but every play runs on TicksMs, so that a test
// moving the clock by a sound's length has it end, exactly. Files are read only as far as their
// length: WAV, AIFF and MP3, the kinds the tests play.
#include "platform/audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/null/null_platform.h"
#include "platform/platform.h"

namespace platform {

struct SoundChunk {
    std::uint32_t bytes = 0;
    std::unique_ptr<std::uint8_t[]> rawSamples;
};

struct Music {
    double seconds = 0.0;
    bool mp3 = false;
};

namespace {

// What a channel or the music player plays, and how far it has got by the clock.
struct Play {
    const void* sound = nullptr; // the chunk or music; nullptr while nothing plays
    double endMs = 0.0;          // where a play that does not repeat stops
    bool repeat = false;
    bool paused = false;
    double playedMs = 0.0;
    std::uint32_t lastTick = 0; // when playedMs was last brought up to the clock
};

// Every field is guarded by Lock: the program thread and the event loop's (the tone player) call
// the mixer at the same time, as they do the real one.
struct Mixer {
    bool open = false;
    bool stalled = false;
    std::vector<Play> channels;
    Play music;
};

std::mutex Lock;
Mixer Device;

// Moves a play on to the clock; it ends once it has played to its end. Lock held.
void Update(Play& play) {
    const std::uint32_t now = TicksMs();
    if (play.sound != nullptr && !play.paused && !Device.stalled) {
        play.playedMs += now - play.lastTick;
    }
    play.lastTick = now;
    if (play.sound != nullptr && !play.repeat && play.playedMs >= play.endMs) {
        play = Play{};
    }
}

void UpdateAll() {
    for (Play& play : Device.channels) {
        Update(play);
    }
    Update(Device.music);
}

Play* ChannelOf(int channel) {
    if (channel < 0 || static_cast<std::size_t>(channel) >= Device.channels.size()) {
        return nullptr;
    }
    Play* play = &Device.channels[static_cast<std::size_t>(channel)];
    Update(*play);
    return play;
}

void Start(Play& play, const void* sound, double lengthMs, bool repeat) {
    play = Play{sound, lengthMs, repeat, false, 0.0, TicksMs()};
}

// A sound file as far as the null mixer plays it.
struct FileSound {
    double seconds = 0.0;
    bool mp3 = false;
};

// A WAV ("RIFF") or AIFF ("FORM") file: its chunks up to the format and the samples.
std::optional<FileSound> ReadChunked(std::FILE* file, bool wave) {
    double rateHz = 0.0;
    double frameBytes = 0.0;
    double frames = -1.0;
    std::uint64_t offset = 12;
    std::array<std::uint8_t, 18> head{};
    for (int chunk = 0; chunk < 64 && ReadFileAt(file, offset, head.data(), 8); ++chunk) {
        const std::uint64_t size =
            wave ? LittleEndianNumber(&head[4], 4) : BigEndianNumber(&head[4], 4);
        const bool format = std::equal(head.begin(), head.begin() + 4, wave ? "fmt " : "COMM");
        if (format && ReadFileAt(file, offset + 8, head.data(), head.size())) {
            if (wave) {
                rateHz = static_cast<double>(LittleEndianNumber(&head[4], 4));
                frameBytes = static_cast<double>(LittleEndianNumber(&head[12], 2));
            } else {
                frames = static_cast<double>(BigEndianNumber(&head[2], 4));
                // The rate as an 80-bit extended number: exponent, then a 64-bit mantissa whose
                // top 32 bits are all a test's rate needs.
                const int exponent =
                    static_cast<int>(BigEndianNumber(&head[8], 2) & 0x7FFF) - 16383 - 31;
                rateHz =
                    static_cast<double>(BigEndianNumber(&head[10], 4)) * std::pow(2.0, exponent);
            }
        } else if (wave && std::equal(head.begin(), head.begin() + 4, "data")) {
            frames = frameBytes > 0.0 ? static_cast<double>(size) / frameBytes : -1.0;
        }
        offset += 8 + size + (size & 1);
    }
    if (rateHz <= 0.0 || frames < 0.0) {
        return std::nullopt;
    }
    return FileSound{frames / rateHz, false};
}

// An MP3 file: its frames, counted by their headers (layer III, no free bit rate).
std::optional<FileSound> ReadMp3(std::FILE* file) {
    // Bit rates in kbit/s by MPEG-1 and MPEG-2 (also 2.5); sample rates by version.
    constexpr int Mpeg1Rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    constexpr int Mpeg2Rates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    constexpr int SampleRates[4][3] = {
        {11025, 12000, 8000 },
        {0,     0,     0    },
        {22050, 24000, 16000},
        {44100, 48000, 32000},
    };
    double seconds = 0.0;
    std::uint64_t offset = 0;
    std::uint8_t head[4];
    while (ReadFileAt(file, offset, head, sizeof head) && head[0] == 0xFF &&
           (head[1] & 0xE0) == 0xE0) {
        const int version = head[1] >> 3 & 3;
        const int bitRateIndex = head[2] >> 4;
        const int rateIndex = head[2] >> 2 & 3;
        if ((head[1] >> 1 & 3) != 1 || version == 1 || bitRateIndex == 0 || bitRateIndex == 15 ||
            rateIndex == 3) {
            break;
        }
        const bool mpeg1 = version == 3;
        const int sampleRate = SampleRates[version][rateIndex];
        const int bitRate = (mpeg1 ? Mpeg1Rates : Mpeg2Rates)[bitRateIndex] * 1000;
        const int samples = mpeg1 ? 1152 : 576;
        offset +=
            static_cast<std::uint64_t>(samples / 8 * bitRate / sampleRate + (head[2] >> 1 & 1));
        seconds += static_cast<double>(samples) / sampleRate;
    }
    if (seconds == 0.0) {
        return std::nullopt;
    }
    return FileSound{seconds, true};
}

std::optional<FileSound> ReadSound(std::FILE* file) {
    std::uint8_t kind[12];
    if (ReadFileAt(file, 0, kind, sizeof kind)) {
        if (std::equal(kind, kind + 4, "RIFF") && std::equal(kind + 8, kind + 12, "WAVE")) {
            return ReadChunked(file, true);
        }
        if (std::equal(kind, kind + 4, "FORM") && std::equal(kind + 8, kind + 12, "AIFF")) {
            return ReadChunked(file, false);
        }
    }
    return ReadMp3(file);
}

double MillisecondsOf(std::uint32_t bytes) {
    return 1000.0 * bytes / BytesPerFrame / SampleRateHz;
}

} // namespace

namespace null {

void StallSoundOutput(bool stalled) {
    const std::lock_guard lock(Lock);
    UpdateAll();
    Device.stalled = stalled;
}

} // namespace null

void PrepareAudio() {}

AudioDeviceOpening OpenAudioDevice(int channelCount, std::uint32_t) {
    const std::lock_guard lock(Lock);
    Device = Mixer{};
    Device.open = true;
    Device.channels.resize(static_cast<std::size_t>(channelCount));
    return AudioDeviceOpening::Open;
}

void CloseAudioDevice() {
    const std::lock_guard lock(Lock);
    Device = Mixer{};
}

bool SoundOutputStalled() {
    const std::lock_guard lock(Lock);
    return Device.stalled;
}

double MeasureMusicSeconds(std::FILE* file) {
    if (const std::lock_guard lock(Lock); !Device.open) {
        return -1.0;
    }
    const std::optional<FileSound> sound = ReadSound(file);
    return sound && std::fseek(file, 0, SEEK_SET) == 0 ? sound->seconds : -1.0;
}

SoundChunk* LoadSoundChunk(std::FILE* file) {
    const std::optional<FileSound> sound = ReadSound(file);
    std::fclose(file);
    const std::lock_guard lock(Lock);
    if (!sound || !Device.open) {
        return nullptr;
    }
    const auto frames = static_cast<std::uint32_t>(sound->seconds * SampleRateHz);
    return new SoundChunk{frames * BytesPerFrame, nullptr};
}

SoundChunk* TakeRawSamples(std::unique_ptr<std::uint8_t[]> samples, std::uint32_t byteCount) {
    const std::lock_guard lock(Lock);
    if (!Device.open) {
        return nullptr;
    }
    return new SoundChunk{byteCount, std::move(samples)};
}

std::uint32_t SoundChunkBytes(const SoundChunk* chunk) {
    return chunk->bytes;
}

void FreeSoundChunk(SoundChunk* chunk) {
    {
        const std::lock_guard lock(Lock);
        for (Play& play : Device.channels) {
            if (play.sound == chunk) {
                play = Play{};
            }
        }
    }
    delete chunk;
}

bool PlayChunk(int channel, SoundChunk* chunk, bool repeat, std::int32_t limitMs) {
    const std::lock_guard lock(Lock);
    Play* play = ChannelOf(channel);
    if (play == nullptr) {
        return false;
    }
    const double lengthMs = MillisecondsOf(chunk->bytes);
    Start(*play, chunk, limitMs > 0 ? std::min<double>(lengthMs, limitMs) : lengthMs, repeat);
    return true;
}

bool ChannelPlaying(int channel) {
    const std::lock_guard lock(Lock);
    const Play* play = ChannelOf(channel);
    return play != nullptr && play->sound != nullptr;
}

void HaltChannel(int channel) {
    const std::lock_guard lock(Lock);
    if (Play* play = ChannelOf(channel)) {
        *play = Play{};
    }
}

void PauseChannel(int channel) {
    const std::lock_guard lock(Lock);
    if (Play* play = ChannelOf(channel)) {
        play->paused = true;
    }
}

void ResumeChannel(int channel) {
    const std::lock_guard lock(Lock);
    if (Play* play = ChannelOf(channel)) {
        play->paused = false;
    }
}

void SetChannelVolume(int, int) {}

void SetChannelPosition(int, int, int) {}

Music* OpenMusic(std::FILE* file) {
    const std::optional<FileSound> sound = ReadSound(file);
    std::fclose(file);
    const std::lock_guard lock(Lock);
    if (!sound || !Device.open) {
        return nullptr;
    }
    return new Music{sound->seconds, sound->mp3};
}

double MusicSeconds(const Music* music) {
    return music->seconds;
}

bool MusicIsMp3(const Music* music) {
    return music->mp3;
}

void FreeMusic(Music* music) {
    {
        const std::lock_guard lock(Lock);
        if (Device.music.sound == music) {
            Device.music = Play{};
        }
    }
    delete music;
}

bool PlayMusic(Music* music, bool repeat) {
    const std::lock_guard lock(Lock);
    Start(Device.music, music, music->seconds * 1000.0, repeat);
    return true;
}

bool MusicPlaying() {
    const std::lock_guard lock(Lock);
    Update(Device.music);
    return Device.music.sound != nullptr;
}

void HaltMusic() {
    const std::lock_guard lock(Lock);
    Device.music = Play{};
}

void PauseMusic() {
    const std::lock_guard lock(Lock);
    Update(Device.music);
    Device.music.paused = true;
}

void ResumeMusic() {
    const std::lock_guard lock(Lock);
    Update(Device.music);
    Device.music.paused = false;
}

void SetMusicVolume(int) {}

void RewindMusic() {
    const std::lock_guard lock(Lock);
    Update(Device.music);
    Device.music.playedMs = 0.0;
}

void SeekMusic(double seconds) {
    const std::lock_guard lock(Lock);
    Update(Device.music);
    Device.music.playedMs = seconds * 1000.0;
    Update(Device.music);
}

bool AnythingPlaying() {
    const std::lock_guard lock(Lock);
    UpdateAll();
    return Device.music.sound != nullptr ||
           std::any_of(Device.channels.begin(), Device.channels.end(),
                       [](const Play& play) { return play.sound != nullptr; });
}

} // namespace platform
