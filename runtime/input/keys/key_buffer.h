// The key buffer: a ring of 15 keys in conventional memory, laid out as the PC BIOS keyboard
// buffer (head byte at 0x41A, tail byte at 0x41C, sixteen two-byte slots from 0x41E). The main
// thread appends keys and publishes the tail; the program thread takes them and publishes the
// head. No lock: each side writes its byte whole, with release ordering, after the slot bytes it
// guards, and reads the other side's byte with acquire ordering.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/input/keys/key_variants.h"

namespace runtime {

// Head and tail run from 30 to 60 in steps of 2 (offsets from 0x400); after 60 comes 30.
inline constexpr std::uint8_t KeyBufferFirstSlot = 30;
inline constexpr std::uint8_t KeyBufferLastSlot = 60;

// Producer side (main thread): appends a key; false when the buffer is full and the key dropped.
bool AppendKey(KeySlot slot);

// Consumer side (program thread): takes the oldest key, or nothing when the buffer is empty.
std::optional<KeySlot> TakeKey();

// Empties the buffer: head and tail to 30 (start-up, before the program thread runs).
void ResetKeyBuffer();

// Waiting for a key without polling: take KeyArrivals before finding the buffer empty (or the
// other reason to stop waiting absent), then WaitForKeyArrival with it. The wait returns once a
// key has been appended since, or once WakeKeyWaiters was called since (whoever raises another
// reason to stop waiting calls it afterwards). WaitForKeyArrivalFor waits at most `limitMs`, for
// a wait that also has something to look at now and then; it returns whether the wake came.
// Any thread.
std::uint32_t KeyArrivals();
void WaitForKeyArrival(std::uint32_t seen);
bool WaitForKeyArrivalFor(std::uint32_t seen, std::uint32_t limitMs);
void WakeKeyWaiters();

} // namespace runtime
