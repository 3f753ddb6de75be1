/*
 * Tests the string storage as a whole: a heap whose new strings get slack, a 64 KB segment whose
 * variables carry back references, the lists that index both, the temporaries and the recycled
 * records. Each fixture test starts from freshly reset global stores, creates, assigns, frees or
 * compacts strings, then compares the resulting offsets, counts and contents. The expected values
 * depend on the order of allocations inside a test, so an extra string, or a change to the slack
 * or the permanent strings, shifts them. The byte-move test at the end needs none of this state.
 */
#include "runtime/values/string_store.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/errors.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_operations.h"

namespace runtime {
namespace {

class StringStore : public ::testing::Test {
protected:
    void SetUp() override {
        PendingError = 0;
        // Conventional memory has to be cleared before the stores are reset: the segment lies
        // inside it, and the reset puts the permanent strings and their back references there,
        // which a later clear would wipe out.
        ClearConventionalMemory();
        ResetStringStores();
    }

    static const StringStores& State() {
        return StringStoreState();
    }

    // Takes the length from the value and needs no terminator, so padding spaces and empty strings
    // compare exactly.
    static std::string Text(const StringValue* value) {
        return {reinterpret_cast<const char*>(value->bytes), value->length};
    }

    // The value refers to the caller's bytes instead of copying them, so `text` must outlive its
    // use. A std::string built inside the AssignString call is enough, since it lives until that
    // full expression ends.
    static StringValue* Literal(std::string_view text) {
        return StringFromBytes(text.data(), static_cast<std::uint32_t>(text.size()));
    }

    // A non-temporary heap variable holding `length` copies of `fill`.
    static StringValue* Variable(std::uint32_t length, char fill) {
        StringValue* value = NewString(length, false);
        // Only `length` bytes are filled. With length 0 nothing is written, yet the string still
        // occupies its 32 bytes of slack in the heap.
        std::memset(value->bytes, fill, length);
        return value;
    }

    // Measured from the current heap start, so positions can still be compared after the heap has
    // grown.
    static std::size_t HeapOffset(const StringValue* value) {
        return static_cast<std::size_t>(value->bytes - State().heap);
    }

    // Length and offset held by the value's BackReference record.
    static std::pair<std::uint16_t, std::uint16_t> BackReferenceOf(const StringValue* value) {
        std::uint16_t length = 0;
        std::uint16_t offset = 0;
        // The record is four bytes, the length first and the offset into the segment second.
        // Copying the bytes out avoids any demand on the record's alignment.
        std::memcpy(&length, value->backReference, 2);
        std::memcpy(&offset, value->backReference + 2, 2);
        return {length, offset};
    }

