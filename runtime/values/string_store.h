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

// The stores' tables, written by the functions below only. Declared here so that the hot paths
// at the end of this header (records, temporaries, literals, new heap strings, freeing) inline
// into their callers as the standard string's operations do; tests read them through
// StringStoreState.
extern StringStores StringStoreTables;

// Read access to the stores, for the routine bookkeeping and for tests.
inline const StringStores& StringStoreState() {
    return StringStoreTables;
}

// Frees whatever the stores hold and creates them afresh as at start-up, with the permanent
// empty and one-space strings. Start-up calls it after clearing
// ConventionalMemory; tests call it to start clean.
void ResetStringStores();

// The permanent strings made at start-up.
StringValue* PermanentEmptyString();
StringValue* PermanentSpaceString();

// A new value of `length` bytes (contents undefined) in the StringHeap / StringSegment,
// listed as a temporary when asked. nullptr only after a critical error.
inline StringValue* NewString(std::uint32_t length, bool temporary);
StringValue* NewSegmentString(std::uint32_t length, bool temporary);

// A non-temporary fixed-length value over bytes the caller owns (a record field, a frame).
StringValue* NewFixedLengthString(std::uint8_t* bytes, std::uint32_t length);

// Read-only temporaries over a literal: no bytes are copied. StringFromText takes the bytes
// before the NUL (none for nullptr).
StringValue* StringFromText(const char* text);
inline StringValue* StringFromBytes(const void* bytes, std::uint32_t length);

// Gives the value's bytes (if it owns any), its list entries and its record back.
inline void FreeString(StringValue* value);

// Gives `source` to the variable `destination` (taking over a temporary's bytes where it can)
// and consumes a temporary source. Returns the destination.
StringValue* AssignString(StringValue* destination, StringValue* source);

// Frees every temporary made since the TemporaryList count was `mark`; returns `value`.
inline StringValue* ReleaseTemporaries(std::uint32_t mark, StringValue* value = nullptr);

// The TemporaryList count: the mark a routine takes on entry.
inline std::uint32_t TemporaryMark() {
    return StringStoreTables.temporaries.count;
}

// The segment's top mark, which a routine notes on entry and restores on exit so that the
// BackReference records made inside it are dropped.
std::uint32_t SegmentTopMark();
void RestoreSegmentTopMark(std::uint32_t mark);

// Packs the heap's strings toward its start and enlarges it when `need` would still not fit.
[[gnu::cold]] void CompactHeap(std::size_t need);
// Packs the segment's strings from offset 256; critical error 513 when `need` still does not fit.
void CompactSegment(std::uint32_t need);

