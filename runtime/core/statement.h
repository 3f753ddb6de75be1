// The statement protocol of program code: every statement runs its operations, gives back the
// temporaries it made and, when something needs looking at (an error, an elapsed timer, a
// stop), calls the statement check with its line index.
#pragma once

#include <cstdint>
#include <utility>

#include "runtime/core/run_state.h"
#include "runtime/values/string_store.h"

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

// One running routine of the program. It notes the temporaries mark on entry; each of its
// statements runs its body, gives back the temporaries the statement made and then, when
// something needs looking at, calls the check with the statement's line index.
class Routine {
public:
    Routine() : temporaryMark_(TemporaryMark()) {}

    template <typename Body> void Statement(std::uint32_t lineIndex, Body&& body) {
        std::forward<Body>(body)();
        ReleaseTemporaries(temporaryMark_);
        CheckAfterStatement(lineIndex);
    }

private:
    std::uint32_t temporaryMark_;
};

} // namespace runtime
