/*
 * Parks the finished program thread, polling every 16 ms until shutdown, then unwinds it by
 * exception.
 */
#include "runtime/core/program_stop.h"

#include "platform/platform.h"
#include "runtime/core/run_state.h"

namespace runtime {

void StopProgramThread() {
    ThreadsDone.fetch_or(ProgramThreadDone);
    while (StopRequest == 0) {
        platform::SleepMs(16);
    }
    throw ProgramThreadStop{};
}

} // namespace runtime
