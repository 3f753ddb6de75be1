#include "runtime/core/statement.h"

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/core/program_stop.h"

namespace runtime {

void StatementCheck(std::uint32_t lineIndex) {
    // Where the threads take turns on one processor, every statement looks whether the program
    // has had its turn: a long stretch of statements that never waits gives the page its turn.
    const bool takingTurns = platform::ThreadsTakeTurns();
    EventPending = takingTurns ? 1 : 0;
    if (takingTurns && platform::TurnUsedUp()) {
        platform::SleepMs(0);
    }
    while (SuspendFlags != 0 || StopRequest != 0) {
        if (StopRequest != 0) {
            StopProgramThread();
        }
        platform::SleepMs(10);
    }
    if (PendingError != 0) {
        ErrorLine = lineIndex;
        ReportError();
    }
}

} // namespace runtime
