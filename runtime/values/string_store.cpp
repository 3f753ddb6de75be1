#include "runtime/values/string_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/core/errors.h"
#include "runtime/values/conventional_memory.h"

namespace runtime {

using namespace string_store_detail;

StringStores StringStoreTables;

namespace {

// The short name this module uses for its own tables.
StringStores& Stores = StringStoreTables;

// TemporaryList entry 0: never vacant and never freed, so dropping vacant top entries stops there.
StringValue TemporarySentinel;

// Resizes a plain array without throwing; the caller turns a failure into its critical error.
template <typename T> bool ResizeArray(T*& array, std::size_t count) {
    void* resized = std::realloc(array, count * sizeof(T));
    if (resized == nullptr) {
        return false;
    }
    array = static_cast<T*>(resized);
    return true;
}

bool CreateList(StringList& list, std::uint32_t capacity) {
    list = StringList{};
    if (!ResizeArray(list.entries, std::size_t{capacity} + 1)) {
        return false;
    }
    list.capacity = capacity;
    return true;
}

StringList& AreaList(const StringValue& value) {
    return value.inSegment != 0 ? Stores.segmentStrings : Stores.heapStrings;
}

std::uint8_t* AreaStart(const StringValue& value) {
    return value.inSegment != 0 ? Stores.segment : Stores.heap;
}

// Removes vacant entries, keeping the order, and tells each moved value its new place.
void DropVacantEntries(StringList& list) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        if (StringValue* value = list.entries[i]) {
            value->listIndex = static_cast<std::int32_t>(kept);
            list.entries[kept++] = value;
        }
    }
    list.count = kept;
}

// Vacates the value's entry in its area list if the entry still names it (a list cut back
// during an assignment may already have dropped it). Returns whether it did.
bool Unlist(StringList& list, StringValue* value) {
    const auto index = static_cast<std::uint32_t>(value->listIndex);
    if (index >= list.count || list.entries[index] != value) {
        return false;
    }
    list.entries[index] = nullptr;
    return true;
}

void WriteBackReference(const StringValue& value) {
    if (value.backReference == nullptr) {
        return;
    }
    const auto length = static_cast<std::uint16_t>(value.length);
    const auto offset = static_cast<std::uint16_t>(value.bytes - Stores.segment);
    std::memcpy(value.backReference, &length, sizeof length);
    std::memcpy(value.backReference + sizeof length, &offset, sizeof offset);
}

void FreeHeapBytes(StringValue* value) {
    StringList& list = Stores.heapStrings;
    Unlist(list, value);
    std::uint32_t count = list.count;
    while (count > 0 && list.entries[count - 1] == nullptr) {
        --count;
    }
    list.count = count;
    if (count == 0) {
        Stores.heapUsed = 0;
        return;
    }
    const StringValue& top = *list.entries[count - 1];
    const std::size_t topEnd = static_cast<std::size_t>(top.bytes - Stores.heap) + top.length;
    Stores.heapUsed = std::min(topEnd + HeapSlack, Stores.heapSize);
}

void FreeSegmentBytes(StringValue* value) {
    StringList& list = Stores.segmentStrings;
    if (Unlist(list, value) && static_cast<std::uint32_t>(value->listIndex) == list.count - 1) {
        --list.count;
    }
}

// Assignment step: the destination takes the temporary source's bytes and list entry; no bytes
// are copied and the source record is given back.
void TakeOver(StringValue* destination, StringValue* source) {
    StringList& list = AreaList(*destination);
    Unlist(list, destination);
    list.entries[source->listIndex] = destination;
    destination->listIndex = source->listIndex;
    destination->bytes = source->bytes;
    destination->length = source->length;

    StringList& temporaries = Stores.temporaries;
    temporaries.entries[source->temporaryIndex] = nullptr;
    if (source->temporaryIndex == temporaries.count - 1) {
        --temporaries.count;
    }
    ReleaseRecord(source);
}

