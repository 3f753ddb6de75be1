/*
 * Holds the words the threads poll; the reset stores them one at a time, so a thread running
 * meanwhile could see old and new values mixed.
 */
#include "runtime/core/run_state.h"

namespace runtime {

std::atomic<std::uint8_t> ProgramEnded{0};
std::atomic<std::uint8_t> StopRequest{0};
std::atomic<std::uint32_t> EventPending{0};
std::atomic<std::uint8_t> SuspendFlags{0};
std::atomic<std::uint32_t> ThreadsDone{0};
std::atomic<std::uint32_t> CloseIntercept{0};
std::atomic<std::uint32_t> CloseRequests{0};

void ResetRunState() {
    ProgramEnded = 0;
    StopRequest = 0;
    EventPending = 0;
    SuspendFlags = 0;
    ThreadsDone = 0;
    CloseIntercept = 0;
    CloseRequests = 0;
}

} // namespace runtime