    // Vacant entries are null and are skipped. Every live string must know its own position, which
    // has to be rewritten whenever packing the list moves it.
    static void ExpectListConsistent(const StringList& list) {
        for (std::uint32_t i = 0; i < list.count; ++i) {
            if (list.entries[i] != nullptr) {
                EXPECT_EQ(list.entries[i]->listIndex, static_cast<std::int32_t>(i));
            }
        }
    }
};

TEST_F(StringStore, StartsWithThePermanentStringsInTheSegment) {
    EXPECT_EQ(State().heapSize, InitialHeapSize);
    EXPECT_EQ(State().heapUsed, 0u);
    // Entry 0 is taken from the start, so the first temporary gets index 1 and a temporaryIndex of
    // 0 can mean "not a temporary".
    EXPECT_EQ(State().temporaries.count, 1u);
    EXPECT_EQ(State().segment, ConventionalMemory + 0x500);
    // The strings begin at offset 256, and the permanent space takes one byte there: 256 + 1 =
    // 257. The empty string takes none.
    EXPECT_EQ(State().segmentUsed, 257u);
    // Back references grow downwards from 65536 - 8. The two permanent strings use four bytes
    // each, which leaves the top mark at 65520, where the space's record starts.
    EXPECT_EQ(State().segmentTop, 65536u - 8 - 2 * 4);

    const StringValue* empty = PermanentEmptyString();
    const StringValue* space = PermanentSpaceString();
    EXPECT_EQ(empty->length, 0u);
    EXPECT_EQ(Text(space), " ");
    EXPECT_EQ(BackReferenceOf(space), std::make_pair(std::uint16_t{1}, std::uint16_t{256}));
    EXPECT_EQ(space->backReferenceOffset, 65536 - 8 - 8);
    EXPECT_EQ(empty->isTemporary, 0);
}

TEST_F(StringStore, NewHeapStringsKeepThirtyTwoBytesOfSlack) {
    StringValue* first = NewString(5, false);
    StringValue* second = NewString(3, true);

    // The first string covers 5 + 32 = 37 bytes, so the second starts at offset 37 and the used
    // mark ends at 37 + 35 = 72.
    EXPECT_EQ(second->bytes, first->bytes + 5 + 32);
    EXPECT_EQ(State().heapUsed, 5u + 32 + 3 + 32);
    EXPECT_EQ(second->temporaryIndex, 1u);
    EXPECT_EQ(second->isTemporary, 1);
    EXPECT_EQ(first->temporaryIndex, 0u);
}

TEST_F(StringStore, FreeingTheTopStringGivesItsSpaceBackAtOnce) {
    StringValue* first = NewString(5, false);
    StringValue* second = NewString(3, false);
    StringValue* third = NewString(7, false);

    FreeString(second);
    // The third string still lies above the freed one, so the mark stays at its end: offset 72
    // plus 39 is 111.
    EXPECT_EQ(State().heapUsed, HeapOffset(third) + 7 + 32);
    FreeString(third);
    // Freeing the top string also drops the vacant entry left below it, so the mark falls past
    // both, from 111 to 37, the end of the first string with its slack.
    EXPECT_EQ(State().heapUsed, 5u + 32);
    EXPECT_EQ(State().heapStrings.count, 1u);
    FreeString(first);
    EXPECT_EQ(State().heapUsed, 0u);
    EXPECT_EQ(State().heapStrings.count, 0u);
}

TEST_F(StringStore, LiteralsAreReadOnlyTemporariesOverTheLiteralItself) {
    static const char text[] = "hello";
    const std::size_t usedBefore = State().heapUsed;

    StringValue* fromText = StringFromText(text);
    StringValue* fromBytes = StringFromBytes(text, 2);
    StringValue* none = StringFromText(nullptr);

    EXPECT_EQ(fromText->bytes, reinterpret_cast<const std::uint8_t*>(text));
    EXPECT_EQ(fromText->length, 5u);
    EXPECT_EQ(fromBytes->length, 2u);
    EXPECT_EQ(none->length, 0u);
    EXPECT_EQ(fromText->isReadOnly, 1);
    // The reserved entry plus three values. Null text also yields a real temporary, of length 0,
    // which has to be released like the others.
    EXPECT_EQ(State().temporaries.count, 4u);
    EXPECT_EQ(State().heapUsed, usedBefore);
}

TEST_F(StringStore, ReleasingToAMarkFreesExactlyTheTemporariesMadeSince) {
    StringValue* before = NewString(4, true);
    // The mark is the index the next temporary will get, here 2, because entry 0 is reserved and
    // `before` holds entry 1.
    const std::uint32_t mark = TemporaryMark();
    NewString(4, true);
    StringValue* consumed = NewString(4, true);
    NewString(4, true);
    // The vacancy at index 3 makes the release step over a null entry between two live ones.
    FreeString(consumed); // a vacant entry in the middle
    StringValue* passed = NewString(1, false);

    // The second argument comes back unchanged, so a result can be handed on in the same
    // expression that releases the temporaries. It is a variable here and must survive.
    EXPECT_EQ(ReleaseTemporaries(mark, passed), passed);

    EXPECT_EQ(TemporaryMark(), mark);
    EXPECT_EQ(State().temporaries.entries[before->temporaryIndex], before);
    std::uint32_t live = 0;
    // Vacant entries may remain in the list, so its count does not tell how many strings are live;
    // the non-null entries do.
    for (std::uint32_t i = 0; i < State().heapStrings.count; ++i) {
        live += State().heapStrings.entries[i] != nullptr ? 1 : 0;
    }
    EXPECT_EQ(live, 2u) << "only the earlier temporary and the variable";
}

TEST_F(StringStore, ReleasedRecordsAreTakenBackFirstAndClearedAfterTheFreeListDoubled) {
    // Given one record more than a block and the free list hold, all released at once
    const std::uint32_t mark = TemporaryMark();
    std::vector<StringValue*> literals;
    // The bound is inclusive, which gives InitialFreeListCapacity + 1 literals. That one extra
    // record needs a second block now and overfills the free list at the release.
    for (std::uint32_t i = 0; i <= InitialFreeListCapacity; ++i) {
        literals.push_back(StringFromText("t"));
    }
    EXPECT_EQ(State().descriptorBlockCount, 2u);
    ReleaseTemporaries(mark);
    EXPECT_EQ(State().freeRecordCapacity, 2 * InitialFreeListCapacity);
    EXPECT_EQ(State().freeRecordCount, InitialFreeListCapacity + 1);

    // When values are made again
    StringValue* variable = NewString(3, false);
    StringValue* literal = StringFromText("u");

    // Then they reuse the released records, last released first, cleared of the literals' flags
    EXPECT_EQ(variable, literals[0]) << "released last: the release walks down from the top";
    EXPECT_EQ(literal, literals[1]);
    // A recycled record still held a read-only temporary a moment ago. Flags left over from it
    // would make the new variable look read-only, or be consumed as a temporary.
    EXPECT_EQ(variable->isReadOnly, 0);
    EXPECT_EQ(variable->isTemporary, 0);
    EXPECT_EQ(variable->temporaryIndex, 0u);
    // Two of the InitialFreeListCapacity + 1 released records are in use again.
    EXPECT_EQ(State().freeRecordCount, InitialFreeListCapacity - 1);
    EXPECT_EQ(State().descriptorBlockCount, 2u) << "no new block while released records remain";
}

TEST_F(StringStore, AssigningATemporaryTakesOverItsBytesWithoutCopying) {
    StringValue* variable = Variable(3, 'x');
    StringValue* joined = JoinStrings(Literal("abc"), Literal("def"));
    // These are read before the assignment because it consumes the temporary, whose record must
    // not be relied on afterwards.
    std::uint8_t* const joinedBytes = joined->bytes;
    const std::int32_t joinedIndex = joined->listIndex;
    const std::uint32_t joinedTemporaryIndex = joined->temporaryIndex;

    AssignString(variable, joined);

    EXPECT_EQ(variable->bytes, joinedBytes);
    EXPECT_EQ(Text(variable), "abcdef");
    EXPECT_EQ(variable->listIndex, joinedIndex);
    // The heap entry that belonged to the temporary now points to the variable, so the bytes keep
    // their place in the list and only their owner changes.
    EXPECT_EQ(State().heapStrings.entries[joinedIndex], variable);
    EXPECT_EQ(State().heapStrings.entries[0], nullptr) << "the old bytes are abandoned";
    EXPECT_EQ(TemporaryMark(), joinedTemporaryIndex) << "its top temporary entry is dropped";
}

TEST_F(StringStore, FixedLengthDestinationsArePaddedOrCutInPlace) {
    std::uint8_t field[5] = {};
    StringValue* fixed = NewFixedLengthString(field, 5);

    AssignString(fixed, Literal("abc"));
    // A fixed-length string keeps its length of 5: "abc" gains two spaces and "abcdefg" loses its
    // last two characters. The bytes stay in the caller's field throughout.
    EXPECT_EQ(Text(fixed), "abc  ");
    AssignString(fixed, Literal("abcdefg"));
    EXPECT_EQ(Text(fixed), "abcde");
    EXPECT_EQ(fixed->bytes, field);
    // A mark of 1 means only the reserved entry is left, so the fixed-length string itself was
    // never a temporary.
    EXPECT_EQ(TemporaryMark(), 1u) << "the literal sources were consumed";
}

TEST_F(StringStore, AShorterValueIsCopiedIntoTheVariablesPlace) {
    StringValue* variable = Variable(6, 'x');
    std::uint8_t* const place = variable->bytes;

    AssignString(variable, Literal("ab"));

    EXPECT_EQ(variable->bytes, place);
    EXPECT_EQ(Text(variable), "ab");
}

TEST_F(StringStore, TheTopVariableGrowsInPlaceIntoItsSlack) {
    StringValue* variable = Variable(0, 'x');
    std::uint8_t* const place = variable->bytes;

    AssignString(variable, Literal("0123456789"));

    EXPECT_EQ(variable->bytes, place);
    EXPECT_EQ(Text(variable), "0123456789");
    // Ten characters fit into the 32 bytes of slack. The slack is not added again after the
    // growth, so the used mark drops from 32 to 10.
    EXPECT_EQ(State().heapUsed, HeapOffset(variable) + 10) << "the used mark ends at the string";
}

TEST_F(StringStore, AVariableGrowsInPlaceWhenTheNextLiveStringStartsBeyondItsNewEnd) {
    StringValue* variable = Variable(0, 'x');
    StringValue* next = Variable(2, 'n');
    std::uint8_t* const place = variable->bytes;

    // This is the exact limit: the variable starts at 0 with only its slack, the neighbour starts
    // at 32, and 32 new bytes end just where the neighbour begins.
    AssignString(variable, Literal(std::string(32, 'a')));

    EXPECT_EQ(variable->bytes, place);
    EXPECT_EQ(Text(variable), std::string(32, 'a'));
    EXPECT_EQ(Text(next), "nn");
}

TEST_F(StringStore, AVariableThatCannotGrowInPlaceMovesToTheUsedMarkWithoutSlack) {
    StringValue* variable = Variable(1, 'x');
    StringValue* next = Variable(1, 'n');
    const std::int32_t oldIndex = variable->listIndex;
    const std::size_t usedBefore = State().heapUsed;

    // The variable has 1 + 32 = 33 bytes before its neighbour, too few for 40. It moves to the
    // used mark at 66, which then becomes 106, and its old entry turns vacant.
    AssignString(variable, Literal(std::string(40, 'a')));

    EXPECT_EQ(HeapOffset(variable), usedBefore);
    EXPECT_EQ(State().heapUsed, usedBefore + 40);
    EXPECT_EQ(State().heapStrings.entries[oldIndex], nullptr);
    EXPECT_EQ(Text(variable), std::string(40, 'a'));
    EXPECT_EQ(Text(next), "n");
}

TEST_F(StringStore, AFullHeapIsCompactedBeforeItGrows) {
    constexpr std::uint32_t Length = 100000;
    StringValue* strings[10];
    for (int i = 0; i < 10; ++i) {
        strings[i] = Variable(Length, static_cast<char>('a' + i));
    }
    // The last string stays live on top, so these frees leave only vacant entries and the used
    // mark does not fall. The space can be regained only by compaction.
    for (int i = 1; i < 9; ++i) {
        FreeString(strings[i]);
    }

    StringValue* added = NewString(Length, false);

    EXPECT_EQ(State().heapSize, InitialHeapSize);
    // A moved string is packed without slack: the first ends at 100000, the last follows directly,
    // and the new one starts at 200000.
    EXPECT_EQ(HeapOffset(strings[9]), Length) << "moved down next to the first";
    EXPECT_EQ(Text(strings[9]), std::string(Length, 'j'));
    EXPECT_EQ(HeapOffset(added), 2 * Length);
}

TEST_F(StringStore, AHeapThatCompactionCannotFreeGrowsToNeedPlusTwiceItsSize) {
    constexpr std::uint32_t Length = 100000;
    StringValue* strings[10];
    for (int i = 0; i < 10; ++i) {
        strings[i] = Variable(Length, static_cast<char>('a' + i));
    }

    NewString(Length, false);

    EXPECT_EQ(State().heapSize, Length + 32 + 2 * InitialHeapSize);
    // Each gap here is only the 32 bytes of slack, which compaction does not close, so the second
    // string stays at 100032. In the test above the gap was far larger and the string moved.
    EXPECT_EQ(HeapOffset(strings[1]), Length + 32) << "strings within the slack stay put";
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Text(strings[i]), std::string(Length, static_cast<char>('a' + i)));
    }
}