// Grows the destination to the source's length where it stands, if the bytes after it are free.
bool GrowInPlace(StringValue* destination, const StringValue* source) {
    StringList& list = AreaList(*destination);
    const auto index = static_cast<std::uint32_t>(destination->listIndex);
    std::uint8_t* const newEnd = destination->bytes + source->length;
    if (index + 1 < list.count) {
        for (std::uint32_t next = index + 1; next < list.count; ++next) {
            const StringValue* follower = list.entries[next];
            if (follower == nullptr || (follower == source && source->isTemporary != 0)) {
                continue;
            }
            if (follower->bytes < newEnd) {
                return false;
            }
            std::memmove(destination->bytes, source->bytes, source->length);
            destination->length = source->length;
            return true;
        }
        // Only vacant entries (and a source about to be freed) follow: the destination is the top.
        list.count = index + 1;
    }
    const std::size_t newEndOffset = static_cast<std::size_t>(newEnd - AreaStart(*destination));
    if (destination->inSegment != 0) {
        if (newEndOffset > Stores.segmentTop) {
            return false;
        }
        Stores.segmentUsed = static_cast<std::uint32_t>(newEndOffset);
    } else {
        if (newEndOffset > Stores.heapSize) {
            return false;
        }
        Stores.heapUsed = newEndOffset;
    }
    std::memmove(destination->bytes, source->bytes, source->length);
    destination->length = source->length;
    return true;
}

// Moves the destination to the used mark of its area (compacting first when it does not fit)
// and copies the source there, without slack.
bool MoveToUsedMark(StringValue* destination, const StringValue* source) {
    const std::uint32_t length = source->length;
    if (destination->inSegment != 0) {
        Unlist(Stores.segmentStrings, destination);
        if (Stores.segmentUsed + length > Stores.segmentTop) {
            CompactSegment(length);
            if (Stores.segmentUsed + length > Stores.segmentTop) {
                return false;
            }
        }
        if (!AppendToAreaList(Stores.segmentStrings, destination, SegmentStringListFull)) {
            return false;
        }
        destination->bytes = Stores.segment + Stores.segmentUsed;
        Stores.segmentUsed += length;
    } else {
        Unlist(Stores.heapStrings, destination);
        if (Stores.heapUsed + length > Stores.heapSize) {
            CompactHeap(length);
            if (Stores.heapUsed + length > Stores.heapSize) {
                return false;
            }
        }
        if (!AppendToAreaList(Stores.heapStrings, destination, HeapStringListFull)) {
            return false;
        }
        destination->bytes = Stores.heap + Stores.heapUsed;
        Stores.heapUsed += length;
    }
    std::memmove(destination->bytes, source->bytes, length);
    destination->length = length;
    return true;
}

void FreeStores() {
    for (std::uint32_t i = 0; i < Stores.descriptorBlockCount; ++i) {
        std::free(Stores.descriptorBlocks[i]);
    }
    std::free(Stores.descriptorBlocks);
    std::free(Stores.freeRecords);
    std::free(Stores.heap);
    std::free(Stores.heapStrings.entries);
    std::free(Stores.segmentStrings.entries);
    std::free(Stores.temporaries.entries);
    Stores = StringStores{};
}

} // namespace

