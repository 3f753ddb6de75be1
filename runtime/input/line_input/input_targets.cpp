/*
 * Defines the shared target table; resetting gives null addresses and zero type words.
 */
#include "runtime/input/line_input/input_targets.h"

namespace runtime {

std::array<InputTarget, InputTargetCapacity> InputTargets{};

void ResetInputTargets() {
    InputTargets.fill(InputTarget{});
}

} // namespace runtime