TEST_F(StringStore, CompactionGrowsTheHeapExactlyWhenNeedPlusTwiceUsedPlusSlackReachesItsSize) {
    constexpr std::uint32_t Length = 1000;
    // Growth starts when need + 2 * used + 32 reaches the heap size. With 1000 bytes used that is
    // InitialHeapSize - 2032; one byte less leaves the size alone.
    const std::size_t threshold = InitialHeapSize - 2 * Length - 32;
    struct Case {
        std::size_t need;
        std::size_t expectedSize;
    };
    const Case cases[] = {
        {threshold - 1, InitialHeapSize                },
        {threshold,     threshold + 2 * InitialHeapSize},
    };
    for (const Case& c : cases) {
        // Each case needs its own reset, since a heap grown by one case would change the limit for
        // the next.
        ResetStringStores();
        Variable(Length, 'a');

        CompactHeap(c.need);

        // Compaction pulls the used mark back to the end of the last string, from 1032 to 1000,
        // and it is this smaller figure that enters the growth rule.
        EXPECT_EQ(State().heapUsed, Length);
        EXPECT_EQ(State().heapSize, c.expectedSize) << c.need;
    }
}

TEST_F(StringStore, AFullHeapListDropsVacantEntriesAndDoublesOnlyWhenStillHalfFull) {
    struct Case {
        bool freeMost;
        std::uint32_t expectedCapacity;
    };
    for (const Case c : {
             Case{false, 2 * InitialListCapacity},
             Case{true,  InitialListCapacity    }
    }) {
        ResetStringStores();
        StringValue* first = nullptr;
        StringValue* last = nullptr;
        // The list takes InitialListCapacity + 1 entries before it counts as full, so the loop
        // bound is inclusive and the next string triggers the packing.
        for (std::uint32_t i = 0; i <= InitialListCapacity; ++i) {
            last = NewString(0, false);
            if (i == 0) {
                first = last;
            }
        }
        ASSERT_EQ(State().heapStrings.count, InitialListCapacity + 1);
        if (c.freeMost) {
            // The first and last strings stay live. With a live string on top the count cannot
            // shrink, so the list is still full but nearly all vacant, and packing alone makes
            // room.
            for (std::uint32_t i = 1; i < InitialListCapacity; ++i) {
                FreeString(State().heapStrings.entries[i]);
            }
        }

        StringValue* added = NewString(0, false);

        EXPECT_EQ(State().heapStrings.capacity, c.expectedCapacity);
        EXPECT_EQ(State().heapStrings.entries[added->listIndex], added);
        EXPECT_EQ(first->listIndex, 0);
        // Packing moves the last string to a lower entry, so it is looked up through its updated
        // listIndex and not its old position.
        EXPECT_EQ(State().heapStrings.entries[last->listIndex], last);
        ExpectListConsistent(State().heapStrings);
    }
}

