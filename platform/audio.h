// The audio device and its mixer: sound data decoded whole and played on numbered channels, and
// one music player that streams a file. Files reach it already opened (the sound code decides
// which files are safe to hand over). Two backends: platform/sdl for the program, platform/null
// with a clock the tests move. The mixer plays on its own thread; every call may come from any
// thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace platform {

// The device format: every length in the sound code is a byte count / SampleRateHz / 4.
inline constexpr int SampleRateHz = 22050;
inline constexpr int BytesPerFrame = 4; // signed 16-bit little-endian, stereo
inline constexpr int DeviceBufferFrames = 1024;
inline constexpr int MaximumVolume = 128;

// Sound data in the device format.
struct SoundChunk;
// A file opened for the music player.
struct Music;

// Settles the mixer's settings. Called once on the main thread before any other thread starts.
void PrepareAudio();

enum class AudioDeviceOpening { Open, Failed, TimedOut };

// Opens the device in the format above with `channelCount` channels. When the system's device
// cannot be opened, plays into nothing instead, so that a machine without sound still runs the
// program: Failed only when not even that opens. TimedOut when the device has not answered within
// `limitMs`: the opening is left to itself and the device stays unusable (loads give nothing).
AudioDeviceOpening OpenAudioDevice(int channelCount, std::uint32_t limitMs);
void CloseAudioDevice();

// How long the output may go without mixing before it counts as stalled: several of the device's
// buffers, so that a running output is never taken for a stalled one.
inline constexpr std::uint32_t OutputStallMs = 200;
// Whether the output has mixed nothing for OutputStallMs, or never: a device that stopped taking
// samples, or a browser that has not started its output. Sounds on it stand still.
bool SoundOutputStalled();

// How long the music player would play the file, in seconds; below 0 when it cannot read or
// time it, or no device is open. The file stays open, back at its start (below 0 when it cannot
// be put back).
double MeasureMusicSeconds(std::FILE* file);

// Decodes a whole sound file to the device format. Takes the file, which is closed either way;
// nullptr when it is of no known kind, unreadable or no device is open.
SoundChunk* LoadSoundChunk(std::FILE* file);
// Sound data over frames already in the device format, taken as they stand; the buffer belongs to
// the chunk from now on. `byteCount` may be less than the buffer holds. nullptr without a device.
SoundChunk* TakeRawSamples(std::unique_ptr<std::uint8_t[]> samples, std::uint32_t byteCount);
std::uint32_t SoundChunkBytes(const SoundChunk* chunk);
// Stops the channels that still play it.
void FreeSoundChunk(SoundChunk* chunk);

// Plays a chunk on a channel once (cut off after `limitMs` when that is above 0) or repeating
// endlessly. False when the mixer refuses.
bool PlayChunk(int channel, SoundChunk* chunk, bool repeat, std::int32_t limitMs);
// True while the channel plays or is paused.
bool ChannelPlaying(int channel);
// Stopping a channel also drops its position effect.
void HaltChannel(int channel);
void PauseChannel(int channel);
void ResumeChannel(int channel);
// 0 to MaximumVolume; nothing happens without a device.
void SetChannelVolume(int channel, int volume);
// Angle in whole degrees (0 ahead, 90 right), distance 0 (near) to 255 (far).
void SetChannelPosition(int channel, int angleDegrees, int distance);

// Opens a file for the music player. Takes the file, which is closed with the music, or at once
// when nullptr is returned: a file of no known kind, or no device open.
Music* OpenMusic(std::FILE* file);
// How long the music plays, in seconds; below 0 when the player cannot tell.
double MusicSeconds(const Music* music);
bool MusicIsMp3(const Music* music);
// Frees the music, stopping it first if it plays.
void FreeMusic(Music* music);
// Plays once or repeating endlessly; false when the player refuses.
bool PlayMusic(Music* music, bool repeat);
// True while music plays or is paused.
bool MusicPlaying();
void HaltMusic();
void PauseMusic();
void ResumeMusic();
void SetMusicVolume(int volume);
void RewindMusic();
void SeekMusic(double seconds);

// Whether any channel or the music plays or is paused.
bool AnythingPlaying();

} // namespace platform
