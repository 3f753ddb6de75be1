// The measurable parts of the game's generated sound files, read back with SDL's strict WAV
// reader: format and length, headroom, matching loudness, and no clicks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// One sound file to check, with its rough length; the length test allows 0.35 s either way.
struct GameSound {
    const char* name;
    double seconds; // about
};

// The first entry also supplies the samples to which the last test adds a step, so that file must
// itself be free of high-band noise.
constexpr GameSound GameSounds[] = {
    {"zit.wav",      2.0},
    {"fhg.wav",      3.0},
    {"tryagain.wav", 2.0},
    {"doya.wav",     3.0},
};

// The file's samples from -1 to 1; fails the test unless it is 22050 Hz 16-bit mono.
std::vector<double> LoadSamples(const char* name) {
    // Set before the load so that SDL rejects a file cut short instead of returning the part it
    // could read.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    const std::string path = std::string(GAME_SOUND_DIR) + "/" + name;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The empty result after a failure reaches the caller, which must not read its first or last
    // sample.
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return {};
    }
    EXPECT_EQ(spec.freq, 22050) << name;
    EXPECT_EQ(spec.format, AUDIO_S16LSB) << name;
    EXPECT_EQ(spec.channels, 1) << name;
    // SDL gives the length in bytes, and each sample takes two.
    std::vector<double> samples(length / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The low byte comes first. The cast to 16 bits brings back the sign: bytes FF FF make
        // 65535, which becomes -1.
        const auto value = static_cast<std::int16_t>(buffer[2 * i] | (buffer[2 * i + 1] << 8));
        // Dividing by 32768 maps -32768 to exactly -1, while the highest sample, 32767, stays just
        // under 1.
        samples[i] = value / 32768.0;
    }
    SDL_FreeWAV(buffer);
    return samples;
}

// An empty vector gives 0/0, which is not a number, and comparisons with that fail.
double MeanSquare(const std::vector<double>& samples) {
    double sum = 0.0;
    for (double sample : samples) {
        sum += sample * sample;
    }
    return sum / static_cast<double>(samples.size());
}

// The factor is 10, not 20, because the input is a ratio of powers: a mean square of 0.01 gives
// -20 dB.
double Decibels(double powerRatio) {
    return 10.0 * std::log10(powerRatio);
}

// A click is broadband, while the instruments have nothing above 6 kHz: the loudest energy
// above 8.5 kHz in any Hann-windowed stretch of 256 samples, in dB against the whole file's
// mean square.
double WorstHighBandDecibels(const std::vector<double>& samples) {
    constexpr std::size_t Size = 256;
    // 8500 * 256 / 22050 is 98 in whole numbers, so the sum starts at bin 99, about 8527 Hz, and
    // runs to bin 128, half the sample rate.
    constexpr std::size_t FirstBin = 8500 * Size / 22050 + 1;
    std::vector<double> window(Size);
    std::vector<double> cosines(Size);
    std::vector<double> sines(Size);
    for (std::size_t n = 0; n < Size; ++n) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(n) / Size;
        // The window fades to 0 at its edges, so cutting a stretch out of a steady tone does not
        // itself look like a click.
        window[n] = 0.5 - 0.5 * std::cos(angle);
        cosines[n] = std::cos(angle);
        sines[n] = std::sin(angle);
    }
    double worst = 0.0;
    // Stretches overlap by half, so a click at the faded edge of one lies near the middle of the
    // next.
    for (std::size_t start = 0; start + Size <= samples.size(); start += Size / 2) {
        double energy = 0.0;
        for (std::size_t bin = FirstBin; bin <= Size / 2; ++bin) {
            double real = 0.0;
            double imaginary = 0.0;
            for (std::size_t n = 0; n < Size; ++n) {
                const double value = window[n] * samples[start + n];
                // The tables hold one full turn, so bin * n wraps modulo 256 instead of needing a
                // new cosine and sine.
                real += value * cosines[bin * n % Size];
                imaginary -= value * sines[bin * n % Size];
            }
            energy += real * real + imaginary * imaginary;
        }
        // This is energy summed over the stretch, not averaged per sample; the -50 and -40 dB
        // limits below hold for this scale only.
        worst = std::max(worst, energy / Size);
    }
    return Decibels(worst / MeanSquare(samples));
}

TEST(GameSoundsTest, EachIsA22050Hz16BitFileOfAboutItsLength) {
    for (const GameSound& sound : GameSounds) {
        const std::vector<double> samples = LoadSamples(sound.name);
        EXPECT_NEAR(static_cast<double>(samples.size()) / 22050.0, sound.seconds, 0.35)
            << sound.name;
    }
}

TEST(GameSoundsTest, PeaksStayBelowFullScaleAndTheFourAreEquallyLoud) {
    // Both start beyond the expected range: samples within -1 to 1 cannot exceed 0 dB, and each
    // file must be above -24 dB.
    double quietest = 0.0;
    double loudest = -100.0;
    for (const GameSound& sound : GameSounds) {
        const std::vector<double> samples = LoadSamples(sound.name);
        double peak = 0.0;
        for (double sample : samples) {
            peak = std::max(peak, std::abs(sample));
        }
        EXPECT_LT(peak, 0.9) << sound.name;
        const double rms = Decibels(MeanSquare(samples));
        EXPECT_GT(rms, -24.0) << sound.name;
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
    }
    // 3 dB is about a factor of two in mean square.
    EXPECT_LE(loudest - quietest, 3.0);
}

TEST(GameSoundsTest, SoundsStartAndEndInSilenceWithoutClicks) {
    for (const GameSound& sound : GameSounds) {
        const std::vector<double> samples = LoadSamples(sound.name);
        // front() and back() need at least one sample, so a failed load must stop the test here.
        ASSERT_FALSE(samples.empty());
        EXPECT_LT(std::abs(samples.front()), 0.001) << sound.name;
        EXPECT_LT(std::abs(samples.back()), 0.001) << sound.name;
        EXPECT_LT(WorstHighBandDecibels(samples), -50.0) << sound.name;
    }
    // The measure has teeth: a step of 2 % of full scale, a faint click, shows.
    std::vector<double> clicked = LoadSamples(GameSounds[0].name);
    // The offset stays on to the end, so the only jump is the one at a third of the length.
    for (std::size_t i = clicked.size() / 3; i < clicked.size(); ++i) {
        clicked[i] += 0.02;
    }
    EXPECT_GT(WorstHighBandDecibels(clicked), -40.0);
}

} // namespace
