#include "runtime/program/program_thread.h"

#include <atomic>

#include "platform/platform.h"
#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"
#include "runtime/core/timer_slots.h"
#include "runtime/input/keys/key_buffer.h"

namespace runtime {

namespace {

struct WorkerThreads {
    std::atomic<MainRoutine> routine{nullptr};
    platform::Thread* program = nullptr;
    platform::Thread* timer = nullptr;
};
WorkerThreads Workers;

void RunProgramThread() {
    platform::NameCurrentThread("program");
    // Where the threads take turns, the statement check runs from the first statement on.
    if (platform::ThreadsTakeTurns()) {
        EventPending = 1;
    }
    try {
        Workers.routine.load()();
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

// Joins or detaches each worker still held; a later call finds none.
void LetWorkersGo(void (*letGo)(platform::Thread*)) {
    for (platform::Thread** worker : {&Workers.program, &Workers.timer}) {
        if (*worker != nullptr) {
            letGo(*worker);
            *worker = nullptr;
        }
    }
}

} // namespace

bool StartWorkerThreads(MainRoutine routine, std::string& error) {
    Workers.routine = routine;
    Workers.program = platform::StartThread(RunProgramThread, error);
    if (Workers.program == nullptr) {
        return false;
    }
    Workers.timer = platform::StartThread(RunTimerThread, error);
    return Workers.timer != nullptr;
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
            LetWorkersGo(platform::DetachThread);
            return false;
        }
        platform::SleepMs(16);
    }
    LetWorkersGo(platform::JoinThread);
    return true;
}

} // namespace runtime
