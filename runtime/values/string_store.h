// The stores that hold string values: the DescriptorPool of records, the StringHeap and the
// StringSegment (a window of ConventionalMemory) for bytes, a list of the strings in each area
// in address order, and the TemporaryList of values a statement made and has not consumed.
// Everything here runs on the program thread only (start-up excepted, before that thread exists).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/values/string_value.h"

namespace runtime {

// Copies `count` bytes, overlap-safe. Most strings are short: up to 32 bytes are moved in whole
// words, all read before any is written, without a call into the C library.
inline void MoveBytes(std::uint8_t* target, const std::uint8_t* source, std::size_t count) {
    const auto word = [](const std::uint8_t* at) {
        std::uint64_t value = 0;
        std::memcpy(&value, at, 8);
        return value;
    };
    const auto put = [](std::uint8_t* at, std::uint64_t value) { std::memcpy(at, &value, 8); };
    if (count > 32) {
        std::memmove(target, source, count);
    } else if (count > 16) {
        const std::uint64_t first = word(source);
        const std::uint64_t second = word(source + 8);
        const std::uint64_t beforeLast = word(source + count - 16);
        const std::uint64_t last = word(source + count - 8);
        put(target, first);
        put(target + 8, second);
        put(target + count - 16, beforeLast);
        put(target + count - 8, last);
    } else if (count >= 8) {
        const std::uint64_t first = word(source);
        const std::uint64_t last = word(source + count - 8);
        put(target, first);
        put(target + count - 8, last);
    } else if (count > 0) {
        std::uint8_t bytes[8];
        std::memcpy(bytes, source, count);
        std::memcpy(target, bytes, count);
    }
}

// Critical errors of the stores: exhausted memory ends the process.
inline constexpr std::int32_t DescriptorFreeListFull = 508;
inline constexpr std::int32_t SegmentStringListFull = 509;
inline constexpr std::int32_t HeapStringListFull = 510;
inline constexpr std::int32_t TemporaryListFull = 511;
inline constexpr std::int32_t StringHeapFull = 512;
inline constexpr std::int32_t StringSegmentFull = 513;
inline constexpr std::int32_t BackReferenceOverlap = 514;

inline constexpr std::uint32_t DescriptorBlockRecords = 65536;
inline constexpr std::uint32_t InitialFreeListCapacity = 65536;
inline constexpr std::size_t InitialHeapSize = 1048576;
inline constexpr std::uint32_t InitialListCapacity = 65535;
inline constexpr std::uint32_t HeapSlack = 32; // room behind every new heap string to grow into
inline constexpr std::uint32_t StringSegmentSize = 65536;
inline constexpr std::uint32_t SegmentFirstStringOffset = 256;
inline constexpr std::uint32_t SegmentReservedTop = 8;
inline constexpr std::uint32_t BackReferenceSize = 4;

// A list of values in placement order. Vacant entries are nullptr; `entries` has room for
// capacity + 1 values.
struct StringList {
    StringValue** entries = nullptr;
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;
};

struct StringStores {
    // DescriptorPool: blocks of records never given back, and released records to reuse first.
    StringValue** descriptorBlocks = nullptr;
    std::uint32_t descriptorBlockCount = 0;
    std::uint32_t recordsUsedInBlock = 0; // of the last block
    StringValue** freeRecords = nullptr;
    std::uint32_t freeRecordCount = 0;
    std::uint32_t freeRecordCapacity = 0;

    std::uint8_t* heap = nullptr; // StringHeap
    std::size_t heapSize = 0;
    std::size_t heapUsed = 0;
    StringList heapStrings; // HeapStringList

    std::uint8_t* segment = nullptr; // StringSegment: ConventionalMemory + 0x500
    std::uint32_t segmentUsed = 0;   // strings grow upward to here
    std::uint32_t segmentTop = 0;    // BackReference records grow downward from here
    StringList segmentStrings;       // SegmentStringList
    StringList temporaries;          // TemporaryList; entry 0 is a sentinel

    StringValue* emptyText = nullptr; // permanent empty segment string
    StringValue* spaceText = nullptr; // permanent one-space segment string
};

// Read access to the stores, for the routine bookkeeping and for tests.
const StringStores& StringStoreState();

// Frees whatever the stores hold and creates them afresh as at start-up, with the permanent
// empty and one-space strings. Start-up calls it after clearing
// ConventionalMemory; tests call it to start clean.
void ResetStringStores();

// The permanent strings made at start-up.
StringValue* PermanentEmptyString();
StringValue* PermanentSpaceString();

// A new value of `length` bytes (contents undefined) in the StringHeap / StringSegment,
// listed as a temporary when asked. nullptr only after a critical error.
StringValue* NewString(std::uint32_t length, bool temporary);
StringValue* NewSegmentString(std::uint32_t length, bool temporary);

// A non-temporary fixed-length value over bytes the caller owns (a record field, a frame).
StringValue* NewFixedLengthString(std::uint8_t* bytes, std::uint32_t length);

// Read-only temporaries over a literal: no bytes are copied. StringFromText takes the bytes
// before the NUL (none for nullptr).
StringValue* StringFromText(const char* text);
StringValue* StringFromBytes(const void* bytes, std::uint32_t length);

// Gives the value's bytes (if it owns any), its list entries and its record back.
void FreeString(StringValue* value);

// Gives `source` to the variable `destination` (taking over a temporary's bytes where it can)
// and consumes a temporary source. Returns the destination.
StringValue* AssignString(StringValue* destination, StringValue* source);

// Frees every temporary made since the TemporaryList count was `mark`; returns `value`.
StringValue* ReleaseTemporaries(std::uint32_t mark, StringValue* value = nullptr);

// The TemporaryList count: the mark a routine takes on entry.
std::uint32_t TemporaryMark();

// The segment's top mark, which a routine notes on entry and restores on exit so that the
// BackReference records made inside it are dropped.
std::uint32_t SegmentTopMark();
void RestoreSegmentTopMark(std::uint32_t mark);

// Packs the heap's strings toward its start and enlarges it when `need` would still not fit.
void CompactHeap(std::size_t need);
// Packs the segment's strings from offset 256; critical error 513 when `need` still does not fit.
void CompactSegment(std::uint32_t need);

} // namespace runtime
