// The wide command line split by the system's rules and handed on as UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/arguments.h"

namespace platform::windows {
namespace {

// A wide character is 16 bits on Windows, so the U+1F600 case arrives as a surrogate pair and has
// to leave as one four-byte UTF-8 sequence.
TEST(ArgumentsTest, SplitsTheWideCommandLineAsTheSystemDoesIntoUtf8) {
    struct Case {
        const wchar_t* commandLine;
        std::vector<std::string> arguments;
    };
    // Backslashes are special only before a quote. In the last case three of them and a quote give
    // one backslash and a literal quote, while two and a quote give one backslash and open
    // quoting, which keeps the space in "d e".
    const Case cases[] = {
        {L"game.exe",                                      {"game.exe"}                             },
        {L"\"C:\\Program Files\\game.exe\"  a   b",        {"C:\\Program Files\\game.exe", "a", "b"}},
        {L"game.exe \"Игры Zoë\" 游戏",             {"game.exe", "Игры Zoë", "游戏"}  },
        {L"game.exe \U0001F600",                           {"game.exe", "\xF0\x9F\x98\x80"}         },
        {L"game.exe \"a b\"c \"\"",                        {"game.exe", "a bc", ""}                 },
        {L"game.exe C:\\folder\\ a\\\\\\\"b c\\\\\"d e\"",
         {"game.exe", "C:\\folder\\", "a\\\"b", "c\\d e"}                                           },
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Utf8Arguments(test.commandLine), test.arguments);
    }
}

TEST(ArgumentsTest, AnEmptyCommandLineHasNoArguments) {
    // No argument at all is expected here, unlike the quoted pair in the table above, which gives
    // one empty argument.
    EXPECT_TRUE(Utf8Arguments(L"").empty());
}

} // namespace
} // namespace platform::windows
