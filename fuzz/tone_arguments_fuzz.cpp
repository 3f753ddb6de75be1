// QueueTone and PlayTone with arbitrary numbers (any bit pattern: infinities, not-a-numbers,
// huge and tiny values), on the real mixer on SDL's silent driver, with the event loop's player
// run between them: an argument out of range raises 5 and queues nothing; one in range queues a
// tone no longer than an hour's frames. Nothing may fault or run out of memory.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/silent_sound_runtime.h"
#include "runtime/core/errors.h"
#include "runtime/core/run_state.h"
#include "runtime/sound/audio_start.h"
#include "runtime/sound/files/sound_files.h"
#include "runtime/sound/files/sound_state.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/tones/tone_queue.h"
#include "runtime/sound/tones/tones.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_store.h"

namespace {

using namespace runtime;

// The longest tone: 65535 ticks of 1/18.2 s, and a frame's rounding.
constexpr double LongestToneSeconds = 65535.0 / 18.2 + 1.0 / SampleRateHz;

// A number from any bit pattern, or a plain one in a range the checks care about.
double Number(FuzzedDataProvider& provider) {
    if (provider.ConsumeBool()) {
        return std::bit_cast<double>(provider.ConsumeIntegral<std::uint64_t>());
    }
    return provider.ConsumeFloatingPointInRange(-100.0, 40000.0);
}

void Require(bool condition, const char* what, double frequency, double duration) {
    if (!condition) {
        std::fprintf(stderr, "%s (frequency %g, duration %g)\n", what, frequency, duration);
        std::abort();
    }
}

double SecondsOfHandle(SoundHandle handle) {
    for (const SoundSlot& slot : SoundSlots) {
        if (slot.handle == handle) {
            return slot.length;
        }
    }
    return -1.0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepareSilentSoundRuntime();
    StartAudio();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    while (provider.remaining_bytes() > 0) {
        const bool played = provider.ConsumeBool();
        const bool wait = provider.ConsumeBool();
        const double frequency = Number(provider);
        const double duration = Number(provider);
        PendingError = 0;
        const std::int32_t before = ToneQueue.writePosition;
        if (played) {
            PlayTone(frequency, duration);
        } else {
            QueueTone(frequency, duration, wait);
        }
        const std::int32_t error = PendingError.exchange(0);
        Require(error == 0 || error == IllegalFunctionCall, "an error other than 5", frequency,
                duration);
        if (error != 0) {
            Require(ToneQueue.writePosition == before, "a refused tone was queued", frequency,
                    duration);
        } else if (ToneQueue.writePosition != before) {
            const double seconds = SecondsOfHandle(ToneQueue.handles[before]);
            Require(seconds >= 0.0 && seconds <= LongestToneSeconds, "a tone's length", frequency,
                    duration);
        }
        AdvanceToneQueue();
        // One tone at a time: an hour's tone takes 318 MB.
        CloseAllSounds();
    }
    return 0;
}