TEST_F(StringStore, TheTemporaryListDoublesWhenFullEvenWithVacantEntries) {
    for (std::uint32_t i = 0; i < InitialListCapacity; ++i) {
        StringFromText("t");
    }
    // The vacancy is neither refilled nor packed away, unlike in the heap list. Marks are indexes
    // into this list, and shifting entries would move temporaries across marks already taken.
    FreeString(State().temporaries.entries[1]);
    ASSERT_EQ(State().temporaries.count, InitialListCapacity + 1);

    StringValue* added = StringFromText("u");

    EXPECT_EQ(State().temporaries.capacity, 2 * InitialListCapacity);
    EXPECT_EQ(added->temporaryIndex, InitialListCapacity + 1);
}

TEST_F(StringStore, SegmentVariablesKeepABackReferenceBelowTheTopMark) {
    const std::uint32_t top = SegmentTopMark();
    StringValue* variable = NewSegmentString(3, false);
    StringValue* temporary = NewSegmentString(2, true);

    EXPECT_EQ(variable->inSegment, 1);
    EXPECT_EQ(SegmentTopMark(), top - 4);
    // The record's offset counts from the start of the segment. Only the variable gets a record,
    // so the top mark falls by 4 and not by 8.
    EXPECT_EQ(variable->backReferenceOffset, static_cast<std::int32_t>(top - 4));
    EXPECT_EQ(BackReferenceOf(variable), std::make_pair(std::uint16_t{3}, std::uint16_t{257}));
    EXPECT_EQ(temporary->backReference, nullptr);
    EXPECT_EQ(temporary->bytes, variable->bytes + 3) << "no slack in the segment";

    std::memcpy(temporary->bytes, "xy", 2);
    AssignString(variable, temporary);
    // The variable's own bytes were at 257 to 259 and the temporary's at 260. Taking them over has
    // to rewrite the record as well, or it would still give length 3 at offset 257.
    EXPECT_EQ(BackReferenceOf(variable), std::make_pair(std::uint16_t{2}, std::uint16_t{260}))
        << "took over the temporary's bytes";
    EXPECT_EQ(Text(variable), "xy");

    // Putting the mark back gives up the variable's back reference, so the variable is not used
    // after this.
    RestoreSegmentTopMark(top);
    EXPECT_EQ(SegmentTopMark(), top);
}