namespace string_store_detail {

// A new block is needed once per 65,536 records.
StringValue* TakeRecordFromBlock() {
    if (Stores.recordsUsedInBlock == DescriptorBlockRecords || Stores.descriptorBlockCount == 0) {
        auto* block =
            static_cast<StringValue*>(std::calloc(DescriptorBlockRecords, sizeof(StringValue)));
        if (block == nullptr ||
            !ResizeArray(Stores.descriptorBlocks, std::size_t{Stores.descriptorBlockCount} + 1)) {
            std::free(block);
            RaiseError(DescriptorFreeListFull);
            return nullptr;
        }
        Stores.descriptorBlocks[Stores.descriptorBlockCount++] = block;
        Stores.recordsUsedInBlock = 0;
    }
    return &Stores.descriptorBlocks[Stores.descriptorBlockCount - 1][Stores.recordsUsedInBlock++];
}

// The free list doubles when a release finds it full.
void ReleaseRecordGrowingFreeList(StringValue* record) {
    const std::uint32_t capacity = Stores.freeRecordCapacity * 2;
    if (!ResizeArray(Stores.freeRecords, capacity)) {
        RaiseError(DescriptorFreeListFull);
        return;
    }
    Stores.freeRecordCapacity = capacity;
    Stores.freeRecords[Stores.freeRecordCount++] = record;
}

// The TemporaryList only doubles: its indexes are the marks routines hold.
bool AppendTemporaryGrowingList(StringValue* value) {
    StringList& list = Stores.temporaries;
    const std::uint32_t capacity = list.capacity * 2;
    if (!ResizeArray(list.entries, std::size_t{capacity} + 1)) {
        RaiseError(TemporaryListFull);
        return false;
    }
    list.capacity = capacity;
    return AppendTemporary(value);
}

// A full heap or segment list is first cleared of vacant entries and doubles only when that
// leaves it at least half full.
bool AppendToFullAreaList(StringList& list, StringValue* value, std::int32_t failure) {
    DropVacantEntries(list);
    if (list.count >= list.capacity / 2) {
        const std::uint32_t capacity = list.capacity * 2;
        if (!ResizeArray(list.entries, std::size_t{capacity} + 1)) {
            RaiseError(failure);
            return false;
        }
        list.capacity = capacity;
    }
    return AppendToAreaList(list, value, failure);
}

// Gives the bytes of a value that owns some back to its area.
void FreeAreaBytes(StringValue* value) {
    if (value->inSegment != 0) {
        FreeSegmentBytes(value);
    } else {
        FreeHeapBytes(value);
    }
}

} // namespace string_store_detail

void ResetStringStores() {
    FreeStores();
    Stores.heap = static_cast<std::uint8_t*>(std::calloc(InitialHeapSize, 1));
    if (Stores.heap == nullptr) {
        RaiseError(StringHeapFull);
        return;
    }
    Stores.heapSize = InitialHeapSize;
    if (!ResizeArray(Stores.freeRecords, InitialFreeListCapacity)) {
        RaiseError(DescriptorFreeListFull);
        return;
    }
    Stores.freeRecordCapacity = InitialFreeListCapacity;
    if (!CreateList(Stores.heapStrings, InitialListCapacity)) {
        RaiseError(HeapStringListFull);
        return;
    }
    if (!CreateList(Stores.segmentStrings, InitialListCapacity)) {
        RaiseError(SegmentStringListFull);
        return;
    }
    if (!CreateList(Stores.temporaries, InitialListCapacity)) {
        RaiseError(TemporaryListFull);
        return;
    }
    Stores.temporaries.entries[0] = &TemporarySentinel;
    Stores.temporaries.count = 1;

    Stores.segment = ConventionalMemory + StringSegmentOffset;
    std::memset(Stores.segment, 0, StringSegmentSize);
    Stores.segmentUsed = SegmentFirstStringOffset;
    Stores.segmentTop = StringSegmentSize - SegmentReservedTop;

    Stores.emptyText = NewSegmentString(0, false);
    Stores.spaceText = NewSegmentString(1, false);
    if (Stores.spaceText != nullptr) {
        Stores.spaceText->bytes[0] = ' ';
    }
}

StringValue* PermanentEmptyString() {
    return Stores.emptyText;
}

StringValue* PermanentSpaceString() {
    return Stores.spaceText;
}

StringValue* NewSegmentString(std::uint32_t length, bool temporary) {
    if (Stores.segmentUsed + length > Stores.segmentTop) {
        CompactSegment(length);
        if (Stores.segmentUsed + length > Stores.segmentTop) {
            return nullptr;
        }
    }
    // A variable's BackReference is taken from the top; it may not reach down into the strings.
    if (!temporary && Stores.segmentTop < Stores.segmentUsed + length + BackReferenceSize) {
        RaiseError(BackReferenceOverlap);
        return nullptr;
    }
    StringValue* value = TakeRecord();
    if (value == nullptr) {
        return nullptr;
    }
    value->length = length;
    value->bytes = Stores.segment + Stores.segmentUsed;
    value->inSegment = 1;
    Stores.segmentUsed += length;
    if (!AppendToAreaList(Stores.segmentStrings, value, SegmentStringListFull)) {
        return nullptr;
    }
    if (temporary) {
        if (!AppendTemporary(value)) {
            return nullptr;
        }
    } else {
        Stores.segmentTop -= BackReferenceSize;
        value->backReferenceOffset = static_cast<std::int32_t>(Stores.segmentTop);
        value->backReference = Stores.segment + Stores.segmentTop;
        WriteBackReference(*value);
    }
    return value;
}

