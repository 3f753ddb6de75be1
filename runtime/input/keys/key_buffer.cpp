#include "runtime/input/keys/key_buffer.h"

#include <atomic>
#include <cstddef>

#include "platform/platform.h"
#include "runtime/values/conventional_memory.h"

namespace runtime {

namespace {

constexpr std::size_t BiosDataOffset = 0x400;

// Head: written by the program thread (TakeKey), read by the main thread (AppendKey).
// Tail: written by the main thread (AppendKey), read by the program thread (TakeKey).

// Counts appended keys and other wake-ups; a waiting program thread sleeps until it changes.
std::atomic<std::uint32_t> KeyArrivalCount{0};

// A game may poke the head or tail; a value past the end still wraps into the buffer.
std::uint8_t NextSlot(std::uint8_t slot) {
    return slot >= KeyBufferLastSlot ? KeyBufferFirstSlot : static_cast<std::uint8_t>(slot + 2);
}

} // namespace

bool AppendKey(KeySlot slot) {
    const std::uint8_t tail = LoadSharedByte(KeyBufferTailOffset, std::memory_order_relaxed);
    const std::uint8_t newTail = NextSlot(tail);
    if (newTail == LoadSharedByte(KeyBufferHeadOffset, std::memory_order_acquire)) {
        return false;
    }
    ConventionalMemory[BiosDataOffset + tail] = slot.character;
    ConventionalMemory[BiosDataOffset + tail + 1] = slot.scan;
    StoreSharedByte(KeyBufferTailOffset, newTail, std::memory_order_release);
    WakeKeyWaiters();
    return true;
}

std::optional<KeySlot> TakeKey() {
    const std::uint8_t head = LoadSharedByte(KeyBufferHeadOffset, std::memory_order_relaxed);
    if (head == LoadSharedByte(KeyBufferTailOffset, std::memory_order_acquire)) {
        return std::nullopt;
    }
    const KeySlot slot{ConventionalMemory[BiosDataOffset + head],
                       ConventionalMemory[BiosDataOffset + head + 1]};
    StoreSharedByte(KeyBufferHeadOffset, NextSlot(head), std::memory_order_release);
    return slot;
}

void ResetKeyBuffer() {
    StoreSharedByte(KeyBufferHeadOffset, KeyBufferFirstSlot, std::memory_order_release);
    StoreSharedByte(KeyBufferTailOffset, KeyBufferFirstSlot, std::memory_order_release);
    ConventionalMemory[KeyBufferHeadOffset + 1] = 0;
    ConventionalMemory[KeyBufferTailOffset + 1] = 0;
}

std::uint32_t KeyArrivals() {
    return KeyArrivalCount.load();
}

void WaitForKeyArrival(std::uint32_t seen) {
    platform::WaitForWordChange(KeyArrivalCount, seen, platform::NoTimeLimit);
}

bool WaitForKeyArrivalFor(std::uint32_t seen, std::uint32_t limitMs) {
    return platform::WaitForWordChange(KeyArrivalCount, seen, limitMs);
}

void WakeKeyWaiters() {
    KeyArrivalCount.fetch_add(1);
    platform::WakeWordWaiters(KeyArrivalCount);
}

} // namespace runtime
