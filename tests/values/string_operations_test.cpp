/*
 * Checks the string functions for their results and for what they do with their arguments.
 * Ownership is the thread through the tests: a temporary that owns heap bytes is changed where it
 * stands, other temporaries are copied and freed once a part is cut from them, and variables are
 * left as they were. A call with nothing to change returns its argument itself. The tests see this
 * by comparing pointers, looking up entries in the store's list of temporaries and measuring heap
 * use.
 */
#include "runtime/values/string_operations.h"

#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "runtime/core/command_line.h"
#include "runtime/core/errors.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_store.h"

namespace runtime {
namespace {

class StringOperations : public ::testing::Test {
protected:
    void SetUp() override {
        PendingError = 0;
        ClearConventionalMemory();
        ResetStringStores();
    }
    // The command line is global and one test fills it, so it is emptied for the tests that
    // follow.
    void TearDown() override {
        PendingError = 0;
        CommandLine.clear();
    }

    // Going by the stored length keeps zero bytes inside a value.
    static std::string Text(const StringValue* value) {
        return {reinterpret_cast<const char*>(value->bytes), value->length};
    }

    // A temporary that is not changed in place: cutting a part from it makes a new string and
    // frees this one.
    static StringValue* Literal(std::string_view text) {
        return StringFromBytes(text.data(), static_cast<std::uint32_t>(text.size()));
    }

    // A temporary that owns heap bytes: eligible for change in place.
    static StringValue* HeapTemporary(std::string_view text) {
        StringValue* value = NewString(static_cast<std::uint32_t>(text.size()), true);
        std::memcpy(value->bytes, text.data(), text.size());
        return value;
    }

    // Needs PendingError to be 0, since AssignString otherwise leaves the variable empty.
    static StringValue* Variable(std::string_view text) {
        StringValue* value = NewString(0, false);
        return AssignString(value, Literal(text));
    }

    // Whether the temporary has been given back (its TemporaryList entry is gone).
    static bool Freed(std::uint32_t temporaryIndex) {
        // The list may have shrunk past the index or may hold an empty entry there; both mean
        // freed. Callers read the index before the operation, because the value may be gone
        // afterwards.
        const StringList& list = StringStoreState().temporaries;
        return temporaryIndex >= list.count || list.entries[temporaryIndex] == nullptr;
    }
};

// Positions count from 1, and the part is what remains of the range start to start + length - 1
// inside the text. Start 0 with length 3 covers 0 to 2 and leaves AB; start -5 with length 10
// covers -5 to 4 and leaves ABCD. Without a given length the part runs to the end, whatever number
// is passed. In the last case the range ends at -2, before the text, and start - 1 would not fit
// in 32 bits.
TEST_F(StringOperations, MiddlePartClipsStartAndLength) {
    struct Case {
        std::int32_t start;
        std::int32_t length;
        bool lengthGiven;
        const char* expected;
    };
    const Case cases[] = {
        {0,               3,          true,  "AB"   },
        {6,               1,          true,  ""     },
        {6,               0,          false, ""     },
        {4,               10,         true,  "DE"   },
        {2,               0,          false, "BCDE" },
        {1,               5,          true,  "ABCDE"},
        {-5,              10,         true,  "ABCD" },
        {2,               0,          true,  ""     },
        {3,               -1,         true,  ""     },
        {-3,              0,          false, "ABCDE"},
        {5,               1,          true,  "E"    },
        {-2147483647 - 1, 2147483647, true,  ""     },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(MiddlePart(Literal("ABCDE"), c.start, c.length, c.lengthGiven)), c.expected)
            << c.start << " " << c.length << " " << c.lengthGiven;
    }
}

// Counts below 0 act as 0, and counts above the length give the whole text.
TEST_F(StringOperations, RightPartClipsTheCount) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0,  ""     },
        {2,  "DE"   },
        {5,  "ABCDE"},
        {9,  "ABCDE"},
        {-1, ""     }
    };
    for (const auto& [count, expected] : cases) {
        EXPECT_EQ(Text(RightPart(Literal("ABCDE"), count)), expected) << count;
    }
}

// Only the space byte is trimmed; tabs stay, as do spaces between other characters.
TEST_F(StringOperations, TrimsRemoveOnlyLeadingOrTrailingSpaceBytes) {
    struct Case {
        const char* value;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"",        "",      ""     },
        {"   ",     "",      ""     },
        {"  a b  ", "a b  ", "  a b"},
        {"ab",      "ab",    "ab"   },
        {"\ta\t",   "\ta\t", "\ta\t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(TrimLeft(Literal(c.value))), c.left) << '"' << c.value << '"';
        EXPECT_EQ(Text(TrimRight(Literal(c.value))), c.right) << '"' << c.value << '"';
    }
}

