// The real runtime with a program that only watches the key buffer: each key it takes is printed
// as the steady-clock microsecond at which it was found, on the clock key_latency presses keys
// by. The program thread sleeps until a key arrives, as a program waiting for a key does, and
// leaves the cores to the main thread and the window server.
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/program/runtime_main.h"

namespace {

long long SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void WatchKeyBuffer() {
    while (runtime::StopRequest == 0) {
        const std::uint32_t arrivals = runtime::KeyArrivals();
        if (runtime::TakeKey()) {
            std::printf("%lld\n", SteadyMicroseconds());
            std::fflush(stdout);
        } else {
            runtime::WaitForKeyArrival(arrivals);
        }
    }
    runtime::StopProgramThread();
}

} // namespace

int main(int argumentCount, char** arguments) {
    return runtime::RuntimeMain(argumentCount, arguments, WatchKeyBuffer, {}, nullptr);
}
