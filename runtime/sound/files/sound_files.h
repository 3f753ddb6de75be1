// Sound files opened, made, copied and closed. A file becomes the stream sound (handle 1, at
// most one, played from the file by the music player) or, with the "SYNC" requirement, a slot
// sound loaded whole (handles 2 and up, up to 256). Every operation starts audio first; handle
// 0 is accepted everywhere and does nothing, so a program that ignores a failed open goes on
// silently. Failures raise 5 as each operation says.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/sound/files/sound_handle.h"
#include "runtime/values/string_value.h"

namespace runtime {

// Opens a file with a requirement text (see requirements.h; `requirementsPassed` is false when
// the statement gave none). Gives 1 for the stream sound, the new handle of a slot sound, or 0
// when the file cannot be loaded, no slot is free, "SYNC" comes with "SETPOS" or "SETPOS" with
// a file that is not MP3. Raises 5 for a bad requirement text and for a second stream sound
// while the first is open and not closed.
SoundHandle OpenSound(const StringValue* name, const StringValue* requirements,
                      bool requirementsPassed);

// A slot sound over frames in the device format, which it takes over as they stand; 0 when no
// slot is free (the frames are then freed). `byteCount` may be less than the buffer holds.
SoundHandle MakeRawSound(std::unique_ptr<std::uint8_t[]> samples, std::uint32_t byteCount);

// A new slot sound sharing a slot sound's data and capabilities; 0 when no slot is free.
// Raises 5 for the stream sound.
SoundHandle CopySound(SoundHandle handle);

// The handle may no longer be used; the sound is freed once it has stopped (by this call, or
// by a later close of any sound). Raises 5 for a handle already closed.
void CloseSound(SoundHandle handle);

// Frees the closed sounds that no longer play.
void FreeClosedSounds();

// The slot sounds' part of FreeClosedSounds, for a caller that holds SoundDataLock (the tone
// queue's player, which frees the tones it has played). Either thread.
void FreeClosedSlots();

// Empties the ToneQueue, then stops and closes every sound not yet closed.
void CloseAllSounds();

// Opens a file ("SYNC" when `sync`, "VOL" when the volume is not 1), sets its volume, plays it
// and closes it: it is freed after it has ended.
void PlayFileOnce(const StringValue* name, bool sync, double volume);

// Plays a copy of a slot sound (at `volume` when `volumeGiven`) and closes the copy.
void PlayCopyOnce(SoundHandle handle, double volume, bool volumeGiven);

} // namespace runtime
