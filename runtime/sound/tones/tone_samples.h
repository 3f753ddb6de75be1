// Tones computed into device frames: a triangle wave of a given frequency, duration and volume,
// ready to be made a slot sound.
#pragma once

#include <cstdint>
#include <memory>

namespace runtime {

struct ToneSamples {
    // Every frame of the duration; the caller owns them until MakeRawSound takes them over.
    std::unique_ptr<std::uint8_t[]> samples;
    std::uint32_t frameCount = 0;
    // The bytes to play: the whole buffer, or up to the start of the wave's last rising period.
    std::uint32_t byteCount = 0;
};

// At least one frame, however short the duration. Frequency 0 gives silence for the whole
// duration; otherwise the tone is cut where its last rising period starts, so that it stops on
// a zero crossing instead of clicking. `volume` runs from 0 to 1; `seconds` from 0 to QueueTone's
// longest, whose bytes fit 32 bits.
ToneSamples MakeToneSamples(double frequencyHz, double seconds, double volume);

} // namespace runtime
