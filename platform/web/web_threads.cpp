// The program's threads in the browser, without the browser's threads: each is a coroutine on
// the page's one thread (an emscripten fiber, which Asyncify switches by saving one stack and
// restoring another). A thread runs until it sleeps or waits, and then the main thread goes on;
// the main thread's own sleeps and waits give the others their turns. The page then needs
// nothing of its server, and plays as well inside another site's frame.
#include <emscripten.h>
#include <emscripten/fiber.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/web/turns.h"

namespace platform {

// The C stack a thread's code runs on, as large as a browser thread's; and the room its frames
// take while another thread runs.
constexpr std::size_t ThreadStackBytes = 2 * 1024 * 1024;
constexpr std::size_t SavedFramesBytes = 64 * 1024;

struct Thread {
    emscripten_fiber_t fiber{};
    void (*body)() = nullptr;
    // The compiled code takes the stack pointer to be aligned to 16 bytes and goes wrong where
    // it is not (printing a number, for one); the heap's blocks are aligned to 8 only. Neither
    // array is cleared: zeroing megabytes would hold up the program's start.
    alignas(16) std::array<char, ThreadStackBytes> stack;
    std::array<char, SavedFramesBytes> savedFrames;
    // What the thread waits for: its time (emscripten_get_now's milliseconds), or a word to
    // change from `seen`, whichever comes first.
    double wakeAtMs = 0;
    const std::atomic<std::uint32_t>* word = nullptr;
    std::uint32_t seen = 0;
    bool ended = false;
};

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();

// A thread runs this long at most before a natural stop gives the others their turns: well
// within the browser's frame.
constexpr double TurnMs = 8;
// TurnUsedUp reads the clock once in so many calls: a statement is far shorter than that.
constexpr int CallsBetweenClockReads = 64;

struct Turns {
    emscripten_fiber_t mainFiber{};
    std::unique_ptr<char[]> mainSavedFrames;
    std::vector<Thread*> threads;
    Thread* running = nullptr; // nullptr: the main thread
    double turnStartMs = 0;
    int callsUntilClockRead = CallsBetweenClockReads;
};
Turns State;

bool CanGoOn(const Thread& thread, double nowMs) {
    if (thread.ended) {
        return false;
    }
    return nowMs >= thread.wakeAtMs ||
           (thread.word != nullptr && thread.word->load() != thread.seen);
}

// Ends the running thread's turn until what it waits for has come and the main thread gives it
// its next turn.
void EndTurn() {
    Thread* const thread = State.running;
    emscripten_fiber_swap(&thread->fiber, &State.mainFiber);
    thread->wakeAtMs = 0;
    thread->word = nullptr;
}

void RunThread(void* argument) {
    Thread* const thread = static_cast<Thread*>(argument);
    thread->body();
    // A coroutine's first function must never return: it ends by leaving for good.
    thread->ended = true;
    EndTurn();
}

} // namespace

Thread* StartThread(void (*body)(), std::string&) {
    if (State.mainSavedFrames == nullptr) {
        State.mainSavedFrames = std::make_unique<char[]>(SavedFramesBytes);
        emscripten_fiber_init_from_current_context(&State.mainFiber, State.mainSavedFrames.get(),
                                                   SavedFramesBytes);
    }
    std::unique_ptr<Thread> thread(new Thread); // not value-initialised: the arrays stay unset
    thread->body = body;
    emscripten_fiber_init(&thread->fiber, RunThread, thread.get(), thread->stack.data(),
                          ThreadStackBytes, thread->savedFrames.data(), SavedFramesBytes);
    State.threads.push_back(thread.get());
    return thread.release();
}

void JoinThread(Thread* thread) {
    while (!thread->ended) {
        SleepMs(0);
    }
    std::erase(State.threads, thread);
    delete thread;
}

void DetachThread(Thread*) {
    // It goes on taking turns until the page's program ends.
}

bool WaitForWordChange(const std::atomic<std::uint32_t>& word, std::uint32_t seen,
                       std::uint32_t limitMs) {
    Thread* const thread = State.running;
    thread->word = &word;
    thread->seen = seen;
    thread->wakeAtMs = limitMs == NoTimeLimit ? Never : emscripten_get_now() + limitMs;
    EndTurn();
    return word.load() != seen;
}

void WakeWordWaiters(const std::atomic<std::uint32_t>&) {
    // A waiting thread's next turn comes once the main thread sees its word changed.
}

void SleepMs(std::uint32_t milliseconds) {
    if (State.running != nullptr) {
        State.running->wakeAtMs = emscripten_get_now() + milliseconds;
        EndTurn();
        return;
    }
    // The browser draws, delivers events and plays sound only while the main thread is away,
    // even for a zero wait.
    const double wakeAtMs = emscripten_get_now() + milliseconds;
    do {
        web::GiveTurns();
        const double leftMs = std::max(0.0, wakeAtMs - emscripten_get_now());
        emscripten_sleep(
            std::min(static_cast<std::uint32_t>(std::ceil(leftMs)), web::MsUntilNextTurn()));
    } while (emscripten_get_now() < wakeAtMs);
}

bool ThreadsTakeTurns() {
    return true;
}

bool TurnUsedUp() {
    if (State.running == nullptr || --State.callsUntilClockRead > 0) {
        return false;
    }
    State.callsUntilClockRead = CallsBetweenClockReads;
    return emscripten_get_now() - State.turnStartMs >= TurnMs;
}

void web::GiveTurns() {
    // Only the main thread starts and joins threads: the list stays as it is meanwhile.
    for (Thread* thread : State.threads) {
        if (!CanGoOn(*thread, emscripten_get_now())) {
            continue;
        }
        State.running = thread;
        State.turnStartMs = emscripten_get_now();
        State.callsUntilClockRead = CallsBetweenClockReads;
        emscripten_fiber_swap(&State.mainFiber, &thread->fiber);
        State.running = nullptr;
    }
}

std::uint32_t web::MsUntilNextTurn() {
    const double nowMs = emscripten_get_now();
    double soonestMs = Never;
    for (const Thread* thread : State.threads) {
        if (CanGoOn(*thread, nowMs)) {
            return 0;
        }
        if (!thread->ended) {
            soonestMs = std::min(soonestMs, thread->wakeAtMs);
        }
    }
    if (soonestMs == Never) {
        return NoTimeLimit;
    }
    return static_cast<std::uint32_t>(std::ceil(soonestMs - nowMs));
}

} // namespace platform
