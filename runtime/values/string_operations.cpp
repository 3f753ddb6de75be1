#include "runtime/values/string_operations.h"

#include <algorithm>
#include <cstring>

#include "runtime/core/command_line.h"
#include "runtime/core/errors.h"
#include "runtime/values/string_store.h"

namespace runtime {

namespace string_operations_detail {

StringValue* CopyPart(StringValue* value, std::uint32_t offset, std::uint32_t length) {
    StringValue* part = NewString(length, true);
    if (part == nullptr) {
        return value;
    }
    MoveBytes(part->bytes, value->bytes + offset, length);
    if (value->isTemporary != 0) {
        FreeString(value);
    }
    return part;
}

} // namespace string_operations_detail

namespace {

bool IsLowerCase(std::uint8_t byte) {
    return byte >= 'a' && byte <= 'z';
}

// A byte is lower-case when its low seven bits lie in 'a'..'z' and its top bit is clear; for
// those the 0x20 bit is cleared. No carry crosses a byte.
std::uint64_t RaisedWord(std::uint64_t word) {
    constexpr std::uint64_t Ones = 0x0101010101010101;
    constexpr std::uint64_t TopBits = 0x80 * Ones;
    const std::uint64_t low = word & ~TopBits;
    const std::uint64_t atLeastA = low + (0x80 - 'a') * Ones;
    const std::uint64_t aboveZ = low + (0x80 - 'z' - 1) * Ones;
    const std::uint64_t lower = atLeastA & ~aboveZ & ~word & TopBits;
    return word ^ (lower >> 2);
}

std::uint64_t LoadWord(const std::uint8_t* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, 8);
    return word;
}

void StoreWord(std::uint8_t* bytes, std::uint64_t word) {
    std::memcpy(bytes, &word, 8);
}

// Sixteen bytes in one step: a byte is lower-case when it lies 0..25 above 'a' (the subtraction
// wraps, so bytes below 'a' land far above 25); those lose 32.
using ByteBlock = std::uint8_t __attribute__((vector_size(16)));

ByteBlock RaisedBlock(ByteBlock block) {
    const auto lower = reinterpret_cast<ByteBlock>(static_cast<ByteBlock>(block - 'a') < 26);
    return block - (lower & 32);
}

ByteBlock LoadBlock(const std::uint8_t* bytes) {
    ByteBlock block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

void StoreBlock(std::uint8_t* bytes, ByteBlock block) {
    std::memcpy(bytes, &block, sizeof block);
}

// Whole blocks (or words) at a time. Upper-casing twice changes nothing, so the bytes after the
// last whole block are done as one block over the last sixteen bytes, overlapping bytes done
// already. That block is read before any store: a load that straddles a just-stored block waits
// for the store to land.
void RaiseToUpperCase(std::uint8_t* bytes, std::uint32_t length) {
    if (length >= sizeof(ByteBlock)) {
        const ByteBlock lastBlock = RaisedBlock(LoadBlock(bytes + length - sizeof(ByteBlock)));
        for (std::uint32_t i = 0; i + sizeof(ByteBlock) <= length; i += sizeof(ByteBlock)) {
            StoreBlock(bytes + i, RaisedBlock(LoadBlock(bytes + i)));
        }
        StoreBlock(bytes + length - sizeof(ByteBlock), lastBlock);
    } else if (length >= 8) {
        const std::uint64_t firstWord = RaisedWord(LoadWord(bytes));
        const std::uint64_t lastWord = RaisedWord(LoadWord(bytes + length - 8));
        StoreWord(bytes, firstWord);
        StoreWord(bytes + length - 8, lastWord);
    } else {
        // At most seven bytes; saying so keeps the compiler from vectorising this loop.
        for (std::uint32_t i = 0; i < (length & 7); ++i) {
            bytes[i] = static_cast<std::uint8_t>(bytes[i] - (IsLowerCase(bytes[i]) ? 32 : 0));
        }
    }
}

} // namespace

StringValue* JoinStrings(StringValue* left, StringValue* right) {
    if (ErrorPending() || right->length == 0) {
        return left;
    }
    if (left->length == 0) {
        return right;
    }
    StringValue* joined = NewString(left->length + right->length, true);
    if (joined == nullptr) {
        return left;
    }
    MoveBytes(joined->bytes, left->bytes, left->length);
    MoveBytes(joined->bytes + left->length, right->bytes, right->length);
    if (left->isTemporary != 0) {
        FreeString(left);
    }
    if (right->isTemporary != 0 && right != left) {
        FreeString(right);
    }
    return joined;
}

StringValue* UpperCase(StringValue* value) {
    if (ErrorPending() || value->length == 0) {
        return value;
    }
    if (EligibleForInPlaceChange(*value)) {
        RaiseToUpperCase(value->bytes, value->length);
        return value;
    }
    if (std::none_of(value->bytes, value->bytes + value->length, IsLowerCase)) {
        return value;
    }
    StringValue* upper = string_operations_detail::CopyPart(value, 0, value->length);
    if (upper != value) {
        RaiseToUpperCase(upper->bytes, upper->length);
    }
    return upper;
}

std::int32_t FindText(std::int32_t start, const StringValue* text, const StringValue* pattern,
                      bool startGiven) {
    if (!startGiven) {
        start = 1;
    }
    if (text->length == 0) {
        return 0;
    }
    if (start <= 0) {
        if (pattern->length == 0) {
            return 0;
        }
        start = 1;
    }
    const auto from = static_cast<std::uint32_t>(start - 1);
    if (from >= text->length) {
        return 0;
    }
    if (pattern->length == 0) {
        return start;
    }
    if (pattern->length > text->length - from) {
        return 0;
    }
    const std::uint8_t* const last = text->bytes + (text->length - pattern->length);
    const std::uint8_t* candidate = text->bytes + from;
    while (candidate <= last) {
        const auto* found = static_cast<const std::uint8_t*>(std::memchr(
            candidate, pattern->bytes[0], static_cast<std::size_t>(last - candidate) + 1));
        if (found == nullptr) {
            return 0;
        }
        if (std::memcmp(found, pattern->bytes, pattern->length) == 0) {
            return static_cast<std::int32_t>(found - text->bytes) + 1;
        }
        candidate = found + 1;
    }
    return 0;
}

std::int32_t StringsEqual(const StringValue* left, const StringValue* right) {
    if (left->length != right->length) {
        return 0;
    }
    if (left->length == 0 || std::memcmp(left->bytes, right->bytes, left->length) == 0) {
        return -1;
    }
    return 0;
}

std::int32_t StringsDiffer(const StringValue* left, const StringValue* right) {
    return StringsEqual(left, right) == 0 ? -1 : 0;
}

StringValue* CommandLineText() {
    if (ErrorPending()) {
        return StringFromText(nullptr);
    }
    StringValue* copy = NewString(static_cast<std::uint32_t>(CommandLine.size()), true);
    if (copy != nullptr && !CommandLine.empty()) {
        std::memcpy(copy->bytes, CommandLine.data(), CommandLine.size());
    }
    return copy;
}

const char* ToSystemPath(const StringValue* value) {
    return reinterpret_cast<const char*>(value->bytes);
}

} // namespace runtime
