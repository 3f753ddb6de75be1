// The runtime's only use of the audio mixer: the device, sound data played on channels and the
// music player that streams one file. Kept in one file so that the rest of the sound code never
// sees the library. The mixer plays on its own thread; every call here may come from any thread.
#pragma once

#include <cstdint>
#include <memory>

namespace runtime {

// The device format: every length in the sound code is a byte count / SampleRateHz / 4.
inline constexpr int SampleRateHz = 22050;
inline constexpr int BytesPerFrame = 4; // signed 16-bit little-endian, stereo
inline constexpr int DeviceBufferFrames = 1024;
inline constexpr int MaximumVolume = 128;

// Sound data held whole in memory; several slots may share one (see ShareSoundData).
struct SoundData;
// A file opened for the music player.
struct StreamMusic;

// Settles the mixer's settings in SDL. Called once on the main thread before any other thread
// uses SDL: SDL keeps its settings in a list that is not safe to change while another thread
// reads it.
void PrepareMixer();
// How long the device may take to open before the program goes on without it.
inline constexpr std::uint32_t DeviceOpenLimitMs = 2000;

// Opens the device in the format above with `channelCount` mixer channels. When the system's
// sound device cannot be opened, plays into nothing through SDL's silent driver instead: a
// machine without sound still runs the program. False only when not even that opens. A device
// that has not opened within DeviceOpenLimitMs is left to itself and the program goes on
// without sound, saying so on standard error: no sound can then be made.
bool OpenAudioDevice(int channelCount);
void CloseAudioDevice();

// How long the output may go without mixing before it counts as stalled: several of the device's
// buffers, so that a running output is never taken for a stalled one.
inline constexpr std::uint32_t OutputStallMs = 200;
// Whether the sound output has mixed nothing for OutputStallMs, or never: a device that stopped
// taking samples, or a browser that has not started or cannot start its output. Sounds on it
// stand still in the mixer. Any thread.
bool SoundOutputStalled();

// Loads a whole sound file (WAV and the other kinds the mixer knows, converted to the device
// format); nullptr when the file is no regular file, is unreadable, cut short, of no known kind
// or would take more than LargestSoundBytes (sound_file_header.h) decoded.
SoundData* LoadSoundData(const char* path);
// Sound data over frames already in the device format, taken as they stand; the buffer belongs
// to the data from now on. `byteCount` may be less than the buffer holds.
SoundData* TakeRawSamples(std::unique_ptr<std::uint8_t[]> samples, std::uint32_t byteCount);
std::uint32_t SoundDataBytes(const SoundData* data);
// One more slot plays the data; ReleaseSoundData frees it when its last slot lets it go.
void ShareSoundData(SoundData* data);
void ReleaseSoundData(SoundData* data);

// Plays data on a channel once (cut off after `limitMs` when that is above 0) or repeating
// endlessly. False when the mixer refuses.
bool PlayOnChannel(int channel, SoundData* data, bool repeat, std::int32_t limitMs);
// True while the channel plays or is paused.
bool ChannelPlaying(int channel);
// Stopping a channel also drops its position effect.
void HaltChannel(int channel);
void PauseChannel(int channel);
void ResumeChannel(int channel);
// 0 to MaximumVolume.
void SetChannelVolume(int channel, int volume);
// Angle in whole degrees (0 ahead, 90 right), distance 0 (near) to 255 (far).
void SetChannelPosition(int channel, int angleDegrees, int distance);

// Opens a file for the music player, which streams it (a WAV or AIFF file is checked by its
// header, never loaded); nullptr when it is no regular file, is cut short or of no known kind.
StreamMusic* LoadStreamMusic(const char* path);
// How long the music plays, in seconds; below 0 when the player cannot tell.
double StreamMusicSeconds(const StreamMusic* music);
bool StreamMusicIsMp3(const StreamMusic* music);
// Frees the music, stopping it first if it plays.
void FreeStreamMusic(StreamMusic* music);
// Plays once or repeating endlessly; false when the player refuses.
bool PlayStreamMusic(StreamMusic* music, bool repeat);
// True while music plays or is paused.
bool MusicPlaying();
void HaltMusic();
void PauseMusic();
void ResumeMusic();
void SetMusicVolume(int volume);
void RewindMusic();
void SeekMusic(double seconds);

} // namespace runtime
