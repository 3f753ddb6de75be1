#include "runtime/sound/tones/tone_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace runtime {
namespace {

// The left samples of every frame in the buffer, checking that the right ones match them.
std::vector<std::int16_t> LeftSamples(const ToneSamples& tone) {
    std::vector<std::int16_t> samples;
    for (std::uint32_t i = 0; i < tone.frameCount; ++i) {
        const std::uint8_t* frame = &tone.samples[std::size_t{i} * 4];
        const auto left = static_cast<std::int16_t>(frame[0] | (frame[1] << 8));
        const auto right = static_cast<std::int16_t>(frame[2] | (frame[3] << 8));
        EXPECT_EQ(left, right) << "frame " << i;
        samples.push_back(left);
    }
    return samples;
}

// Frames where the wave turns from 0 or below to above 0 (frame 0 counts as following a 1).
std::vector<std::uint32_t> RisingStarts(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint32_t> starts;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] > 0 && samples[i - 1] <= 0) {
            starts.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return starts;
}

TEST(ToneSamples, LengthsFollowTheDurationAndTheCutAtTheLastRise) {
    struct Case {
        const char* name;
        double frequencyHz;
        double seconds;
        std::uint32_t frameCount;
        std::uint32_t byteCount;
    };
    const Case cases[] = {
        {"the bell: 4410 frames, played up to its 157th rise", 783.99, 0.2,   4410,  17552},
        {"440 Hz for half a second, cut at its last rise",     440.0,  0.5,   11025, 43900},
        {"0 Hz is silence for the whole duration",             0.0,    0.5,   11025, 44100},
        {"0 seconds still makes one frame",                    440.0,  0.0,   1,     4    },
        {"shorter than a period: ends after its first frame",  100.0,  0.001, 22,    4    },
    };
    for (const Case& c : cases) {
        const ToneSamples tone = MakeToneSamples(c.frequencyHz, c.seconds, 1.0);
        EXPECT_EQ(tone.frameCount, c.frameCount) << c.name;
        EXPECT_EQ(tone.byteCount, c.byteCount) << c.name;
    }
}

TEST(ToneSamples, TheBellIsATriangleInBothChannelsCutWhereItsLastPeriodRises) {
    const ToneSamples tone = MakeToneSamples(783.99, 0.2, 1.0);
    const std::vector<std::int16_t> samples = LeftSamples(tone);
    const std::vector<std::uint32_t> rises = RisingStarts(samples);

    // Up from 0 by a fixed step (4 x 783.99 / 22050 of full scale a frame), peaking just short
    // of full scale, down through 0 to the negative peak and back.
    const std::vector<std::int16_t> start(samples.begin(), samples.begin() + 8);
    EXPECT_EQ(start, (std::vector<std::int16_t>{0, 4660, 9320, 13980, 18640, 23300, 27960, 32620}));
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 32620);
    EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), -32765);
    // 22050 / 783.99 = 28.1 frames a period.
    ASSERT_EQ(rises.size(), 157u);
    EXPECT_EQ(rises.front(), 1u);
    for (std::size_t i = 1; i < rises.size(); ++i) {
        EXPECT_GE(rises[i] - rises[i - 1], 28u);
        EXPECT_LE(rises[i] - rises[i - 1], 29u);
    }
    // The played part ends on the last rising start: it stops below zero, not mid-period.
    EXPECT_EQ(tone.byteCount, rises.back() * 4);
    EXPECT_LE(samples[rises.back() - 1], 0);
    EXPECT_GT(tone.frameCount - rises.back(), 0u);
    EXPECT_LT(tone.frameCount - rises.back(), 29u);
}

TEST(ToneSamples, SilenceIsAllZeroAndVolumeScalesTheAmplitude) {
    const std::vector<std::int16_t> silence = LeftSamples(MakeToneSamples(0.0, 0.5, 1.0));
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](auto s) { return s == 0; }));

    const std::vector<std::int16_t> half = LeftSamples(MakeToneSamples(440.0, 0.1, 0.5));
    EXPECT_LE(*std::max_element(half.begin(), half.end()), 16384);
    EXPECT_GT(*std::max_element(half.begin(), half.end()), 16000);
    EXPECT_GE(*std::min_element(half.begin(), half.end()), -16384);
}

TEST(ToneSamples, TonesAboveAQuarterOfTheRateStayATriangleWithinFullScale) {
    // A frame's step then passes both peaks: the samples are the triangle's own values at each
    // frame (4 x frequency / 22050 quarter periods apart), never beyond full scale.
    for (const double frequencyHz : {11100.0, 16000.0, 32767.0}) {
        const std::vector<std::int16_t> samples =
            LeftSamples(MakeToneSamples(frequencyHz, 0.1, 1.0));
        const double step = frequencyHz * 4.0 / 22050.0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double quarter = std::fmod(static_cast<double>(i) * step, 4.0);
            const double phase = quarter < 1.0   ? quarter
                                 : quarter < 3.0 ? 2.0 - quarter
                                                 : quarter - 4.0;
            ASSERT_NEAR(samples[i], phase * 32767.0, 2.0) << frequencyHz << " Hz, frame " << i;
        }
    }
}

} // namespace
} // namespace runtime
