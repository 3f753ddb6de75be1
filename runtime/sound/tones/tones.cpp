/*
 * Makes tones and appends them to the ToneQueue. PlayTone and the bell both end in QueueTone,
 * which starts audio, checks the ranges, computes the samples and queues them as a sound. PlayTone
 * asks for a wait; the bell's tone is queued without one, and Beep then sleeps by itself.
 */
#include "runtime/sound/tones/tones.h"

#include <utility>

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/display/text/text_output.h"
#include "runtime/sound/audio_start.h"
#include "runtime/sound/files/sound_files.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/tones/tone_queue.h"
#include "runtime/sound/tones/tone_samples.h"
#include "runtime/values/timer.h"

namespace runtime {

namespace {

constexpr double FullVolume = 1.0;
constexpr double LowestToneHz = 37.0;
constexpr double HighestToneHz = 32767.0;
// Kept in seconds so that one limit serves QueueTone and PlayTone, which converts its ticks before
// the check.
constexpr double LongestToneSeconds = 65535.0 / TicksPerSecond;
// The longest tone's frames, counted in 64 bits, fit the 32-bit byte count of a sound.
static_assert(LongestToneSeconds * SampleRateHz * BytesPerFrame < 4294967295.0);

// Written as ranges to be in, so that a value that is not a number is refused too.
bool ToneInRange(double frequencyHz, double seconds) {
    const bool frequencyInRange =
        frequencyHz == 0.0 || (frequencyHz >= LowestToneHz && frequencyHz <= HighestToneHz);
    return frequencyInRange && seconds >= 0.0 && seconds <= LongestToneSeconds;
}

} // namespace

void QueueTone(double frequencyHz, double seconds, bool wait) {
    StartAudio();
    if (ErrorPending()) {
        return;
    }
    // Must precede MakeToneSamples, which narrows the frame count to 32 bits without a check of
    // its own.
    if (!ToneInRange(frequencyHz, seconds)) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    ToneSamples tone = MakeToneSamples(frequencyHz, seconds, FullVolume);
    const SoundHandle handle = MakeRawSound(std::move(tone.samples), tone.byteCount);
    if (handle == NoSound) {
        return;
    }
    // The marker takes the write position that the append fills; set after the append, it would
    // name the next place instead.
    if (wait) {
        WaitForNextQueuedSound();
    }
    AppendToToneQueue(handle);
}

void QueueBellTone() {
    QueueTone(BellFrequencyHz, BellSeconds, false);
}

void Beep() {
    if (ErrorPending()) {
        return;
    }
    QueueBellTone();
    platform::SleepMs(BellDelayMs);
}

void PlayTone(double frequencyHz, double ticks) {
    if (ErrorPending()) {
        return;
    }
    // QueueTone checks again, but is not reached for 0 ticks: this check makes 0 ticks at 20 Hz
    // raise the error.
    if (!ToneInRange(frequencyHz, ticks / TicksPerSecond)) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    if (ticks == 0.0) {
        return;
    }
    QueueTone(frequencyHz, ticks / TicksPerSecond, true);
}

} // namespace runtime
