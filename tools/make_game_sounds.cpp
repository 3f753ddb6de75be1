// Synthesises the game's four sound files into the folder given on the command line: 22050 Hz,
// 16-bit mono WAV files made of notes from a few additive instruments. Every note rises and
// falls on smooth envelopes, so nothing clicks, and the four files are brought to the same
// loudness with their peaks kept below full scale.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int RateHz = 22050;
constexpr double TargetRms = 0.16;   // about -16 dB below full scale
constexpr double PeakCeiling = 0.89; // about -1 dB below full scale
// No partial sounds above this, leaving the top of the band empty: a click, being broadband,
// would show there.
constexpr double HighestPartialHz = 6000.0;

struct Partial {
    double ratio; // of the note's frequency
    double amplitude;
    double decayPerSecond; // exponential fade while the note sounds
};

struct Instrument {
    std::vector<Partial> partials;
    double attackSeconds;
    double releaseSeconds;
    double vibratoHz;
    double vibratoCents;
    // Upper partials are scaled by brightness^(n - 1); it opens from the first value to the second
    // over brightnessSeconds, as a brass player's tone opens.
    double brightnessFrom;
    double brightnessTo;
    double brightnessSeconds;
};

const Instrument Bell{
    {{1.0, 1.0, 2.5}, {2.0, 0.45, 4.0}, {3.0, 0.2, 7.0}, {4.2, 0.08, 11.0}},
    0.004,
    0.12,
    0.0,
    0.0,
    1.0,
    1.0,
    0.0
};
const Instrument Marimba{
    {{1.0, 1.0, 5.0}, {4.0, 0.3, 18.0}, {10.0, 0.06, 40.0}},
    0.003, 0.06, 0.0, 0.0, 1.0, 1.0, 0.0
};
const Instrument Pad{
    {{1.0, 1.0, 0.2}, {2.0, 0.35, 0.3}, {3.0, 0.15, 0.4}, {4.0, 0.07, 0.5}},
    0.09,
    0.3,
    5.0,
    6.0,
    1.0,
    1.0,
    0.0
};
const Instrument Brass{
    {{1.0, 1.0, 0.1},
     {2.0, 0.75, 0.1},
     {3.0, 0.55, 0.1},
     {4.0, 0.4, 0.1},
     {5.0, 0.28, 0.1},
     {6.0, 0.18, 0.1},
     {7.0, 0.1, 0.1}},
    0.035,
    0.12,
    5.5,
    8.0,
    0.25,
    0.8,
    0.12
};
const Instrument Bass{
    {{1.0, 1.0, 1.5}, {2.0, 0.4, 2.5}, {3.0, 0.1, 4.0}},
    0.012, 0.15, 0.0, 0.0, 1.0, 1.0, 0.0
};

struct Note {
    const Instrument* instrument;
    double startSeconds;
    double durationSeconds; // until the release begins
    int midiNote;           // 60 is middle C
    double gain;
};