TEST_F(StringStore, ASegmentVariableGrowingPastItsNeighbourMovesAndRewritesItsBackReference) {
    StringValue* variable = NewSegmentString(1, false);
    StringValue* neighbour = NewSegmentString(1, false);
    const std::uint32_t used = State().segmentUsed;

    // The variable is at 257 and its neighbour at 258, so four bytes cannot fit in place. They go
    // to the used mark, 259, which becomes 263.
    AssignString(variable, Literal("abcd"));

    EXPECT_EQ(variable->bytes, State().segment + used);
    EXPECT_EQ(BackReferenceOf(variable).second, used);
    EXPECT_EQ(BackReferenceOf(variable).first, 4u);
    EXPECT_EQ(State().segmentUsed, used + 4);
    (void)neighbour;
}

TEST_F(StringStore, SegmentCompactionPacksTheLiveStringsFromOffset256) {
    StringValue* gone = NewSegmentString(100, false);
    StringValue* kept = NewSegmentString(3, false);
    std::memcpy(kept->bytes, "abc", 3);
    FreeString(gone);

    // A need of 0 asks for packing alone. The kept string slides from 357 to 257 over the freed
    // 100 bytes, and its back reference must follow.
    CompactSegment(0);

    EXPECT_EQ(kept->bytes, State().segment + 257) << "after the permanent one-space string";
    EXPECT_EQ(Text(kept), "abc");
    EXPECT_EQ(BackReferenceOf(kept), std::make_pair(std::uint16_t{3}, std::uint16_t{257}));
    EXPECT_EQ(State().segmentUsed, 260u);
}

