#include "runtime/core/statement.h"

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/core/program_stop.h"

namespace runtime {

void StatementCheck(std::uint32_t lineIndex) {
    EventPending = 0;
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