// A smooth rise from 0 to 1 as x goes from 0 to 1.
double RaisedCosine(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

double FrequencyOf(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

void AddNote(std::vector<double>& samples, const Note& note) {
    const Instrument& instrument = *note.instrument;
    const double frequency = FrequencyOf(note.midiNote);
    const auto first = static_cast<std::size_t>(note.startSeconds * RateHz);
    const auto count =
        static_cast<std::size_t>((note.durationSeconds + instrument.releaseSeconds) * RateHz);
    samples.resize(std::max(samples.size(), first + count + 1), 0.0);
    std::vector<double> phases(instrument.partials.size(), 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RateHz;
        const double envelope =
            RaisedCosine(t / instrument.attackSeconds) *
            (1.0 - RaisedCosine((t - note.durationSeconds) / instrument.releaseSeconds));
        const double vibrato =
            std::pow(2.0, instrument.vibratoCents / 1200.0 *
                              std::sin(2.0 * std::numbers::pi * instrument.vibratoHz * t));
        const double brightness = instrument.brightnessSeconds > 0.0
                                      ? instrument.brightnessFrom +
                                            (instrument.brightnessTo - instrument.brightnessFrom) *
                                                RaisedCosine(t / instrument.brightnessSeconds)
                                      : instrument.brightnessTo;
        double value = 0.0;
        for (std::size_t p = 0; p < instrument.partials.size(); ++p) {
            const Partial& partial = instrument.partials[p];
            const double partialFrequency = frequency * partial.ratio * vibrato;
            if (partialFrequency >= HighestPartialHz) {
                continue;
            }
            value += partial.amplitude * std::pow(brightness, partial.ratio - 1.0) *
                     std::exp(-partial.decayPerSecond * t) * std::sin(phases[p]);
            phases[p] += 2.0 * std::numbers::pi * partialFrequency / RateHz;
        }
        samples[first + i] += note.gain * envelope * value;
    }
}

double Rms(const std::vector<double>& samples) {
    double sum = 0.0;
    for (double sample : samples) {
        sum += sample * sample;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double Peak(const std::vector<double>& samples) {
    double peak = 0.0;
    for (double sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

std::vector<double> Render(std::span<const Note> score) {
    std::vector<double> samples;
    for (const Note& note : score) {
        AddNote(samples, note);
    }
    const double scale = std::min(TargetRms / Rms(samples), PeakCeiling / Peak(samples));
    for (double& sample : samples) {
        sample *= scale;
    }
    return samples;
}

void PutWord(std::FILE* file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
    }
}

bool WriteWav(const std::string& path, const std::vector<double>& samples) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fputs("RIFF", file);
    PutWord(file, 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", file);
    PutWord(file, 16, 4); // format chunk size
    PutWord(file, 1, 2);  // integer samples
    PutWord(file, 1, 2);  // one channel
    PutWord(file, RateHz, 4);
    PutWord(file, RateHz * 2, 4); // bytes a second
    PutWord(file, 2, 2);          // bytes a frame
    PutWord(file, 16, 2);         // bits a sample
    std::fputs("data", file);
    PutWord(file, dataBytes, 4);
    for (double sample : samples) {
        const auto value = static_cast<std::int16_t>(std::lround(sample * 32767.0));
        PutWord(file, static_cast<std::uint16_t>(value), 2);
    }
    return std::fclose(file) == 0;
}

// The title sting: a quick marimba climb up the E minor chord that lands on a held chord with a
// bell on top.
const Note TitleSting[] = {
    {&Marimba, 0.00, 0.10, 64, 0.5 },
    {&Marimba, 0.10, 0.10, 67, 0.5 },
    {&Marimba, 0.20, 0.10, 71, 0.5 },
    {&Marimba, 0.30, 0.12, 76, 0.55},
    {&Bass,    0.45, 1.20, 40, 0.6 },
    {&Pad,     0.45, 1.20, 52, 0.22},
    {&Pad,     0.45, 1.20, 59, 0.22},
    {&Pad,     0.45, 1.20, 67, 0.22},
    {&Bell,    0.45, 1.35, 76, 0.4 },
    {&Bell,    0.70, 1.10, 83, 0.25},
};

// The maker's jingle: a bell tune over a pad, C - F - G7 - C.
const Note MakerJingle[] = {
    {&Bell, 0.00, 0.22, 67, 0.45},
    {&Bell, 0.25, 0.22, 72, 0.45},
    {&Bell, 0.50, 0.22, 76, 0.45},
    {&Bell, 0.75, 0.45, 79, 0.45},
    {&Bell, 1.25, 0.22, 77, 0.45},
    {&Bell, 1.50, 0.22, 76, 0.45},
    {&Bell, 1.75, 0.22, 74, 0.45},
    {&Bell, 2.00, 0.70, 72, 0.5 },
    {&Pad,  0.00, 1.20, 60, 0.16},
    {&Pad,  0.00, 1.20, 64, 0.16},
    {&Pad,  0.00, 1.20, 67, 0.16},
    {&Pad,  1.25, 0.45, 60, 0.16},
    {&Pad,  1.25, 0.45, 65, 0.16},
    {&Pad,  1.25, 0.45, 69, 0.16},
    {&Pad,  1.75, 0.22, 59, 0.16},
    {&Pad,  1.75, 0.22, 65, 0.16},
    {&Pad,  1.75, 0.22, 67, 0.16},
    {&Pad,  2.00, 0.70, 60, 0.16},
    {&Pad,  2.00, 0.70, 64, 0.16},
    {&Pad,  2.00, 0.70, 67, 0.16},
    {&Bass, 0.00, 1.20, 36, 0.5 },
    {&Bass, 1.25, 0.45, 41, 0.5 },
    {&Bass, 1.75, 0.22, 43, 0.5 },
    {&Bass, 2.00, 0.70, 36, 0.5 },
};

// "Try again": a muted horn sighs down four semitones, the last note held and wavering.
const Note TryAgain[] = {
    {&Brass, 0.00, 0.32, 62, 0.4 },
    {&Brass, 0.40, 0.32, 61, 0.4 },
    {&Brass, 0.80, 0.32, 60, 0.4 },
    {&Brass, 1.20, 0.68, 59, 0.42},
    {&Bass,  0.00, 0.32, 50, 0.3 },
    {&Bass,  0.40, 0.32, 49, 0.3 },
    {&Bass,  0.80, 0.32, 48, 0.3 },
    {&Bass,  1.20, 0.68, 47, 0.3 },
};

// The win: a brass fanfare in C climbing to a held chord with bells sparkling above.
const Note WinFanfare[] = {
    {&Brass, 0.00, 0.10, 67, 0.35},
    {&Brass, 0.13, 0.10, 67, 0.35},
    {&Brass, 0.26, 0.10, 67, 0.35},
    {&Brass, 0.40, 0.42, 72, 0.4 },
    {&Brass, 0.90, 0.16, 67, 0.35},
    {&Brass, 1.10, 0.16, 72, 0.35},
    {&Brass, 1.30, 0.16, 76, 0.35},
    {&Brass, 1.50, 1.10, 79, 0.4 },
    {&Pad,   0.40, 0.45, 60, 0.15},
    {&Pad,   0.40, 0.45, 64, 0.15},
    {&Pad,   0.40, 0.45, 67, 0.15},
    {&Pad,   1.50, 1.10, 60, 0.15},
    {&Pad,   1.50, 1.10, 64, 0.15},
    {&Pad,   1.50, 1.10, 67, 0.15},
    {&Pad,   1.50, 1.10, 72, 0.15},
    {&Bass,  0.40, 0.45, 48, 0.45},
    {&Bass,  0.90, 0.55, 43, 0.45},
    {&Bass,  1.50, 1.10, 36, 0.5 },
    {&Bell,  1.50, 0.30, 84, 0.18},
    {&Bell,  1.62, 0.30, 88, 0.18},
    {&Bell,  1.74, 0.80, 91, 0.18},
};

struct SoundFile {
    const char* name;
    std::span<const Note> score;
};

const SoundFile SoundFiles[] = {
    {"zit.wav",      TitleSting },
    {"fhg.wav",      MakerJingle},
    {"tryagain.wav", TryAgain   },
    {"doya.wav",     WinFanfare },
};

} // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", arguments[0]);
        return 2;
    }
    for (const SoundFile& sound : SoundFiles) {
        const std::string path = std::string(arguments[1]) + "/" + sound.name;
        if (!WriteWav(path, Render(sound.score))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
