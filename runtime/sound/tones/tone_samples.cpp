#include "runtime/sound/tones/tone_samples.h"

#include <algorithm>

#include "runtime/sound/mixer.h"

namespace runtime {

namespace {

constexpr double FullScale = 32767.0;

// A triangle wave's phase, from 0 up to 1, down to -1 and back, moved by a fixed step a frame.
struct TrianglePhase {
    double value = 0.0;
    bool rising = true;

    // Above 11025 Hz a step passes more than one peak: folding only once would leave the phase
    // outside -1 to 1, growing with every frame, and the samples far outside 16 bits. Folding
    // until it is back between the peaks gives the same phase as one fold wherever one fold
    // suffices.
    void Advance(double step) {
        value += rising ? step : -step;
        while (rising ? value >= 1.0 : value <= -1.0) {
            value = rising ? 2.0 - value : -2.0 - value;
            rising = !rising;
        }
    }
};

// The same sample in the left and the right channel, little-endian.
void WriteFrame(std::uint8_t* frame, std::int16_t sample) {
    const auto bits = static_cast<std::uint16_t>(sample);
    const auto low = static_cast<std::uint8_t>(bits & 0xFF);
    const auto high = static_cast<std::uint8_t>(bits >> 8);
    frame[0] = low;
    frame[1] = high;
    frame[2] = low;
    frame[3] = high;
}

} // namespace

ToneSamples MakeToneSamples(double frequencyHz, double seconds, double volume) {
    const double exactFrames = SampleRateHz * seconds;
    const auto frameCount = std::max<std::uint32_t>(static_cast<std::uint32_t>(exactFrames), 1);
    ToneSamples tone;
    tone.frameCount = frameCount;
    tone.byteCount = frameCount * BytesPerFrame;
    tone.samples = std::make_unique<std::uint8_t[]>(tone.byteCount);

    const double amplitude = volume * FullScale;
    const double step = exactFrames == 0.0 ? 0.0 : frequencyHz * 4.0 * seconds / exactFrames;
    TrianglePhase phase;
    std::int32_t previousSample = 1;
    std::uint32_t lastRise = 0;
    for (std::uint32_t i = 0; i < frameCount; ++i) {
        const auto sample = static_cast<std::int16_t>(phase.value * amplitude);
        WriteFrame(&tone.samples[std::size_t{i} * BytesPerFrame], sample);
        if (sample > 0 && previousSample <= 0) {
            lastRise = i;
        }
        previousSample = sample;
        phase.Advance(step);
    }
    if (lastRise != 0) {
        tone.byteCount = lastRise * BytesPerFrame;
    }
    return tone;
}

} // namespace runtime
