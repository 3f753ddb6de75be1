// Threads of the C++ library, for every edition but the browser's: each runs on a processor of
// its own as the system schedules it.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/platform.h"

namespace platform {

struct Thread {
    std::thread thread;
};

namespace {

// One signal for every word: a wake-up is rare, and each waiter looks at its own word again.
// The waker takes the lock between its change and the signal, so a waiter that found the word
// unchanged is asleep before the signal comes.
std::mutex WordLock;
std::condition_variable WordSignal;

} // namespace

Thread* StartThread(void (*body)(), std::string& error) {
    auto started = std::make_unique<Thread>();
    try {
        started->thread = std::thread(body);
    } catch (const std::system_error& failure) {
        error = failure.what();
        return nullptr;
    }
    return started.release();
}

void JoinThread(Thread* thread) {
    thread->thread.join();
    delete thread;
}

void DetachThread(Thread* thread) {
    thread->thread.detach();
    delete thread;
}

bool WaitForWordChange(const std::atomic<std::uint32_t>& word, std::uint32_t seen,
                       std::uint32_t limitMs) {
    std::unique_lock lock(WordLock);
    const auto changed = [&word, seen] { return word.load() != seen; };
    if (limitMs == NoTimeLimit) {
        WordSignal.wait(lock, changed);
        return true;
    }
    return WordSignal.wait_for(lock, std::chrono::milliseconds(limitMs), changed);
}

void WakeWordWaiters(const std::atomic<std::uint32_t>&) {
    { const std::lock_guard lock(WordLock); }
    WordSignal.notify_all();
}

bool ThreadsTakeTurns() {
    return false;
}

bool TurnUsedUp() {
    return false;
}

void WaitForNextPaint() {
    // The refresh runs beside the program: nothing waits for it here.
}

} // namespace platform
