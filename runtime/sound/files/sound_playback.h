// Playing sounds: starting, stopping and pausing them, asking whether and how far they play,
// and the limits that cut a play short. Every operation starts audio first and takes the
// handles of sound_files.h; handle 0 does nothing and gives 0. A handle that names no sound or
// a closed one raises 5, as does an operation that needs a capability the sound lacks.
#pragma once

#include <cstdint>

#include "runtime/sound/files/sound_handle.h"
#include "runtime/sound/files/sound_state.h"

namespace runtime {

// Starts the sound from its beginning, or resumes it if paused. A play the mixer refuses
// leaves the sound not playing, without an error.
void PlaySound(SoundHandle handle);

// PlaySound for the tone queue's player: a slot sound it found open with FindOpenSound while
// holding SoundDataLock, which it holds still. Raises nothing.
void PlayOpenSlotSound(const FoundSound& sound, SoundHandle handle);

// Stops the sound and starts it repeating endlessly; raises 5 while a limit is set.
void LoopSound(SoundHandle handle);

// Stops the sound at once.
void StopSound(SoundHandle handle);

// Needs "PAUSE": pauses a playing sound; PlaySound resumes it.
void PauseSound(SoundHandle handle);

// -1 while the sound plays and is not paused, else 0.
std::int32_t SoundPlaying(SoundHandle handle);

// Needs "PAUSE": -1 while paused, else 0.
std::int32_t SoundPaused(SoundHandle handle);

// The most seconds a position or a limit may name: its milliseconds fit 32 bits.
inline constexpr double LongestSoundSeconds = 2147483.647;

// Seconds played; 0 when not playing.
double SoundPosition(SoundHandle handle);

// The stream sound of an MP3 file with "SETPOS" only: moves the play position (at once while
// playing, else at the next start). Raises 5 for seconds outside 0 to LongestSoundSeconds (or no
// number) and for a looping sound.
void SetSoundPosition(SoundHandle handle, double seconds);

// Needs "LEN": the length in seconds.
double SoundLength(SoundHandle handle);

// Seconds a play lasts at most from the next start on; 0 plays the whole sound. A slot sound is
// cut by the mixer, the stream sound by the event loop's CheckSoundLimit. Raises 5 for seconds
// beyond LongestSoundSeconds either way or no number.
void SetSoundLimit(SoundHandle handle, double seconds);

// The event loop's check in every input pass (main thread): stops a limited stream sound that
// has played up to its limit, and disarms the limit.
void CheckSoundLimit();

} // namespace runtime
