/*
 * Runs single script lines through the parser, the operation table and the runtime's string
 * functions, and compares what they print. Run does the whole trip: it parses, looks the operation
 * up, calls it with standard output captured, and releases the temporaries made on the way. After
 * each line the stores are checked too, so a leaked string fails at the line that caused it.
 */
#include <string>

#include <gtest/gtest.h>

#include "runtime/core/errors.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_store.h"
#include "scriptrun/operations.h"
#include "scriptrun/script.h"

namespace scriptrun {
namespace {

class ValueOperations : public ::testing::Test {
protected:
    // Runs once for the whole table, not for each line, so the lines share the string stores and
    // something left behind by one would still be there for the next.
    void SetUp() override {
        runtime::PendingError = 0;
        runtime::ClearConventionalMemory();
        runtime::ResetStringStores();
    }

    // Runs one script line as a statement and returns what it printed.
    static std::string Run(const std::string& line) {
        Statement statement;
        std::string error;
        EXPECT_TRUE(ParseLine(line, 1, statement, error)) << error;
        const Operation* operation = FindOperation(statement.operation);
        EXPECT_NE(operation, nullptr) << line;
        // EXPECT_NE records the failure but goes on, so the null pointer must be kept from the
        // call below.
        if (operation == nullptr) {
            return {};
        }
        // Taken before the operation runs, so that releasing to it drops just the temporaries the
        // operation made.
        const std::uint32_t mark = runtime::TemporaryMark();
        Call call(statement);
        ::testing::internal::CaptureStdout();
        operation->run(call);
        runtime::ReleaseTemporaries(mark);
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(ValueOperations, PrintEachResultAndLeaveNoTemporaryBehind) {
    // The 1 before each colon is the line number Run passes. Positions count from 1, so a middle
    // part of 3 from position 0 covers 0 to 2 and gives only "AB", and a search from 4 skips the
    // match at 2 and finds the one at 5. Truth is -1, and halves round to the even neighbour: 2.5
    // to 2, 3.5 to 4.
    const std::pair<const char*, const char*> cases[] = {
        {R"(MiddlePart "ABCDE" 0 3)",   "1: \"AB\"\n"           },
        {R"(MiddlePart "ABCDE" 2)",     "1: \"BCDE\"\n"         },
        {R"(RightPart "ABCDE" 2)",      "1: \"DE\"\n"           },
        {R"(JoinStrings "ab" "cd")",    "1: \"abcd\"\n"         },
        {R"(UpperCase "abc")",          "1: \"ABC\"\n"          },
        {R"(TrimLeft "  a ")",          "1: \"a \"\n"           },
        {R"(TrimRight "  a ")",         "1: \"  a\"\n"          },
        {R"(AssignString "xyz")",       "1: \"xyz\"\n"          },
        {R"(FindText - "ABCABC" "CA")", "1: 3\n"                },
        {R"(FindText 4 "ABCABC" "BC")", "1: 5\n"                },
        {R"(StringsEqual "a" "a")",     "1: -1\n"               },
        {R"(StringsDiffer "a" "a")",    "1: 0\n"                },
        {R"(ToSystemPath "a/b")",       "1: \"a/b\"\n"          },
        {"IntegerText -5",              "1: \"-5\"\n"           },
        {"IntegerText 255 8 1",         "1: \" 255\"\n"         },
        {"SingleText 12345678",         "1: \" 1.234568E+07\"\n"},
        {"DoubleText 0.5",              "1: \" .5\"\n"          },
        {"RoundToInt32 2.5",            "1: 2\n"                },
        {"RoundToInt64 3.5",            "1: 4\n"                },
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(Run(line), expected) << line;
        // The mark must be back at 1 and no heap string may remain, even after AssignString.
        EXPECT_EQ(runtime::TemporaryMark(), 1u) << line;
        EXPECT_EQ(runtime::StringStoreState().heapStrings.count, 0u) << line;
    }
}

} // namespace
} // namespace scriptrun
