/*
 * Provides the zeroed, 64-byte aligned static block behind ConventionalMemory and clears it whole
 * on request.
 */
#include "runtime/values/conventional_memory.h"

#include <cstring>

namespace runtime {

namespace {
alignas(64) std::uint8_t Block[ConventionalMemorySize];
}

std::uint8_t* const ConventionalMemory = Block;

void ClearConventionalMemory() {
    std::memset(Block, 0, sizeof Block);
}

} // namespace runtime
