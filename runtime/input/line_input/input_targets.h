// The table through which a caller hands InputLine its variables: entries 1 to n each name a
// variable and a type word saying what the variable is. The caller fills the entries right
// before the call. Program thread only.
#pragma once

#include <array>
#include <cstdint>

namespace runtime {

// Bits of a type word.
inline constexpr std::uint32_t TargetIsString = 0x40000000;   // address is a StringValue
inline constexpr std::uint32_t TargetIsFloating = 0x20000000; // floating-point variable
inline constexpr std::uint32_t TargetIsUnsigned = 0x10000000; // unsigned integer
inline constexpr std::uint32_t TargetKeepsBytes = 0x1000000;  // integer neither cleared nor written
inline constexpr std::uint32_t TargetWholeLine = 0x200;       // with TargetIsString, in entry 1
inline constexpr std::uint32_t TargetSizeBits = 0x1FF;        // 8 to 64 integer; 32, 64, 256 float

// The size in bits of the extended floating type, held as a long double.
inline constexpr std::uint32_t ExtendedBits = 256;

// Entry 1's type word while a whole-line input runs.
inline constexpr std::int32_t WholeLineTypeWord = -512;

struct InputTarget {
    void* address = nullptr;
    std::int32_t type = 0;
};

// Entry 0 is not used; InputLine takes counts from 1 to InputTargetCapacity - 1.
inline constexpr int InputTargetCapacity = 256;
extern std::array<InputTarget, InputTargetCapacity> InputTargets;

// Empties every entry.
void ResetInputTargets();

} // namespace runtime
