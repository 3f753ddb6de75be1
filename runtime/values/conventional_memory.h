// The block that stands for the legacy PC's low memory. Game-visible state lives in it at the
// addresses a PC had it, so a peek or poke of those addresses sees the real thing: the keyboard
// status bytes and buffer, the tick counter, the string segment, the mode 13 page and the text
// pages.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace runtime {

inline constexpr std::size_t ConventionalMemorySize = 1114099;

inline constexpr std::size_t KeyboardStatus1Offset = 0x417;
inline constexpr std::size_t KeyboardStatus2Offset = 0x418;
inline constexpr std::size_t KeyboardStatus3Offset = 0x496;
inline constexpr std::size_t KeyBufferHeadOffset = 0x41A; // 1050: head word, then tail word
inline constexpr std::size_t KeyBufferTailOffset = 0x41C;
inline constexpr std::size_t KeyBufferStartOffset = 0x41E;
inline constexpr std::size_t KeyBufferEndOffset = 0x43E;
inline constexpr std::size_t TickCounterOffset = 0x46C; // 1132: low three bytes of the ticks
inline constexpr std::size_t StringSegmentOffset = 0x500;
inline constexpr std::size_t Mode13PageOffset = 0xA0000;
inline constexpr std::size_t TextPagesOffset = 0xB8000;
inline constexpr std::size_t TextWindowSize = 65536;

// The whole block, zero-filled at start-up. Aligned so that the 16-bit words in it can be used
// atomically.
extern std::uint8_t* const ConventionalMemory;

// Fills the whole block with zeros.
void ClearConventionalMemory();

// A byte of the block that two threads share, read or written whole with the given order: what
// std::atomic_ref does, through the compiler's own operations, as the web edition's standard
// library has no std::atomic_ref.
inline std::uint8_t LoadSharedByte(std::size_t offset, std::memory_order order) {
    return __atomic_load_n(&ConventionalMemory[offset], static_cast<int>(order));
}

inline void StoreSharedByte(std::size_t offset, std::uint8_t value, std::memory_order order) {
    __atomic_store_n(&ConventionalMemory[offset], value, static_cast<int>(order));
}

} // namespace runtime
