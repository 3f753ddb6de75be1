// The record behind every text value: where its bytes are, how many there are, and who owns
// them. Bytes are plain bytes: no character set, no terminator, byte 0 is ordinary.
#pragma once

#include <cstdint>

namespace runtime {

struct StringValue {
    std::uint8_t* bytes = nullptr;         // first byte; for a read-only value the literal itself
    std::uint32_t length = 0;              // number of bytes
    std::uint8_t inSegment = 0;            // bytes live in the StringSegment, not the StringHeap
    std::uint8_t* backReference = nullptr; // the value's BackReference record in the segment
    std::int32_t backReferenceOffset = 0;  // offset of that record within the segment
    std::int32_t listIndex = 0;            // entry in the HeapStringList or SegmentStringList
    std::uint8_t isTemporary = 0;          // given back after the statement that made it
    std::uint32_t temporaryIndex = 0;      // entry in the TemporaryList; 0 = not listed
    std::uint8_t isFixedLength = 0;        // assignment pads or truncates, never moves the bytes
    std::uint8_t isReadOnly = 0;           // bytes belong to a literal: never changed or freed
    void* fieldBinding = nullptr;          // binding to a file channel's record buffer
};

// A temporary whose bytes it alone owns in the heap: parts, trims and upper-casing may rewrite
// it where it stands instead of copying.
inline bool EligibleForInPlaceChange(const StringValue& value) {
    return value.isTemporary != 0 && value.isFixedLength == 0 && value.isReadOnly == 0 &&
           value.inSegment == 0;
}

} // namespace runtime
