// The statement protocol of program code: every statement runs its operations, gives back the
// temporaries it made and, when something needs looking at (an error, an elapsed timer, a
// stop), calls the statement check with its line index.
#pragma once

#include <cstdint>
#include <utility>

#include "runtime/core/statement.h"
#include "runtime/values/string_store.h"

namespace runtime {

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