// Getting the same pointer back means no copy was made, so the argument must not be freed either.
TEST_F(StringOperations, PartsReturnTheArgumentWhenNothingIsCut) {
    StringValue* literal = Literal("ABCDE");
    EXPECT_EQ(MiddlePart(literal, 1, 5, true), literal);
    EXPECT_EQ(RightPart(literal, 7), literal);
    EXPECT_EQ(TrimLeft(literal), literal);
    EXPECT_EQ(TrimRight(literal), literal);
    EXPECT_EQ(UpperCase(literal), literal);
    EXPECT_FALSE(Freed(literal->temporaryIndex));
}

TEST_F(StringOperations, AnEligibleTemporaryIsNarrowedWhereItStands) {
    StringValue* value = HeapTemporary("  abcdef  ");
    std::uint8_t* const start = value->bytes;

    StringValue* result = MiddlePart(TrimRight(TrimLeft(value)), 2, 3, true);

    EXPECT_EQ(result, value);
    // TrimLeft moves the start by two spaces and MiddlePart by one more character, so the bytes
    // begin 3 further on in the same block.
    EXPECT_EQ(result->bytes, start + 3);
    EXPECT_EQ(Text(result), "bcd");
}

TEST_F(StringOperations, ANonEligibleArgumentIsCopiedAndATemporaryOneFreed) {
    StringValue* literal = Literal("ABCDE");
    // Read now, because RightPart frees the literal.
    const std::uint32_t literalIndex = literal->temporaryIndex;
    StringValue* variable = Variable("ABCDE");

    StringValue* fromLiteral = RightPart(literal, 2);
    StringValue* fromVariable = RightPart(variable, 2);

    EXPECT_NE(fromLiteral, literal);
    EXPECT_TRUE(Freed(literalIndex));
    EXPECT_EQ(Text(fromLiteral), "DE");
    EXPECT_EQ(fromVariable->isTemporary, 1);
    EXPECT_EQ(Text(variable), "ABCDE") << "a variable is never consumed";
}

TEST_F(StringOperations, AChainOfPartsOverAnUpperCasedJoinMakesOneCopy) {
    // Measured before the literals are made, so the sum below also shows that they take no heap
    // bytes.
    const std::size_t usedBefore = StringStoreState().heapUsed;

    StringValue* result =
        TrimLeft(MiddlePart(UpperCase(JoinStrings(Literal("  ab"), Literal("cd"))), 1, 5, true));

    EXPECT_EQ(Text(result), "ABC");
    // Only the join allocates: six bytes for the joined text and 32 on top. The later steps work
    // in that block, and another copy would raise the figure.
    EXPECT_EQ(StringStoreState().heapUsed - usedBefore, 6u + 32);
}

TEST_F(StringOperations, UpperCaseChangesOnlyLowerCaseAsciiLetters) {
    // The bytes around the letter ranges, ` and { as well as @ and [, must stay. E1 and FA are a
    // and z with the top bit set, so a test that ignored that bit would change them.
    const std::string mixed = "az AZ {`\xE1\xFA\xE4\xFF@[ab";
    StringValue* variable = Variable(mixed);

    StringValue* upper = UpperCase(variable);

    EXPECT_NE(upper, variable);
    EXPECT_EQ(Text(upper), "AZ AZ {`\xE1\xFA\xE4\xFF@[AB");
    EXPECT_EQ(Text(variable), mixed);
    StringValue* already = Variable("ABC1");
    // Even a variable comes back itself when it holds no lower-case letter.
    EXPECT_EQ(UpperCase(already), already) << "nothing to change: no copy";
    StringValue* temporary = HeapTemporary("xy");
    EXPECT_EQ(UpperCase(temporary), temporary);
    EXPECT_EQ(Text(temporary), "XY");
}

TEST_F(StringOperations, UpperCaseReachesEveryByteWhateverTheLength) {
    // Given values of every length around the eight- and sixteen-byte steps, lower-case letters
    // throughout
    const std::string pattern = "ab{z`\xE1y@mq";
    for (std::size_t length = 1; length <= 50; ++length) {
        std::string lower;
        for (std::size_t i = 0; i < length; ++i) {
            lower += pattern[i % pattern.size()];
        }
        std::string expected = lower;
        for (char& byte : expected) {
            // Bytes such as E1 lie outside this range whether char is signed or not.
            if (byte >= 'a' && byte <= 'z') {
                byte = static_cast<char>(byte - 32);
            }
        }

        // When each is upper-cased in place
        StringValue* temporary = HeapTemporary(lower);
        // The result can be dropped because a heap temporary is changed in place.
        UpperCase(temporary);

        // Then every letter and only the letters changed
        EXPECT_EQ(Text(temporary), expected) << "length " << length;
    }
}

TEST_F(StringOperations, JoinStringsConsumesTemporariesAndPassesAnEmptySideThrough) {
    StringValue* left = Literal("ab");
    StringValue* right = Literal("cd");
    const std::uint32_t leftIndex = left->temporaryIndex;
    const std::uint32_t rightIndex = right->temporaryIndex;
    StringValue* joined = JoinStrings(left, right);
    EXPECT_EQ(Text(joined), "abcd");
    EXPECT_TRUE(Freed(leftIndex));
    EXPECT_TRUE(Freed(rightIndex));

    StringValue* empty = Literal("");
    // With one side empty the other is returned as it is, and the empty temporary is not freed.
    EXPECT_EQ(JoinStrings(joined, empty), joined);
    EXPECT_EQ(JoinStrings(empty, joined), joined);
    EXPECT_FALSE(Freed(empty->temporaryIndex));

    StringValue* variable = Variable("v");
    // The same variable on both sides is read twice and not consumed.
    EXPECT_EQ(Text(JoinStrings(variable, variable)), "vv");
    EXPECT_EQ(Text(variable), "v");
}

