#include "runtime/program/program_thread.h"

#include <system_error>
#include <thread>

#include "platform/platform.h"
#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"
#include "runtime/core/timer_slots.h"
#include "runtime/input/key_buffer.h"

namespace runtime {

namespace {

struct WorkerThreads {
    std::thread program;
    std::thread timer;
};
WorkerThreads Workers;

void RunProgramThread(MainRoutine routine) {
    platform::NameCurrentThread("program");
    try {
        routine();
        // A main routine that returns has ended the program.
        ProgramEnded = 1;
        StopProgramThread();
    } catch (const ProgramThreadStop&) {
    }
}

void RunTimerThread() {
    platform::NameCurrentThread("timer");
    std::uint32_t round = 0;
    while (StopRequest == 0) {
        WaitForTimerWork();
        std::int32_t asked = 1;
        TimerPause.compare_exchange_strong(asked, 2);
        if (TimerPause != 0) {
            platform::SleepMs(0);
            continue;
        }
        CheckTimerSlots(platform::TicksMs() * 0.001);
        // Yield on three rounds of four and sleep on the fourth: an elapsed timer is noticed
        // within about a millisecond while an idle program costs about one percent of a core.
        ++round;
        platform::SleepMs(round % 4 == 0 ? 1 : 0);
    }
    ThreadsDone.fetch_or(TimerThreadDone);
}

} // namespace

bool StartWorkerThreads(MainRoutine routine, std::string& error) {
    try {
        Workers.program = std::thread(RunProgramThread, routine);
        Workers.timer = std::thread(RunTimerThread);
    } catch (const std::system_error& failure) {
        error = failure.what();
        return false;
    }
    return true;
}

void RaiseStopRequest() {
    StopRequest = 1;
    EventPending = 1;
    WakeTimerThread();
    WakeKeyWaiters();
}

bool JoinWorkerThreads(std::uint32_t limitMs) {
    // Each worker marks its bit just before it ends, so the bits say when joining is quick.
    const std::uint32_t start = platform::TicksMs();
    while (ThreadsDone != (ProgramThreadDone | TimerThreadDone)) {
        if (platform::TicksMs() - start >= limitMs) {
            Workers.program.detach();
            Workers.timer.detach();
            return false;
        }
        platform::SleepMs(16);
    }
    for (std::thread* worker : {&Workers.program, &Workers.timer}) {
        if (worker->joinable()) {
            worker->join();
        }
    }
    return true;
}

} // namespace runtime
