#include "runtime/core/program_thread.h"

#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "runtime/core/run_state.h"

namespace runtime {

namespace {

// Thrown by StopProgramThread and caught only at the program thread's entry: unwinding is how
// the thread ends itself, so that no statement after the stop runs.
struct ProgramThreadStop {};

struct WorkerThreads {
    std::thread program;
    std::thread timer;
};
WorkerThreads Workers;

std::vector<TimerSlot> TimerSlots(1);

// The timer facility's pause handshake: 1 asked, 2 granted. Writer of 1: the timer facility;
// writer of 2: the timer thread.
std::atomic<std::int32_t> TimerPause{0};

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

void JoinWorkerThreads() {
    if (Workers.program.joinable()) {
        Workers.program.join();
    }
    while (ThreadsDone != (ProgramThreadDone | TimerThreadDone)) {
        platform::SleepMs(16);
    }
    if (Workers.timer.joinable()) {
        Workers.timer.join();
    }
}

void StopProgramThread() {
    ThreadsDone.fetch_or(ProgramThreadDone);
    while (StopRequest == 0) {
        platform::SleepMs(16);
    }
    throw ProgramThreadStop{};
}

void CheckTimerSlots(double nowSeconds) {
    for (TimerSlot& slot : TimerSlots) {
        if (slot.inUse == 0 || slot.handler == 0 || slot.enabled != 1 || slot.pending != 0) {
            continue;
        }
        if (nowSeconds - slot.lastTimeSeconds > slot.intervalSeconds) {
            slot.lastTimeSeconds += slot.intervalSeconds;
            if (std::fabs(nowSeconds - slot.lastTimeSeconds) >= slot.intervalSeconds) {
                slot.lastTimeSeconds = nowSeconds;
            }
            slot.pending = 1;
            EventPending = 1;
        }
        if (TimerPause == 1) {
            return;
        }
    }
}

TimerSlot& TimerSlotAt(std::size_t index) {
    return TimerSlots.at(index);
}

void ResetTimerSlots() {
    TimerSlots.assign(1, TimerSlot{});
    TimerSlots[0].inUse = 1;
    TimerPause = 0;
}

} // namespace runtime
