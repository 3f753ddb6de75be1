#include "runtime/core/temp_stack.h"

#include <cstdlib>
#include <vector>

#include "runtime/core/errors.h"

namespace runtime {

TempStackState TempStack;

namespace {

// Blocks live until the process ends: routine frames in them may be in use at any time. The
// list keeps the older ones reachable, and is itself never destroyed.
std::vector<std::uint8_t*>& Blocks = *new std::vector<std::uint8_t*>;

std::uint8_t* NewBlock(std::size_t size) {
    auto* block = static_cast<std::uint8_t*>(std::calloc(size, 1));
    if (block == nullptr) {
        RaiseError(TempStackOutOfMemory);
    }
    Blocks.push_back(block);
    return block;
}

} // namespace

void CreateTempStack() {
    TempStack.blockSize = FirstTempStackBlockSize;
    TempStack.blockBase = NewBlock(TempStack.blockSize);
    TempStack.current = TempStack.blockBase;
    TempStack.blockEnd = TempStack.blockBase + TempStack.blockSize;
}

std::uint8_t* TempStackAlloc(std::size_t bytes) {
    if (bytes < static_cast<std::size_t>(TempStack.blockEnd - TempStack.current)) {
        TempStack.current += bytes;
        return TempStack.current - bytes;
    }
    TempStack.blockSize = TempStack.blockSize * 2 + bytes;
    TempStack.blockBase = NewBlock(TempStack.blockSize);
    TempStack.current = TempStack.blockBase + bytes;
    TempStack.blockEnd = TempStack.blockBase + TempStack.blockSize;
    return TempStack.blockBase;
}

void TempStackRestore(std::uint8_t* saved) {
    const bool inBlock = saved >= TempStack.blockBase && saved <= TempStack.blockEnd;
    TempStack.current = inBlock ? saved : TempStack.blockBase;
}

} // namespace runtime
