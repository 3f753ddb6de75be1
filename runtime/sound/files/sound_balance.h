// Where a sound is heard and how loud: a slot sound's point in space becomes its channel's
// angle and distance; the stream sound's distance lowers its volume. Both need "VOL".
#pragma once

#include "runtime/sound/files/sound_handle.h"

namespace runtime {

// Places the sound at (x, y, z): x to the right, y up, z ahead of the listener. Raises 5 for a
// coordinate that is no number.
void SetSoundBalance(SoundHandle handle, double x, double y, double z);

// Volume from 0 to 1; raises 5 outside and for a volume that is no number.
void SetSoundVolume(SoundHandle handle, double volume);

// The mixer's level for a volume from 0 to 1: 0 to 128.
int VolumeLevel(double volume);

// A slot sound's channel position for a point: the angle in whole degrees (0 ahead, 90 to the
// right, 0 to 359) and the distance (0 near to 255 far). The point must not have x and z both 0.
int BalanceAngle(double x, double z);
int BalanceDistance(double x, double y, double z);

// What the stream sound's distance leaves of its volume: 1 near, 0 at 1000 and beyond.
float DistanceFactor(double x, double y, double z);

} // namespace runtime
