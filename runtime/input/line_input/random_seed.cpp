/*
 * Seeds the random numbers from a given value or from a number the player types, as the kind
 * selects. The typed route points the first input target at a local variable, runs a line input on
 * it and seeds from what it holds afterwards.
 */
#include "runtime/input/line_input/random_seed.h"

#include "runtime/core/errors.h"
#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"
#include "runtime/display/text/text_output.h"
#include "runtime/input/line_input/input_targets.h"
#include "runtime/input/line_input/line_input.h"
#include "runtime/values/random.h"
#include "runtime/values/string_store.h"

namespace runtime {

namespace {

void AskPlayerForSeed() {
    PrintText(StringFromText("Random-number seed (-32768 to 32767)? "), 0);
    std::int16_t seed = 0;
    // The target refers to a local, so it must not be used after this function returns.
    InputTargets[1] = {&seed, 16};
    InputLine(1, 1);
    if (StopRequest != 0) {
        StopProgramThread();
    }
    SeedRandomFromInteger(seed);
}

} // namespace

void SeedRandom(double value, std::int32_t kind) {
    if (ErrorPending()) {
        return;
    }
    switch (kind) {
    case SeedAskPlayer:
        AskPlayerForSeed();
        break;
    case SeedFromValue:
    case SeedResetFromValue:
        SeedRandomFromValue(value, kind == SeedFromValue);
        break;
    default:
        break;
    }
}

} // namespace runtime
