// The sound code's side of the platform's mixer: which files it is given (regular files only,
// checked by their header before anything decodes them), sound data shared by several slots, the
// device opened within a time limit, and a resting output woken by what starts to play. The rest
// of the mixer is called in platform/audio.h directly. Any thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio.h"

namespace runtime {

using platform::BytesPerFrame;
using platform::MaximumVolume;
using platform::SampleRateHz;

// Sound data held whole in memory; several slots may share one (see ShareSoundData).
struct SoundData;

// How long the device may take to open before the program goes on without it.
inline constexpr std::uint32_t DeviceOpenLimitMs = 2000;

// Opens the device with `channelCount` mixer channels (see platform::OpenAudioDevice) and lets a
// resting output ask whether anything plays. False only when no device at all opens. A device
// that has not opened within DeviceOpenLimitMs is left to itself and the program goes on without
// sound, saying so on standard error: no sound can then be made.
bool OpenAudioDevice(int channelCount);

// Loads a whole sound file; nullptr when the file is no regular file, is unreadable, cut short,
// of no known kind or would take more than LargestSoundBytes (sound_file_header.h) decoded.
SoundData* LoadSoundData(const char* path);
// Sound data over frames already in the device format (see platform::TakeRawSamples).
SoundData* TakeRawSamples(std::unique_ptr<std::uint8_t[]> samples, std::uint32_t byteCount);
std::uint32_t SoundDataBytes(const SoundData* data);
// One more slot plays the data; ReleaseSoundData frees it when its last slot lets it go.
void ShareSoundData(SoundData* data);
void ReleaseSoundData(SoundData* data);

// Opens a file for the music player, which streams it (a WAV or AIFF file is checked by its
// header, never loaded); nullptr when it is no regular file, is cut short or of no known kind.
platform::Music* LoadStreamMusic(const char* path);

// Starting and resuming: as the platform's calls of the same kind, and a sound output resting
// while nothing played starts again.
bool PlayOnChannel(int channel, SoundData* data, bool repeat, std::int32_t limitMs);
void ResumeChannelPlay(int channel);
bool PlayStreamMusic(platform::Music* music, bool repeat);
void ResumeStreamMusic();

} // namespace runtime
