/*
 * Runs whole line inputs and checks what stays on the screen, what lands in the variables and
 * which settings survive. Each test points entries of InputTargets, from index 1, at Variable
 * objects, then has keys typed while InputLine reads them. Most go through RunInput, which types
 * from a second thread because InputLine blocks the calling one; the stop and manual display tests
 * start their own threads and call InputLine directly. The targets hold raw pointers, so a
 * Variable has to live until its input has returned. AutoDisplay and StopRequest are shared
 * between the threads.
 */
#include "runtime/input/line_input/line_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/display/pages/images.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/text/screen_clear.h"
#include "runtime/values/string_store.h"
#include "tests/input/line_input/line_input_fixture.h"

namespace runtime {
namespace {

// Type words for the targets: kind flags combined with the size in bits. Uint16 is the unsigned
// flag plus 16, and Variable::Text takes the two apart again with TargetSizeBits.
constexpr std::int32_t StringType = TargetIsString;
constexpr std::int32_t WholeLineType = TargetIsString | TargetWholeLine;
constexpr std::int32_t Int8 = 8;
constexpr std::int32_t Int16 = 16;
constexpr std::int32_t Int32 = 32;
constexpr std::int32_t Int64 = 64;
constexpr std::int32_t Uint8 = TargetIsUnsigned | 8;
constexpr std::int32_t Uint16 = TargetIsUnsigned | 16;
constexpr std::int32_t Uint32 = TargetIsUnsigned | 32;
constexpr std::int32_t Uint64 = TargetIsUnsigned | 64;
constexpr std::int32_t Single = TargetIsFloating | 32;
constexpr std::int32_t Double = TargetIsFloating | 64;
constexpr std::int32_t Extended = TargetIsFloating | ExtendedBits;
// Only a marker for the Variable constructor, which replaces it with StringType. It must not reach
// the input as a type word, since -1 has all flag bits set.
constexpr std::int32_t FixedLength = -1; // a fixed-length string, its length in the case

// A variable of any target type, with its value as text for comparing.
struct Variable {
    // The word handed to the input. For a fixed-length string it is StringType, not the marker
    // from the case.
    std::int32_t type = 0;
    // Null for numeric targets; Target, Text and the destructor all tell strings from numbers by
    // this pointer.
    StringValue* string = nullptr;
    // Backing bytes of a fixed-length string, empty for other types. They must not be resized once
    // the string has been made on them.
    std::vector<std::uint8_t> fixedBytes;
    // Room for the largest numeric type, aligned for it, so one buffer serves all sizes. It starts
    // zeroed, which gives unused bytes a defined value.
    alignas(long double) std::uint8_t number[sizeof(long double)] = {};

    Variable(std::int32_t typeWord, std::uint32_t fixedLength = 0) : type(typeWord) {
        // The marker has to be tested before the flags: -1 also has the string bit set and would
        // otherwise get an ordinary string.
        if (typeWord == FixedLength) {
            type = StringType;
            // Filled with 'x' so that padding written by the input can be seen: "ab" in a length
            // of 5 must read "ab" and three spaces, not "abxxx".
            fixedBytes.assign(fixedLength, 'x');
            string = NewFixedLengthString(fixedBytes.data(), fixedLength);
        } else if ((type & TargetIsString) != 0) {
            string = NewString(0, false);
        }
    }
    // The destructor body runs before the members are destroyed, so fixedBytes still exists while
    // the string is freed. Copying a Variable would make two objects free the same string.
    ~Variable() {
        if (string != nullptr) {
            FreeString(string);
        }
    }

    // Hands out the string descriptor or the raw number buffer, both tied to this object. The
    // Variable must stay where it is and outlive the input that uses the target.
    InputTarget Target() {
        return {string != nullptr ? static_cast<void*>(string) : static_cast<void*>(number), type};
    }

    // Copies the bytes out instead of casting the pointer, which keeps to the aliasing rules. T
    // must not be larger than the number buffer.
    template <typename T> T As() const {
        T value{};
        std::memcpy(&value, number, sizeof value);
        return value;
    }