// The hot paths. Each keeps its common case here and leaves the rare one (a new block of
// records, a list that must grow or be cleared of vacant entries, giving bytes back to an area)
// to a function in string_store.cpp, so that the inlined part stays small.
namespace string_store_detail {

[[gnu::cold, gnu::noinline]] StringValue* TakeRecordFromBlock();
[[gnu::cold, gnu::noinline]] void ReleaseRecordGrowingFreeList(StringValue* record);
[[gnu::cold, gnu::noinline]] bool AppendTemporaryGrowingList(StringValue* value);
[[gnu::cold, gnu::noinline]] bool AppendToFullAreaList(StringList& list, StringValue* value,
                                                       std::int32_t failure);
void FreeAreaBytes(StringValue* value);

// A cleared record, released records first (records of a new block are zero already). Clearing
// the whole record takes four wide stores, fewer than clearing only the fields callers leave.
inline StringValue* TakeRecord() {
    StringStores& stores = StringStoreTables;
    if (stores.freeRecordCount == 0) {
        return TakeRecordFromBlock();
    }
    StringValue* record = stores.freeRecords[--stores.freeRecordCount];
    *record = StringValue{};
    return record;
}

inline void ReleaseRecord(StringValue* record) {
    StringStores& stores = StringStoreTables;
    if (stores.freeRecordCount == stores.freeRecordCapacity) {
        ReleaseRecordGrowingFreeList(record);
        return;
    }
    stores.freeRecords[stores.freeRecordCount++] = record;
}

inline bool AppendTemporary(StringValue* value) {
    StringList& list = StringStoreTables.temporaries;
    if (list.count > list.capacity) {
        return AppendTemporaryGrowingList(value);
    }
    const std::uint32_t index = list.count;
    list.entries[index] = value;
    list.count = index + 1;
    // The flag is written last: a byte store may alias the list as far as the compiler knows.
    value->temporaryIndex = index;
    value->isTemporary = 1;
    return true;
}

// Appends to the heap or segment list; a full list takes the upkeep path first.
inline bool AppendToAreaList(StringList& list, StringValue* value, std::int32_t failure) {
    if (list.count > list.capacity) {
        return AppendToFullAreaList(list, value, failure);
    }
    value->listIndex = static_cast<std::int32_t>(list.count);
    list.entries[list.count++] = value;
    return true;
}

// Frees what the value owns apart from its TemporaryList entry: its bytes, if it owns any
// (read-only and fixed-length values do not), and its record.
inline void FreeUnlisted(StringValue* value) {
    if (value->isFixedLength == 0 && value->isReadOnly == 0) {
        FreeAreaBytes(value);
    }
    ReleaseRecord(value);
}

} // namespace string_store_detail

inline StringValue* NewString(std::uint32_t length, bool temporary) {
    using namespace string_store_detail;
    StringStores& stores = StringStoreTables;
    const std::size_t need = std::size_t{length} + HeapSlack;
    if (stores.heapUsed + need > stores.heapSize) {
        CompactHeap(need);
        if (stores.heapUsed + need > stores.heapSize) {
            return nullptr;
        }
    }
    StringValue* value = TakeRecord();
    if (value == nullptr) {
        return nullptr;
    }
    value->length = length;
    value->bytes = stores.heap + stores.heapUsed;
    stores.heapUsed += need;
    if (!AppendToAreaList(stores.heapStrings, value, HeapStringListFull)) {
        return nullptr;
    }
    if (temporary && !AppendTemporary(value)) {
        return nullptr;
    }
    return value;
}

inline StringValue* StringFromBytes(const void* bytes, std::uint32_t length) {
    StringValue* value = string_store_detail::TakeRecord();
    if (value == nullptr) {
        return nullptr;
    }
    // Read-only values are never written through, so the literal may be named without copying.
    value->bytes = static_cast<std::uint8_t*>(const_cast<void*>(bytes));
    value->length = length;
    value->isReadOnly = 1;
    if (!string_store_detail::AppendTemporary(value)) {
        return nullptr;
    }
    return value;
}

inline void FreeString(StringValue* value) {
    if (value == nullptr) {
        return;
    }
    if (value->temporaryIndex != 0) {
        // Vacant entries at the top are dropped; the sentinel at entry 0 stops the walk.
        StringList& list = StringStoreTables.temporaries;
        list.entries[value->temporaryIndex] = nullptr;
        std::uint32_t count = list.count;
        while (count > 1 && list.entries[count - 1] == nullptr) {
            --count;
        }
        list.count = count;
    }
    string_store_detail::FreeUnlisted(value);
}

inline StringValue* ReleaseTemporaries(std::uint32_t mark, StringValue* value) {
    StringList& list = StringStoreTables.temporaries;
    mark = mark > 1 ? mark : 1;
    // Freeing bytes and records never touches the TemporaryList, so the count is lowered past
    // every released entry at once; entries below the mark stay as they are.
    std::uint32_t count = list.count;
    while (count > mark) {
        if (StringValue* temporary = list.entries[--count]) {
            string_store_detail::FreeUnlisted(temporary);
        }
    }
    list.count = count;
    return value;
}

} // namespace runtime
