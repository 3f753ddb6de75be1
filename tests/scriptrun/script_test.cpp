/*
 * Checks the reading of script text into statements and the quoting of bytes for output. ParseLine
 * turns one line into an operation name and typed arguments, or refuses it with a message;
 * ParseScript does so for a whole text and numbers what it keeps. A number carries a real value,
 * an integer value and a flag for integers, and the tests pin down where these part ways.
 */
#include "scriptrun/script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace scriptrun {
namespace {

TEST(Script, ParsesNamesNumbersStringsAndAbsentArguments) {
    Statement statement;
    std::string error;
    // The text's escapes become a quote, a backslash and the letter A (0x41). A dash standing
    // alone is an absent argument but the one in -3 is a sign, and the # drops the rest, which
    // leaves five arguments.
    ASSERT_TRUE(
        ParseLine(R"(MiddlePart "A\"B\\C\x41" - 0x1F -3 2.5e1 # note)", 7, statement, error))
        << error;
    EXPECT_EQ(statement.line, 7);
    EXPECT_EQ(statement.operation, "MiddlePart");
    ASSERT_EQ(statement.arguments.size(), 5u);
    EXPECT_EQ(statement.arguments[0].text, "A\"B\\CA");
    EXPECT_EQ(statement.arguments[1].kind, Argument::Kind::Absent);
    EXPECT_EQ(statement.arguments[2].integer, 31);
    EXPECT_EQ(statement.arguments[3].integer, -3);
    EXPECT_TRUE(statement.arguments[3].isInteger);
    EXPECT_DOUBLE_EQ(statement.arguments[4].real, 25.0);
    // 25 is a whole number, yet a word written with a point or exponent does not count as an
    // integer.
    EXPECT_FALSE(statement.arguments[4].isInteger);
}

TEST(Script, NumbersBeyondIntegersKeepTheirValueAndHoldTheIntegerAtItsEnds) {
    constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Smallest = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* word;
        double real;
        std::int64_t integer;
    };
    // Converting a double outside the 64-bit range, about 9.2e18 either way, is undefined in C++,
    // so the integer has to be held at the range's ends. 1e9 fits and converts exactly.
    const Case cases[] = {
        {"1e30",  1e30,                                     Largest   },
        {"-1e30", -1e30,                                    Smallest  },
        {"inf",   std::numeric_limits<double>::infinity(),  Largest   },
        {"-inf",  -std::numeric_limits<double>::infinity(), Smallest  },
        {"1e9",   1e9,                                      1000000000},
    };
    for (const Case& c : cases) {
        Statement statement;
        std::string error;
        ASSERT_TRUE(ParseLine(std::string("DrawCircle ") + c.word, 1, statement, error)) << error;
        EXPECT_EQ(statement.arguments[0].real, c.real) << c.word;
        EXPECT_EQ(statement.arguments[0].integer, c.integer) << c.word;
        EXPECT_FALSE(statement.arguments[0].isInteger) << c.word;
    }
    Statement notANumber;
    std::string error;
    // NaN fails every comparison, so it has no end to be held at and gets 0. It also differs from
    // itself, which is why it is tested apart from the table.
    ASSERT_TRUE(ParseLine("DrawCircle nan", 1, notANumber, error)) << error;
    EXPECT_TRUE(std::isnan(notANumber.arguments[0].real));
    EXPECT_EQ(notANumber.arguments[0].integer, 0);
}

TEST(Script, RejectsMalformedLines) {
    // In turn: a string left open, a bare word that is no number, a string where the operation's
    // name belongs, and an unknown escape.
    const char* bad[] = {R"(PrintText "open)", "SetScreenMode one", R"("text" first)",
                         R"(PrintText "\q")"};
    for (const char* line : bad) {
        Statement statement;
        std::string error;
        EXPECT_FALSE(ParseLine(line, 1, statement, error)) << line;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Script, KeepsOnlyStatementsWithTheirLineNumbers) {
    std::vector<Statement> statements;
    std::string error;
    ASSERT_TRUE(ParseScript("# title\n\nPause 10\r\n  WorkingDirectory\n", statements, error));
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].line, 3);
    EXPECT_EQ(statements[1].line, 4);
}

TEST(Script, QuotesBytesOutsidePrintableAscii) {
    // The quote and backslash are printable but are written as hex too, a form ParseLine reads
    // back.
    EXPECT_EQ(QuoteText(std::string("A\x01\xff\"\\z", 6)), R"("A\x01\xFF\x22\x5Cz")");
}

} // namespace
} // namespace scriptrun
