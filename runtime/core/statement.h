// The statement check: where the program thread looks at what needs looking at after a
// statement (an error, an elapsed timer, a stop) when EventPending is set.
#pragma once

#include <cstdint>

#include "runtime/core/run_state.h"

namespace runtime {

// Reports a pending error, holds the program thread while it is suspended and stops it when
// the program is shutting down. Program thread only, after a statement, when EventPending is
// set.
void StatementCheck(std::uint32_t lineIndex);

// Calls StatementCheck when EventPending is set: the step that ends every statement and that
// begins every labelled line.
inline void CheckAfterStatement(std::uint32_t lineIndex) {
    if (EventPending.load(std::memory_order_acquire) != 0) {
        StatementCheck(lineIndex);
    }
}

} // namespace runtime
