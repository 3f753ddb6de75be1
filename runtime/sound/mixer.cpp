#include "runtime/sound/mixer.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/files.h"
#include "platform/platform.h"
#include "runtime/sound/files/sound_file_header.h"

namespace runtime {

struct SoundData {
    platform::SoundChunk* chunk = nullptr;
    std::atomic<int> slotCount{1};
};

namespace {

// A sound file opened for the mixer, back at its start. Only a regular file is opened (a pipe
// or a device could never end); a WAV or AIFF file only when its header is one the readers take
// and every frame it announces is there, since the music player's own reader plays whatever part
// of a cut-off file is there and divides by zero on a channel count past 255; a file of another
// kind only when it is no larger than a sound may take decoded, since some of the mixer's
// readers take a file whole to find out its kind.
struct OpenedFile {
    std::FILE* stream = nullptr;
    SoundFileHeader header;
};

std::optional<OpenedFile> OpenForMixer(const char* path) {
    const std::optional<platform::RegularFile> file = platform::OpenRegularFile(path);
    if (!file) {
        return std::nullopt;
    }
    const SoundFileHeader header = ReadSoundFileHeader(file->stream, file->sizeBytes);
    const bool taken = header.waveOrAiff ? header.whole : file->sizeBytes <= LargestSoundBytes;
    if (!taken || std::fseek(file->stream, 0, SEEK_SET) != 0) {
        std::fclose(file->stream);
        return std::nullopt;
    }
    return OpenedFile{file->stream, header};
}

// Whether the file, decoded whole to the device format, stays within LargestSoundBytes. A WAV
// or AIFF file says so in its header; another kind is measured by the music player, which
// streams it (a kind it cannot measure is not loaded whole). The file is left at its start.
bool DecodedSizeSane(const OpenedFile& file) {
    if (file.header.waveOrAiff) {
        return LoadedBytes(file.header) <= LargestSoundBytes;
    }
    const double seconds = platform::MeasureMusicSeconds(file.stream);
    constexpr double LargestSeconds =
        static_cast<double>(LargestSoundBytes) / (SampleRateHz * BytesPerFrame);
    return seconds >= 0.0 && seconds <= LargestSeconds;
}

SoundData* DataOf(platform::SoundChunk* chunk) {
    if (chunk == nullptr) {
        return nullptr;
    }
    auto* data = new SoundData;
    data->chunk = chunk;
    return data;
}

// What starts to play wakes a sound output that rested while nothing did.
bool WakeOutputIf(bool started) {
    if (started) {
        platform::WakeSoundOutput();
    }
    return started;
}

} // namespace

bool OpenAudioDevice(int channelCount) {
    switch (platform::OpenAudioDevice(channelCount, DeviceOpenLimitMs)) {
    case platform::AudioDeviceOpening::Open:
        platform::SetSoundActivityCheck(platform::AnythingPlaying);
        return true;
    case platform::AudioDeviceOpening::TimedOut:
        std::fprintf(stderr,
                     "The sound device did not open within %u seconds: going on without "
                     "sound.\n",
                     static_cast<unsigned>(DeviceOpenLimitMs / 1000));
        std::fflush(stderr);
        return true;
    case platform::AudioDeviceOpening::Failed:
        break;
    }
    return false;
}

SoundData* LoadSoundData(const char* path) {
    const std::optional<OpenedFile> file = OpenForMixer(path);
    if (!file) {
        return nullptr;
    }
    if (!DecodedSizeSane(*file)) {
        std::fclose(file->stream);
        return nullptr;
    }
    return DataOf(platform::LoadSoundChunk(file->stream));
}

SoundData* TakeRawSamples(std::unique_ptr<std::uint8_t[]> samples, std::uint32_t byteCount) {
    return DataOf(platform::TakeRawSamples(std::move(samples), byteCount));
}

std::uint32_t SoundDataBytes(const SoundData* data) {
    return platform::SoundChunkBytes(data->chunk);
}

void ShareSoundData(SoundData* data) {
    data->slotCount.fetch_add(1);
}

void ReleaseSoundData(SoundData* data) {
    if (data->slotCount.fetch_sub(1) == 1) {
        platform::FreeSoundChunk(data->chunk);
        delete data;
    }
}

platform::Music* LoadStreamMusic(const char* path) {
    const std::optional<OpenedFile> file = OpenForMixer(path);
    if (!file) {
        return nullptr;
    }
    return platform::OpenMusic(file->stream);
}

bool PlayOnChannel(int channel, SoundData* data, bool repeat, std::int32_t limitMs) {
    return WakeOutputIf(platform::PlayChunk(channel, data->chunk, repeat, limitMs));
}

void ResumeChannelPlay(int channel) {
    platform::ResumeChannel(channel);
    platform::WakeSoundOutput();
}

bool PlayStreamMusic(platform::Music* music, bool repeat) {
    return WakeOutputIf(platform::PlayMusic(music, repeat));
}

void ResumeStreamMusic() {
    platform::ResumeMusic();
    platform::WakeSoundOutput();
}

} // namespace runtime