TEST_F(StringStore, FreeingASegmentStringDropsOnlyTheTopEntry) {
    StringValue* lower = NewSegmentString(1, true);
    StringValue* upper = NewSegmentString(1, true);
    const std::uint32_t count = State().segmentStrings.count;

    FreeString(lower);
    // The lower entry only becomes vacant. Freeing the upper one then removes a single entry and
    // leaves that vacancy, whereas the heap list drops both.
    EXPECT_EQ(State().segmentStrings.count, count);
    FreeString(upper);
    EXPECT_EQ(State().segmentStrings.count, count - 1);
}

TEST_F(StringStore, ASegmentStringThatNeverFitsIsCriticalError513) {
    // 70000 bytes exceed the whole 65536-byte segment, so compaction cannot help. The call ends
    // the process, which is why it runs as an exit test in a child process.
    EXPECT_EXIT(NewSegmentString(70000, true), ::testing::ExitedWithCode(0), "");
}

TEST_F(StringStore, ABackReferenceReachingTheStringsIsCriticalError514) {
    const std::uint32_t room = State().segmentTop - State().segmentUsed;
    // The string alone would fit with 2 bytes to spare, but a variable also needs a 4-byte back
    // reference, which would overlap its last 2 bytes.
    EXPECT_EXIT(NewSegmentString(room - 2, false), ::testing::ExitedWithCode(0), "");
}

// Every length across the word-move cases, with the target before, on and after the source
// (overlapping both ways): the result must be what the C library's move gives.
TEST(MoveBytes, MovesLikeMemmoveAtEveryShortLengthAndOverlap) {
    for (std::size_t count = 0; count <= 40; ++count) {
        for (int shift = -9; shift <= 9; ++shift) {
            std::vector<std::uint8_t> moved(64);
            for (std::size_t i = 0; i < moved.size(); ++i) {
                // Since 7 is odd, all 64 values differ, so any byte that lands in the wrong place
                // shows up.
                moved[i] = static_cast<std::uint8_t>(i * 7 + 1);
            }
            std::vector<std::uint8_t> expected = moved;
            const std::size_t from = 12;
            // The target starts between 3 and 21 and ends at 61 at the latest, inside the 64
            // bytes. Comparing the whole buffer also catches writes on either side of the target.
            const std::size_t to = static_cast<std::size_t>(12 + shift);
            std::memmove(expected.data() + to, expected.data() + from, count);
            MoveBytes(moved.data() + to, moved.data() + from, count);
            EXPECT_EQ(moved, expected) << count << " bytes, shifted by " << shift;
        }
    }
}

} // namespace
} // namespace runtime
