// Scratch memory for routine frames and the main routine's variables. Blocks are never freed or
// moved: what is handed out stays valid until the process ends, and a larger block is taken when
// the current one is full. Program thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace runtime {

inline constexpr std::size_t FirstTempStackBlockSize = 1048576;
inline constexpr std::int32_t TempStackOutOfMemory = 504;

struct TempStackState {
    std::uint8_t* blockBase = nullptr;
    std::uint8_t* current = nullptr;
    std::uint8_t* blockEnd = nullptr;
    std::size_t blockSize = 0;
};

extern TempStackState TempStack;

// Makes the first block (start-up). Critical error 504 when it cannot.
void CreateTempStack();

// `bytes` of scratch memory from the current block (two additions and a comparison), or from a
// new block of twice the old size plus the request when it does not fit (critical error 504 when
// that fails).
std::uint8_t* TempStackAlloc(std::size_t bytes);

// Restores the current position a routine saved on entry; a position outside the current block
// empties the block.
void TempStackRestore(std::uint8_t* saved);

} // namespace runtime