    // Turns the stored value into text according to the type word, so that one table column can
    // hold the expected result for all types. Strings return with their full length, including
    // padding spaces.
    std::string Text() const {
        const auto bits = static_cast<std::uint32_t>(type) & TargetSizeBits;
        const bool isUnsigned = (type & TargetIsUnsigned) != 0;
        char text[64] = {};
        if (string != nullptr) {
            return {reinterpret_cast<const char*>(string->bytes), string->length};
        }
        // Nine significant digits tell any two floats apart, and seventeen do so for doubles. That
        // is why 3.4E38 in a single is expected as 3.39999995e+38, the nearest value it can hold.
        if ((type & TargetIsFloating) != 0) {
            if (bits == 32) {
                std::snprintf(text, sizeof text, "%.9g", static_cast<double>(As<float>()));
            } else if (bits == 64) {
                std::snprintf(text, sizeof text, "%.17g", As<double>());
            } else {
                std::snprintf(text, sizeof text, "%.17Lg", As<long double>());
            }
        } else if (isUnsigned) {
            // Only bits / 8 bytes are copied, into the low end of a zeroed 64-bit value, so the
            // number widens without a sign. This relies on little-endian byte order.
            std::uint64_t value = 0;
            std::memcpy(&value, number, bits / 8);
            std::snprintf(text, sizeof text, "%" PRIu64, value);
        } else {
            // Each size is read through its own signed type so that the sign carries over: the
            // bytes FF FF read as 16 bits give -1, not 65535.
            std::int64_t value = bits == 8    ? As<std::int8_t>()
                                 : bits == 16 ? As<std::int16_t>()
                                 : bits == 32 ? As<std::int32_t>()
                                              : As<std::int64_t>();
            std::snprintf(text, sizeof text, "%" PRId64, value);
        }
        return text;
    }
};

// One typed line and its two expected results. The fixed length counts only with the FixedLength
// marker and is 0 in the other rows.
struct FieldCase {
    std::int32_t type;
    std::uint32_t fixedLength;
    const char* typed;
    const char* kept;   // what stays on the line: every refused keystroke disappears
    const char* stored; // the variable's value after Enter
};

class LineInputFields : public LineInputScreen, public ::testing::WithParamInterface<FieldCase> {};

// Refusal works key by key, and later keys are judged against what was kept. For Int16, "327670"
// loses its last 0 because 327670 is over 32767. In a single, "1.5D3" loses the D, so the 3
// becomes another decimal and gives 1.53. Hexadecimal digits are counted with leading zeros:
// "&H0FFFF" keeps four digits, &H0FFF, which is 4095. An unfinished entry such as "-" or "&H"
// stays on the line and stores 0.
const FieldCase FieldCases[] = {
  // Strings: a comma has no field to go to, quotes open and close a field
    {StringType,    0, "yes",                                            "yes",                      "yes"                    },
    {StringType,    0, "a,b",                                            "ab",                       "ab"                     },
    {StringType,    0, "\"no\"x",                                        "\"no\"",                   "no"                     },
    {StringType,    0, "\"a,b\"",                                        "\"a,b\"",                  "a,b"                    },
    {StringType,    0, "x\"y",                                           "x\"y",                     "x\"y"                   },
    {StringType,    0, "\x1b!",                                          "\x1b!",                    "\x1b!"                  },
    {FixedLength,   3, "abcd",                                           "abc",                      "abc"                    },
    {FixedLength,   5, "ab",                                             "ab",                       "ab   "                  },
    {WholeLineType, 0, "a, \"b\"",                                       "a, \"b\"",                 "a, \"b\""               },
 // 16-bit integers
    {Int16,         0, "327670",                                         "32767",                    "32767"                  },
    {Int16,         0, "-32768",                                         "-32768",                   "-32768"                 },
    {Int16,         0, "-327689",                                        "-32768",                   "-32768"                 },
    {Int16,         0, "&HFFFF",                                         "&HFFFF",                   "-1"                     },
    {Int16,         0, "&hffff0",                                        "&hffff",                   "-1"                     },
    {Int16,         0, "&H0FFFF",                                        "&H0FFF",                   "4095"                   },
    {Int16,         0, "&O1777770",                                      "&O177777",                 "-1"                     },
    {Int16,         0, "&O200000",                                       "&O20000",                  "8192"                   },
    {Int16,         0, "007",                                            "0",                        "0"                      },
    {Int16,         0, "-",                                              "-",                        "0"                      },
    {Int16,         0, "&",                                              "&",                        "0"                      },
    {Int16,         0, "&H",                                             "&H",                       "0"                      },
    {Int16,         0, "1a2 3",                                          "123",                      "123"                    },
    {Int16,         0, "+5",                                             "5",                        "5"                      },
    {Uint16,        0, "-655350",                                        "65535",                    "65535"                  },
 // 8, 32 and 64 bits
    {Int8,          0, "128",                                            "12",                       "12"                     },
    {Int8,          0, "-128",                                           "-128",                     "-128"                   },
    {Uint8,         0, "256",                                            "25",                       "25"                     },
    {Uint8,         0, "&HFF",                                           "&HFF",                     "255"                    },
    {Int32,         0, "2147483648",                                     "214748364",                "214748364"              },
    {Int32,         0, "-2147483648",                                    "-2147483648",              "-2147483648"            },
    {Int32,         0, "&HFFFFFFFF",                                     "&HFFFFFFFF",               "-1"                     },
    {Uint32,        0, "42949672950",                                    "4294967295",               "4294967295"             },
    {Int64,         0, "92233720368547758070",                           "9223372036854775807",      "9223372036854775807"    },
    {Int64,         0, "9223372036854775808",                            "922337203685477580",       "922337203685477580"     },
    {Int64,         0, "-9223372036854775808",                           "-9223372036854775808",     "-9223372036854775808"   },
    {Int64,         0, "&HFFFFFFFFFFFFFFFF0",                            "&HFFFFFFFFFFFFFFFF",       "-1"                     },
    {Uint64,        0, "18446744073709551616",                           "1844674407370955161",      "1844674407370955161"    },
    {Uint64,        0, "18446744073709551615",                           "18446744073709551615",     "18446744073709551615"   },
    {Uint64,        0, "&O17777777777777777777770",                      "&O1777777777777777777777", "18446744073709551615"   },
    {Uint64,        0, "&O27777777777777777777777",                      "&O277777777777777777777",  "3458764513820540927"    },
 // Single precision: the form
    {Single,        0, "1.5E3",                                          "1.5E3",                    "1500"                   },
    {Single,        0, "1.5D3",                                          "1.53",                     "1.52999997"             },
    {Single,        0, "1e+5",                                           "1e+5",                     "100000"                 },
    {Single,        0, "1e05",                                           "1e0",                      "1"                      },
    {Single,        0, "E5",                                             "5",                        "5"                      },
    {Single,        0, "1.E5",                                           "1.5",                      "1.5"                    },
    {Single,        0, "05.5",                                           "0.5",                      "0.5"                    },
    {Single,        0, "-.25",                                           "-.25",                     "-0.25"                  },
    {Single,        0, "-",                                              "-",                        "0"                      },
    {Single,        0, "1,5",                                            "15",                       "15"                     },
    {Single,        0, "&H10",                                           "&H10",                     "16"                     },
    {Single,        0, "&HFFFFFFFFFFFFFFFF",                             "&HFFFFFFFFFFFFFFFF",       "1.84467441e+19"         },
 // Single precision: the limits
    {Single,        0, "3.5E38",                                         "3.5E3",                    "3500"                   },
    {Single,        0, "3.4E38",                                         "3.4E38",                   "3.39999995e+38"         },
    {Single,        0, "1E39",                                           "1E3",                      "1000"                   },
    {Single,        0, "1E-45",                                          "1E-45",                    "1.40129846e-45"         },
    {Single,        0, "1E-46",                                          "1E-4",                     "9.99999975e-05"         },
    {Single,        0, "1234567.89",                                     "1234567.8",                "1234567.75"             },
    {Single,        0, "123456789",                                      "123456789",                "123456792"              },
    {Single,        0, ".000000000000000000000000000000000000000000001",
     ".00000000000000000000000000000000000000000001",                                                "9.80908925e-45"         },
 // Double and extended precision
    {Double,        0, "2.5D2",                                          "2.5D2",                    "250"                    },
    {Double,        0, "17976931348623157D292",                          "17976931348623157D292",    "1.7976931348623157e+308"},
    {Double,        0, "1.8D308",                                        "1.8D30",                   "1.8000000000000001e+30" },
    {Double,        0, "4.9406564584124654D-324",                        "4.940656458412465D-324",   "4.9406564584124654e-324"},
    {Double,        0, "1.23456789012345678",                            "1.234567890123456",        "1.234567890123456"      },
    {Extended,      0, "1.25d1",                                         "1.25d1",                   "12.5"                   },
};

// Checks line and variable separately, since they can differ: "&HFFFF" stays as typed while the
// Int16 holds -1, and the quotes of "\"a,b\"" stay on the line but not in the string.
TEST_P(LineInputFields, KeepsTheAcceptedKeystrokesAndStoresTheirValue) {
    // Given a target of the case's type
    const FieldCase& field = GetParam();
    Variable variable(field.type, field.fixedLength);
    // Targets count from 1, so a single variable goes into entry 1.
    InputTargets[1] = variable.Target();

    // When the text is typed and Enter pressed
    RunInput(std::string(field.typed) + "\r", 1);

    // Then the refused keystrokes are gone from the line and the rest is stored
    EXPECT_EQ(RowText(1), field.kept);
    // Compared at full length, unlike the row text, which loses its trailing spaces; the padding
    // of a fixed-length string is checked only here.
    EXPECT_EQ(variable.Text(), field.stored);
}

// Makes a separate test of each row, so one failing case does not hide the others and each starts
// on a fresh screen.
INSTANTIATE_TEST_SUITE_P(LineInput, LineInputFields, ::testing::ValuesIn(FieldCases));

class LineInput : public LineInputScreen {};

// Covers how a comma moves to the next target, when it is refused and how backspace can return to
// an earlier field.
TEST_F(LineInput, CommasFillTheTargetsInOrderAndNoMore) {
    struct Case {
        std::vector<std::int32_t> types;
        const char* typed;
        const char* kept;
        std::vector<std::string> stored;
    };
    // In "12,ab,c" the first comma moves to the string; the second has no target left and is
    // dropped, giving "abc". A comma inside quotes is text, and after a closing quote only a comma
    // is taken, so the b in "\"a\"b" disappears. In "5,6\b\b7" the backspaces remove the 6 and
    // then the comma, so the 7 joins the first field as 57 and the second stores 0.
    const Case cases[] = {
        {{Int16, StringType},      "12,ab,c",       "12,abc",      {"12", "abc"}     },
        {{StringType, StringType}, "\"a,b\",c",     "\"a,b\",c",   {"a,b", "c"}      },
        {{StringType, StringType}, "\"a\"b,\"c\"d", "\"a\",\"c\"", {"a", "c"}        },
        {{Single, Int8, Uint8},    "1.5,-1,",       "1.5,-1,",     {"1.5", "-1", "0"}},
        {{Int8, Int8},             "5,6\b\b7",      "57",          {"57", "0"}       },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Held by pointer because the targets point into the objects: a growing vector would move
        // them, and copies would free a string twice.
        std::vector<std::unique_ptr<Variable>> variables;
        for (std::size_t i = 0; i < c.types.size(); ++i) {
            variables.push_back(std::make_unique<Variable>(c.types[i]));
            InputTargets[i + 1] = variables.back()->Target();
        }
        // The cases share one screen and each ends a row lower. Blanking row 1 removes the last
        // case's text, which RowText would otherwise pick up, and the second move puts the input
        // back at the start.
        MoveTo(1, 1);
        Print(std::string(80, ' '));
        MoveTo(1, 1);

        // The number of targets comes from the type list, so the last type in it is also the last
        // field a comma can reach.
        RunInput(std::string(c.typed) + "\r", static_cast<std::int32_t>(c.types.size()));

        EXPECT_EQ(RowText(1), c.kept);
        for (std::size_t i = 0; i < c.types.size(); ++i) {
            EXPECT_EQ(variables[i]->Text(), c.stored[i]) << "target " << i + 1;
        }
    }
}

// Starts from settings that differ from what the input uses while it runs, so a missing restore
// shows up in the checks at the end.
TEST_F(LineInput, EnterMovesToANewLineAndPutsTheSettingsBack) {
    // Given a prompt on a page with its cursor hidden and another image as the source
    Variable answer(StringType);
    InputTargets[1] = answer.Target();
    Print("Again? ");
    Destination().cursorVisible = 0;
    const std::int32_t other = CreateImage(8, 8, 0, false);
    SetSourceImage(other);
    // Counts occupied entries in the image table; comparing the count before and after shows
    // whether the input left a working image behind.
    auto imagesInUse = [] {
        int count = 0;
        for (std::int32_t index = 0; index < ImageTableUsedCount(); ++index) {
            count += IsImageInUse(index) ? 1 : 0;
        }
        return count;
    };
    // Taken after the second image is created, so that image is part of the baseline.
    const int imagesBefore = imagesInUse();

    // When y, e, s and Enter are typed
    RunInput("yes\r", 1);

    // Then the answer is stored, the cursor is on the next line and nothing is left over
    EXPECT_EQ(answer.Text(), "yes");
    // The prompt is still on the row but not in the answer: the input begins at the cursor and
    // leaves earlier text alone.
    EXPECT_EQ(RowText(1), "Again? yes");
    // Row 2, column 1: RunInput asks for a newline unless told otherwise.
    EXPECT_EQ(Cursor(), std::make_pair(2, 1));
    EXPECT_EQ(Destination().cursorVisible, 0);
    EXPECT_EQ(GetSourceImage(), other);
    EXPECT_EQ(imagesInUse(), imagesBefore);
    // Automatic display was on before the input and has to be on again after it.
    EXPECT_EQ(AutoDisplay, 1);
    // And an on-screen keyboard was asked for while the line was read, and let go after
    EXPECT_EQ(LineInputChanges(), (std::vector<bool>{true, false}));
}

TEST_F(LineInput, WithoutNewlineTheCursorStaysAfterTheText) {
    Variable answer(StringType);
    InputTargets[1] = answer.Target();

    RunInput("ab\r", 1, 0);

    // Two characters from column 1 leave the cursor in column 3 of the same row.
    EXPECT_EQ(Cursor(), std::make_pair(1, 3));
}

// Compares only the stored text, so the cases may run on down the screen without clearing it.
TEST_F(LineInput, EditingKeys) {
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;
    };
    // Tab fills up to the next multiple of 8 characters: 3 become 8 with five spaces, and 8 become
    // 16 with eight. The string of control codes is split before "b" because b is a hexadecimal
    // digit and would extend \x1f. The arrow case gives its length, 7, because its zero bytes
    // would otherwise end the string; each zero and the byte after it are typed as one two-byte
    // key.
    const Case cases[] = {
        {"backspace removes the last character",    "abc\b\bd\r",             "ad"               },
        {"backspace on an empty text does nothing", "\b\bx\r",                "x"                },
        {"tab after 3 characters adds 5 spaces",    "abc\tz\r",               "abc     z"        },
        {"tab after 8 characters adds 8 spaces",    "abcdefgh\tz\r",          "abcdefgh        z"},
        {"moving and clearing keys are ignored",
         "a\n\v\f\x1c\x1d\x1e\x1f"
         "b\r",                                                               "ab"               },
        {"arrow and function keys are ignored",     std::string("a\0H\0;b\r", 7),                  "ab"},
        {"the bell leaves the text alone",                                         "a\ab\r",                                  "ab"    },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Variable answer(StringType);
        InputTargets[1] = answer.Target();

        RunInput(c.typed, 1);

        EXPECT_EQ(answer.Text(), c.stored);
    }
}

TEST_F(LineInput, TheTwoHundredFiftySixthCharacterIsIgnored) {
    Variable answer(StringType);
    InputTargets[1] = answer.Target();

    // The 'b' would be character 256 and the 'c' 257. Both are dropped, yet Enter still ends the
    // input with the 255 characters kept.
    RunInput(std::string(255, 'a') + "bc\r", 1);

    EXPECT_EQ(answer.Text(), std::string(255, 'a'));
}

// Compares two runs byte for byte: one types Z straight after a full line, the other first types
// and removes an x. Taking the x back must undo the scroll as well as the character, or the rows
// above would differ.
TEST_F(LineInput, BackspaceAfterAWrapAtTheBottomGivesTheScreenBeforeTheLastCharacter) {
    // Given a marked first row and the input starting at the bottom row of the view, where a
    // wrapped line scrolls the view
    Print("top row");
    const int bottom = Destination().viewBottom;
    // Returns a copy of the page, two bytes a cell, because the next run draws over the same
    // memory. The input adds no newline, so Enter does not scroll the view again.
    auto run = [&](const std::string& typed) {
        Variable answer(StringType);
        InputTargets[1] = answer.Target();
        MoveTo(bottom, 1);
        RunInput(typed, 1, 0);
        return std::vector<std::uint8_t>(Destination().pixels,
                                         Destination().pixels +
                                             Destination().width * Destination().height * 2);
    };
    const std::string line(80, 'w');
    const std::vector<std::uint8_t> clean = [&] {
        // The reference: the first 80 characters, then Z wrapping onto a new line.
        return run(line + "Z\r");
    }();
    const auto cleanCursor = Cursor();
    // The first run scrolled the page, so it is cleared and marked again; both runs must begin
    // with the same screen for the comparison to mean anything.
    ClearScreen(0, 0, 0);
    Print("top row");

    // When an 81st character wraps and scrolls, is taken back, and Z is typed instead
    const std::vector<std::uint8_t> edited = run(line + "x\bZ\r");

    // Then the screen and cursor are the same as without the slip
    EXPECT_EQ(edited, clean);
    EXPECT_EQ(Cursor(), cleanCursor);
    // The 80 w's have moved up one row, which leaves the wrapped character alone at the bottom.
    EXPECT_EQ(RowText(bottom), "Z");
}

// Calls InputLine directly, since RunInput would treat a stop request as a failure.
TEST_F(LineInput, AStopRequestEndsTheWaitAtOnce) {
    // Given an input waiting for keys
    Variable answer(StringType);
    InputTargets[1] = answer.Target();
    Destination().cursorVisible = 0;
    std::thread closer([] {
        // Gives the input time to reach its wait, so that the request arrives during it and not
        // before it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        StopRequest = 1;
    });

    // When the window closes, the input returns without finishing
    InputLine(1, 1);
    // The thread must have finished before its object is destroyed; destroying a joinable
    // std::thread ends the program.
    closer.join();

    // The cursor has not moved, although a newline was asked for: a stopped input skips its
    // finishing steps.
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
    // It was hidden before the call, so the 1 comes from the input itself, and on this path the
    // old setting is not put back. A finished input does restore it.
    EXPECT_EQ(Destination().cursorVisible, 1);
    // And an on-screen keyboard is let go as well
    EXPECT_EQ(LineInputChanges(), (std::vector<bool>{true, false}));
}

// Follows AutoDisplay through its values: 0 for manual display, 1 while the input runs, -1 when a
// last pass is pending, and 0 again once the refresh thread has taken that pass.
TEST_F(LineInput, WithManualDisplayOneLastRefreshShowsTheLine) {
    // Given manual display and a refresh on another thread that takes a pending last pass
    AutoDisplay = 0;
    std::atomic<bool> sawAutomatic{false};
    std::thread refresh([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            std::int32_t lastPass = -1;
            // Swaps a pending -1 for 0 in one step, which ends the thread's work. When the swap
            // fails, the current value is written into lastPass, and the check below uses that;
            // this is why lastPass is set to -1 again on each round.
            if (AutoDisplay.compare_exchange_strong(lastPass, 0)) {
                return;
            }
            // The line goes in once the refresh is seen running by itself: the input takes
            // keys as they come, and one typed ahead could end it before the refresh looks.
            if (lastPass == 1 && !sawAutomatic) {
                // Set before the keys go in, so later rounds that still see 1 do not type the line
                // a second time.
                sawAutomatic = true;
                AppendKey({'a', 30});
                AppendKey({13, 28});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Reached only if no last pass came within ten seconds; it ends an input that is still
        // waiting for keys, and the check on StopRequest then fails.
        StopRequest = 1;
    });
    Variable answer(StringType);
    InputTargets[1] = answer.Target();

    // When a line is typed
    InputLine(1, 1);
    // Waits for the thread, so the checks below read the values it left behind.
    refresh.join();

    // Then the refresh ran by itself during the input and manual display is back
    EXPECT_TRUE(sawAutomatic);
    EXPECT_EQ(StopRequest, 0);
    // The input leaves -1 and the refresh thread turns it into 0, so this also shows that the last
    // pass was taken.
    EXPECT_EQ(AutoDisplay, 0);
    EXPECT_EQ(answer.Text(), "a");
}

// Looks at the table entry as well as the text, since a whole-line flag lost during the input
// would not show in the stored value.
TEST_F(LineInput, WholeLineInputPutsTheTypeWordBack) {
    Variable line(WholeLineType);
    InputTargets[1] = line.Target();

    RunInput("a,b\r", 1);

    EXPECT_EQ(line.Text(), "a,b");
    EXPECT_EQ(InputTargets[1].type, WholeLineType);
}

TEST_F(LineInput, OnAPixelPageTheTextIsDrawnAndNoCursorIsLeft) {
    // Given the same line typed on a mode 13 image, once with a slip taken back
    auto run = [](const char* typed) {
        // Each run gets its own new image, so nothing drawn by the first can affect the second.
        const std::int32_t image = CreateImage(64, 16, 13, true);
        SetDestinationImage(image);
        Variable answer(StringType);
        InputTargets[1] = answer.Target();
        RunInput(typed, 1, 0);
        const ImageSurface& page = Destination();
        // A mode 13 image takes one byte a pixel, so 64 * 16 bytes cover all of it.
        return std::vector<std::uint8_t>(page.pixels, page.pixels + 64 * 16);
    };

    const std::vector<std::uint8_t> clean = run("ok\r");
    const std::vector<std::uint8_t> edited = run("oz\bk\r");

    // A cursor left inverted, or remains of the z, would make the two images differ.
    EXPECT_EQ(edited, clean);
    // Two blank images would also be equal, so at least one pixel has to be other than 0.
    EXPECT_NE(std::count(clean.begin(), clean.end(), 0), 64 * 16) << "the text is drawn";
}

TEST_F(LineInput, ACountOutsideTheTableRaisesIllegalFunctionCall) {
    // Entry 0 is not a target, so the highest usable index is the capacity less one, and a count
    // equal to the capacity is already too large. No keys are typed: a bad count has to be refused
    // before any waiting starts.
    for (const std::int32_t count : {0, -1, InputTargetCapacity}) {
        InputLine(count, 1);
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << count;
    }
}

} // namespace
} // namespace runtime
