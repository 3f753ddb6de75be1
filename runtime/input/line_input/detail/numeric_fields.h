// The numeric field rules behind AcceptField, one file for integers and one for floating point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace runtime::detail {

// An integer of 8, 16, 32 or 64 bits. With `write` false the field is tested only.
bool AcceptIntegerField(std::string_view field, std::uint32_t bits, bool isUnsigned, void* address,
                        bool write);

// A float (32), double (64) or extended (256, a long double).
bool AcceptFloatingField(std::string_view field, std::uint32_t bits, void* address);

// Bytes of the variable a floating type word names.
std::size_t FloatingBytes(std::uint32_t bits);

} // namespace runtime::detail
