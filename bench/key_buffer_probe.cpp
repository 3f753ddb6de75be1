// The real runtime with a program that only watches the key buffer: each key it takes is printed
// as the steady-clock microsecond at which it was found, on the clock key_latency presses keys
// by. The program thread looks without sleeping, so the figure is the main thread's.
#include <chrono>
#include <cstdio>

#include "platform/platform.h"
#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"
#include "runtime/input/key_buffer.h"
#include "runtime/program/runtime_main.h"

namespace {

long long SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void WatchKeyBuffer() {
    while (runtime::StopRequest == 0) {
        if (runtime::TakeKey()) {
            std::printf("%lld\n", SteadyMicroseconds());
            std::fflush(stdout);
        }
        platform::SleepMs(0);
    }
    runtime::StopProgramThread();
}

} // namespace

int main(int argumentCount, char** arguments) {
    return runtime::RuntimeMain(argumentCount, arguments, WatchKeyBuffer);
}
