/*
 * Turns a program's volume and point in space into what the mixer takes. A slot sound gets an
 * angle and a distance step for its channel, while the stream sound has its distance folded into
 * its music volume. Both setters look the handle up with the volume capability, refuse bad
 * numbers, store the new value in the sound's state and then pass the result to the platform.
 */
#include "runtime/sound/files/sound_balance.h"

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "runtime/core/errors.h"
#include "runtime/sound/files/requirements.h"
#include "runtime/sound/files/sound_state.h"
#include "runtime/sound/mixer.h"

namespace runtime {

namespace {

constexpr double DegreesPerRadian = 57.295779513;
// The mixer's 256 distance steps span 1000 units.
constexpr double UnitsPerDistanceStep = 1000.0 / 256.0;
constexpr double FarthestDistance = 1000.0;

int ScaledLevel(float volume, float factor) {
    return static_cast<int>(static_cast<float>(VolumeLevel(volume)) * factor);
}

} // namespace

int VolumeLevel(double volume) {
    // The cast drops the fraction, so 0.5 gives 64.5 and then 64. Full volume gives 129, which the
    // cap brings down to the maximum.
    return std::min(static_cast<int>(volume * 129.0), MaximumVolume);
}

int BalanceAngle(double x, double z) {
    // With x first, the angle is measured from straight ahead towards the right: (1, 0) gives 90,
    // and (-1, 0) gives -90, which becomes 270.
    double degrees = std::atan2(x, z) * DegreesPerRadian;
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    const int angle = static_cast<int>(std::floor(degrees + 0.5));
    // An angle just left of ahead, such as 359.8, rounds up to 360, which is outside the range and
    // means 0.
    return angle == 360 ? 0 : angle;
}

int BalanceDistance(double x, double y, double z) {
    // The upper limit keeps the result at 255: 999.9 / 3.90625 is 255.97, while 1000 would give
    // 256.
    const double distance = std::clamp(std::sqrt(x * x + y * y + z * z), 1.0, 999.9);
    return static_cast<int>(distance / UnitsPerDistanceStep);
}

float DistanceFactor(double x, double y, double z) {
    double distance = std::sqrt(x * x + y * y + z * z);
    if (distance < 1.0) {
        distance = 0.0;
    }
    distance = std::min(distance, FarthestDistance);
    return static_cast<float>((FarthestDistance - distance) / FarthestDistance);
}

void SetSoundBalance(SoundHandle handle, double x, double y, double z) {
    const FoundSound sound = FindSound(handle, VolumeCapability);
    if (!sound.found) {
        return;
    }
    // A point that is no number has neither angle nor distance.
    if (std::isnan(x) || std::isnan(y) || std::isnan(z)) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    // A found sound without a slot is the stream sound. Its volume and distance factor are stored
    // apart, so that changing one keeps the effect of the other.
    if (sound.slot == nullptr) {
        StreamSound.distanceFactor = DistanceFactor(x, y, z);
        platform::SetMusicVolume(ScaledLevel(StreamSound.volume, StreamSound.distanceFactor));
        return;
    }
    // A point on the listener's vertical axis has no direction: it is taken as straight ahead.
    if (x == 0.0 && z == 0.0) {
        z = 1.0;
    }
    SoundSlot& slot = *sound.slot;
    slot.x = static_cast<float>(x);
    slot.y = static_cast<float>(y);
    slot.z = static_cast<float>(z);
    platform::SetChannelPosition(sound.channel, BalanceAngle(x, z), BalanceDistance(x, y, z));
}

void SetSoundVolume(SoundHandle handle, double volume) {
    const FoundSound sound = FindSound(handle, VolumeCapability);
    if (!sound.found) {
        return;
    }
    if (!(volume >= 0.0 && volume <= 1.0)) { // a volume that is no number is refused too
        RaiseError(IllegalFunctionCall);
        return;
    }
    if (sound.slot == nullptr) {
        StreamSound.volume = static_cast<float>(volume);
        platform::SetMusicVolume(ScaledLevel(StreamSound.volume, StreamSound.distanceFactor));
        return;
    }
    sound.slot->volume = static_cast<float>(volume);
    platform::SetChannelVolume(sound.channel,
                               ScaledLevel(sound.slot->volume, sound.slot->volumeFactor));
}

} // namespace runtime
