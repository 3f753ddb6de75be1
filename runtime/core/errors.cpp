#include "runtime/core/errors.h"

#include "runtime/core/run_state.h"

namespace runtime {

std::atomic<std::int32_t> PendingError{0};

void RaiseError(std::int32_t number) {
    if (number < 1) {
        number = IllegalFunctionCall;
    }
    std::int32_t none = 0;
    if (PendingError.compare_exchange_strong(none, number)) {
        EventPending = 1;
    }
}

} // namespace runtime
