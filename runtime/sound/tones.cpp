/*
 * Turns a frequency and a duration into a sound and puts its handle on the ToneQueue. PlayTone
 * checks its arguments first and Beep pauses afterwards; both go through QueueTone, which starts
 * audio before it makes the samples and appends the handle last.
 */
#include "runtime/sound/tones.h"

#include <utility>

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/display/text_output.h"
#include "runtime/sound/audio_start.h"
#include "runtime/sound/sound_files.h"
#include "runtime/sound/tone_queue.h"
#include "runtime/sound/tone_samples.h"
#include "runtime/values/timer.h"

namespace runtime {

namespace {

constexpr double FullVolume = 1.0;
constexpr double LowestToneHz = 37.0;
constexpr double HighestToneHz = 32767.0;
constexpr double LongestToneTicks = 65535.0;

} // namespace

void QueueTone(double frequencyHz, double seconds, bool wait) {
    StartAudio();
    ToneSamples tone = MakeToneSamples(frequencyHz, seconds, FullVolume);
    const SoundHandle handle = MakeRawSound(std::move(tone.samples), tone.byteCount);
    // Leaving before the wait is set keeps the program from being held for a tone that never joins
    // the queue.
    if (handle == NoSound) {
        return;
    }
    // Comes before the append, as it marks the current write position, the place the append then
    // fills.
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
    // Written as ranges to be in, so that a value that is not a number is refused too.
    const bool frequencyInRange =
        frequencyHz == 0.0 || (frequencyHz >= LowestToneHz && frequencyHz <= HighestToneHz);
    const bool ticksInRange = ticks >= 0.0 && ticks <= LongestToneTicks;
    if (!frequencyInRange || !ticksInRange) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    // Tested after the ranges, so 0 ticks at 20 Hz still raises the error.
    if (ticks == 0.0) {
        return;
    }
    QueueTone(frequencyHz, ticks / TicksPerSecond, true);
}

} // namespace runtime
