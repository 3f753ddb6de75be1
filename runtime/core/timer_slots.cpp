#include "runtime/core/timer_slots.h"

#include <cmath>
#include <vector>

#include "runtime/core/run_state.h"

namespace runtime {

std::atomic<std::int32_t> TimerPause{0};

namespace {

std::vector<TimerSlot> TimerSlots(1);

} // namespace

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
