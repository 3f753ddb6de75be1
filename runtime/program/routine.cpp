/*
 * Gives a called routine strings it may change without touching protected or temporary ones, and
 * undoes its scratch use when its scope ends.
 */
#include "runtime/program/routine.h"

#include <cassert>
#include <cstring>

namespace runtime {

StringValue* CalledRoutine::Argument(StringValue* argument) {
    if (argument->isTemporary == 0 && argument->isFixedLength == 0 && argument->isReadOnly == 0) {
        return argument;
    }
    assert(copyCount_ < MostStringArguments && "a routine with more string arguments than kept");
    // A string that has a BackReference lives in the segment, and so does its copy.
    StringValue* copy = argument->backReference != nullptr
                            ? NewSegmentString(argument->length, false)
                            : NewString(argument->length, false);
    // Without memory for a copy, the routine works on the caller's own string.
    if (copy == nullptr) {
        return argument;
    }
    if (argument->length != 0) {
        std::memcpy(copy->bytes, argument->bytes, argument->length);
    }
    copies_[copyCount_++] = {argument, copy};
    return copy;
}

CalledRoutine::~CalledRoutine() {
    // Newest first: if one fixed-length string was passed twice, the copy for the earlier argument
    // is written back last and stays.
    while (copyCount_ > 0) {
        const PrivateCopy& entry = copies_[--copyCount_];
        if (entry.caller->isFixedLength != 0) {
            AssignString(entry.caller, entry.copy);
        }
        FreeString(entry.copy);
    }
    // Restored only after the loop, since some copies live in the segment.
    TempStackRestore(savedTempStack_);
    RestoreSegmentTopMark(savedSegmentTop_);
}

} // namespace runtime
