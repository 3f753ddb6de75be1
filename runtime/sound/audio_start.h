// The audio start: the first sound operation of the program opens the device, and the device
// stays open until the process exits.
#pragma once

#include <cstdint>

namespace runtime {

// The process's exit status when not even the silent driver gives an audio device.
inline constexpr int ExitAudioDeviceFailed = 10001;

// The silence queued at the start: 8192 frames, about 0.37 s.
inline constexpr std::uint32_t StartSilenceBytes = 32768;

// Called first by every sound operation; does its work once. Opens the device (or ends the
// process with ExitAudioDeviceFailed), has it closed at exit, allocates one mixer channel a
// slot and queues a silence on the ToneQueue: the program's first slot sound.
void StartAudio();

// Whether the device's thread may be stuck (its output has stalled, or it never opened), so
// that closing the device at exit could wait for ever.
bool AudioMayHoldTheExit();

// For tests: frees every sound, closes the device and resets the ToneQueue, so that the next
// sound operation starts audio afresh.
void ResetAudio();

} // namespace runtime