StringValue* NewFixedLengthString(std::uint8_t* bytes, std::uint32_t length) {
    StringValue* value = TakeRecord();
    if (value != nullptr) {
        value->bytes = bytes;
        value->length = length;
        value->isFixedLength = 1;
    }
    return value;
}

StringValue* StringFromText(const char* text) {
    return StringFromBytes(text,
                           text == nullptr ? 0 : static_cast<std::uint32_t>(std::strlen(text)));
}

// Assignment by copying: into a fixed-length destination, into the destination's place, grown
// in place or moved to the used mark. Out of line so that the take-over, which assigning the
// result of an operation takes, needs no registers saved.
[[gnu::noinline]] StringValue* AssignCopying(StringValue* destination, StringValue* source) {
    if (destination->isFixedLength != 0) {
        const std::uint32_t copied = std::min(source->length, destination->length);
        MoveBytes(destination->bytes, source->bytes, copied);
        std::memset(destination->bytes + copied, ' ', destination->length - copied);
    } else if (destination->length >= source->length) {
        MoveBytes(destination->bytes, source->bytes, source->length);
        destination->length = source->length;
    } else if (!GrowInPlace(destination, source) && !MoveToUsedMark(destination, source)) {
        return destination;
    }
    if (source->isTemporary != 0) {
        FreeString(source);
    }
    WriteBackReference(*destination);
    return destination;
}

StringValue* AssignString(StringValue* destination, StringValue* source) {
    if (ErrorPending() || destination == source) {
        return destination;
    }
    if (destination->isFixedLength == 0 && source->isTemporary != 0 && source->isFixedLength == 0 &&
        source->isReadOnly == 0 && source->inSegment == destination->inSegment) {
        TakeOver(destination, source);
        WriteBackReference(*destination);
        return destination;
    }
    return AssignCopying(destination, source);
}

std::uint32_t SegmentTopMark() {
    return Stores.segmentTop;
}

void RestoreSegmentTopMark(std::uint32_t mark) {
    Stores.segmentTop = mark;
}

void CompactHeap(std::size_t need) {
    const StringList& list = Stores.heapStrings;
    if (list.count > 0) {
        std::uint8_t* packed = Stores.heap;
        for (std::uint32_t i = 0; i < list.count; ++i) {
            StringValue* value = list.entries[i];
            if (value == nullptr) {
                continue;
            }
            // A string within the slack distance of its packed place keeps its room to grow.
            if (value->bytes > packed + HeapSlack) {
                std::memmove(packed, value->bytes, value->length);
                value->bytes = packed;
            }
            packed = value->bytes + value->length;
        }
        Stores.heapUsed = static_cast<std::size_t>(packed - Stores.heap);
    }
    if (need + 2 * Stores.heapUsed + HeapSlack < Stores.heapSize) {
        return;
    }
    const std::size_t size = need + 2 * Stores.heapSize;
    auto* heap = static_cast<std::uint8_t*>(std::malloc(size));
    if (heap == nullptr) {
        RaiseError(StringHeapFull);
        return;
    }
    std::memcpy(heap, Stores.heap, Stores.heapUsed);
    for (std::uint32_t i = 0; i < list.count; ++i) {
        if (StringValue* value = list.entries[i]) {
            value->bytes = heap + (value->bytes - Stores.heap);
        }
    }
    std::free(Stores.heap);
    Stores.heap = heap;
    Stores.heapSize = size;
}

void CompactSegment(std::uint32_t need) {
    std::uint32_t used = SegmentFirstStringOffset;
    const StringList& list = Stores.segmentStrings;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        StringValue* value = list.entries[i];
        if (value == nullptr) {
            continue;
        }
        std::uint8_t* place = Stores.segment + used;
        if (value->bytes != place) {
            std::memmove(place, value->bytes, value->length);
            value->bytes = place;
        }
        used += value->length;
        WriteBackReference(*value);
    }
    Stores.segmentUsed = used;
    if (std::size_t{need} + used > Stores.segmentTop) {
        RaiseError(StringSegmentFull);
    }
}

} // namespace runtime