// Results count from 1, and 0 means not found. Without a given start the search begins at 1; a
// given start below 1 also searches from the beginning. An empty pattern returns the start itself
// if it lies within the text, so 3 gives 3, but 0 and 7 give 0. In AAAB the pattern AAB fails at 1
// after two matching letters, and the search must resume at 2, not after them.
TEST_F(StringOperations, FindTextGivesTheFirstMatchAtOrAfterTheStart) {
    struct Case {
        std::int32_t start;
        bool startGiven;
        const char* text;
        const char* pattern;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0,  false, "ABCABC", "CA",   3},
        {4,  true,  "ABCABC", "BC",   5},
        {5,  true,  "ABCABC", "BC",   5},
        {6,  true,  "ABCABC", "BC",   0},
        {0,  false, "ABCABC", "",     1},
        {3,  true,  "ABCABC", "",     3},
        {0,  true,  "ABCABC", "",     0},
        {0,  true,  "ABCABC", "AB",   1},
        {-4, true,  "ABCABC", "C",    3},
        {7,  true,  "ABCABC", "",     0},
        {0,  false, "",       "",     0},
        {0,  false, "",       "A",    0},
        {0,  false, "AAAB",   "AAB",  2},
        {0,  false, "ABC",    "ABCD", 0},
        {0,  false, "ABCABD", "ABD",  4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindText(c.start, Literal(c.text), Literal(c.pattern), c.startGiven), c.expected)
            << c.start << " '" << c.text << "' '" << c.pattern << "'";
    }
}

// Truth is -1 and falsehood 0. The sv suffix keeps the zero bytes, so the pairs with one inside
// show that the comparison goes on past it.
TEST_F(StringOperations, ComparisonsMatchLengthAndEveryByte) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view left;
        std::string_view right;
        std::int32_t equal;
    };
    const Case cases[] = {
        {""sv,     ""sv,     -1},
        {"a"sv,    "A"sv,    0 },
        {"ab"sv,   "abc"sv,  0 },
        {"abc"sv,  "abc"sv,  -1},
        {"a\0b"sv, "a\0c"sv, 0 },
        {"a\0b"sv, "a\0b"sv, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringsEqual(Literal(c.left), Literal(c.right)), c.equal);
        // StringsDiffer must give the opposite of StringsEqual for the same pair.
        EXPECT_EQ(StringsDiffer(Literal(c.left), Literal(c.right)), c.equal == 0 ? -1 : 0);
    }
}

// One temporary serves as both arguments, and it must still be in the list after the three calls.
TEST_F(StringOperations, ComparingAndSearchingFreeNothing) {
    StringValue* text = Literal("abc");
    FindText(0, text, text, false);
    StringsEqual(text, text);
    ToSystemPath(text);
    EXPECT_FALSE(Freed(text->temporaryIndex));
}

// The copy is temporary and writable.
TEST_F(StringOperations, CommandLineTextIsATemporaryCopy) {
    CommandLine = "one two";

    StringValue* copy = CommandLineText();

    EXPECT_EQ(Text(copy), "one two");
    EXPECT_EQ(copy->isTemporary, 1);
    EXPECT_EQ(copy->isReadOnly, 0);
}

TEST_F(StringOperations, SystemPathsKeepTheirSlashes) {
    // The count of 12 includes the zero byte after the eleven characters, so the value carries its
    // own terminator.
    StringValue* path = Variable(std::string_view("dir/zit.wav\0", 12));

    EXPECT_STREQ(ToSystemPath(path), "dir/zit.wav");
}

// The variable and the left side are made before the error is set, because AssignString would not
// fill the variable afterwards. Join, assign and cut then return their first argument unchanged.
TEST_F(StringOperations, NothingHappensWhileAnErrorIsPending) {
    StringValue* variable = Variable("keep");
    StringValue* left = Literal("ab");
    PendingError = IllegalFunctionCall;
    const std::uint32_t mark = TemporaryMark();

    EXPECT_EQ(JoinStrings(left, Literal("cd")), left);
    EXPECT_EQ(AssignString(variable, Literal("new")), variable);
    EXPECT_EQ(MiddlePart(left, 2, 1, true), left);

    EXPECT_EQ(Text(variable), "keep");
    EXPECT_EQ(Text(left), "ab");
    // Making literals still works while an error is pending, so the two made in the calls above
    // add two entries. A third would mean that an operation had made a string of its own.
    EXPECT_EQ(TemporaryMark(), mark + 2) << "only the two literals";
}

} // namespace
} // namespace runtime
