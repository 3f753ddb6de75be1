/*
 * Keeps the timer slot table and decides when the timer thread sleeps. WaitForTimerWork sleeps on
 * a wake-up count while no slot needs watching; CheckTimerSlots turns an elapsed interval into a
 * pending mark and raises EventPending. A pending slot is passed over until its mark is 0 again.
 */
#include "runtime/core/timer_slots.h"

#include <cmath>
#include <vector>

#include "platform/platform.h"
#include "runtime/core/run_state.h"

namespace runtime {

std::atomic<std::int32_t> TimerPause{0};

namespace {

std::vector<TimerSlot> TimerSlots(1);

// Counts wake-ups; the timer thread sleeps on it. Writer: WakeTimerThread (any thread).
std::atomic<std::uint32_t> TimerWakeCount{0};

bool TimerHasWork() {
    if (StopRequest != 0 || TimerPause != 0) {
        return true;
    }
    for (const TimerSlot& slot : TimerSlots) {
        if (slot.inUse != 0 && slot.handler != 0 && slot.enabled == 1) {
            return true;
        }
    }
    return false;
}

} // namespace

void WaitForTimerWork() {
    // The count is read before the look, so a wake-up that comes after the look ends the wait.
    const std::uint32_t seen = TimerWakeCount.load();
    if (!TimerHasWork()) {
        platform::WaitForWordChange(TimerWakeCount, seen, platform::NoTimeLimit);
    }
}

void WakeTimerThread() {
    // The count changes before the wake, so a waiter still holding the old count does not sleep
    // through it.
    TimerWakeCount.fetch_add(1);
    platform::WakeWordWaiters(TimerWakeCount);
}

void CheckTimerSlots(double nowSeconds) {
    for (TimerSlot& slot : TimerSlots) {
        if (slot.inUse == 0 || slot.handler == 0 || slot.enabled != 1 || slot.pending != 0) {
            continue;
        }
        if (nowSeconds - slot.lastTimeSeconds > slot.intervalSeconds) {
            slot.lastTimeSeconds += slot.intervalSeconds;
            // With interval 1 and last time 10, a round at 11.2 sets 11 and keeps the beat; a
            // round at 13.5 also gets 11, is still 2.5 behind, and takes 13.5 instead.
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
