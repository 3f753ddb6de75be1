/*
 * Prompts for a random-number seed, reads it with a one-field line input into a local variable and
 * returns it, without seeding anything itself.
 */
#include "runtime/input/line_input/seed_prompt.h"

#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"
#include "runtime/display/text/text_output.h"
#include "runtime/input/line_input/input_targets.h"
#include "runtime/input/line_input/line_input.h"
#include "runtime/values/string_store.h"

namespace runtime {

std::int16_t AskPlayerForSeed() {
    PrintText(StringFromText("Random-number seed (-32768 to 32767)? "), 0);
    std::int16_t seed = 0;
    InputTargets[1] = {&seed, 16};
    InputLine(1, 1);
    // InputLine also returns when a stop is raised, with the line unfinished.
    if (StopRequest != 0) {
        StopProgramThread();
    }
    return seed;
}

} // namespace runtime
