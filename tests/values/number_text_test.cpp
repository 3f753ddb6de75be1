/*
 * Checks how numbers become text and how floating-point values become integers. The text functions
 * return temporary strings, which the fixture compares by their bytes and length. Integer, single
 * and double texts share one form: a space or a minus in front, no zero before the decimal point,
 * and an exponent only when the digits do not fit. The rounding functions return plain integers
 * and touch no string store.
 */
#include "runtime/values/number_text.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "runtime/core/errors.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_store.h"

namespace runtime {
namespace {

class NumberText : public ::testing::Test {
protected:
    // The string stores and the pending error are global, so each test starts by emptying them.
    void SetUp() override {
        PendingError = 0;
        ClearConventionalMemory();
        ResetStringStores();
    }

    // Each text must be a temporary. The copy goes by the stored length, not by a closing zero
    // byte.
    static std::string Text(const StringValue* value) {
        EXPECT_EQ(value->isTemporary, 1);
        return {reinterpret_cast<const char*>(value->bytes), value->length};
    }
};

// The limits of each width are covered, and the one-byte types must come out as numbers, not as
// characters.
TEST_F(NumberText, IntegersHaveASpaceOrAMinusBeforeTheDigits) {
    EXPECT_EQ(Text(IntegerText(std::int32_t{5})), " 5");
    EXPECT_EQ(Text(IntegerText(std::int32_t{-5})), "-5");
    EXPECT_EQ(Text(IntegerText(std::int32_t{0})), " 0");
    EXPECT_EQ(Text(IntegerText(std::numeric_limits<std::int32_t>::min())), "-2147483648");
    EXPECT_EQ(Text(IntegerText(std::uint32_t{4294967295u})), " 4294967295");
    EXPECT_EQ(Text(IntegerText(std::uint8_t{255})), " 255");
    EXPECT_EQ(Text(IntegerText(std::int8_t{-128})), "-128");
    EXPECT_EQ(Text(IntegerText(std::int16_t{-32768})), "-32768");
    EXPECT_EQ(Text(IntegerText(std::uint16_t{65535})), " 65535");
    EXPECT_EQ(Text(IntegerText(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
    EXPECT_EQ(Text(IntegerText(std::numeric_limits<std::uint64_t>::max())),
              " 18446744073709551615");
}

// Plain notation is kept while seven digits suffice: 1234567 stays plain, but 12345678 has eight
// and becomes 1.234568E+07. Below 1 the places after the point count: 1e-7 needs seven and stays
// plain, while 1.5e-7 would need eight and gets an exponent. Negative zero shows as plain 0.
TEST_F(NumberText, SingleTextShowsUpToSevenSignificantDigits) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {5.0f,         " 5"           },
        {-2.5f,        "-2.5"         },
        {1234567.0f,   " 1234567"     },
        {12345678.0f,  " 1.234568E+07"},
        {1.0f / 10000, " .0001"       },
        {1e-8f,        " 1E-08"       },
        {1.5e10f,      " 1.5E+10"     },
        {0.0f,         " 0"           },
        {-0.0f,        " 0"           },
        {100.0f,       " 100"         },
        {1000000.0f,   " 1000000"     },
        {10000000.0f,  " 1E+07"       },
        {0.1f,         " .1"          },
        {1.1f,         " 1.1"         },
        {1.0f / 3,     " .3333333"    },
        {2.0f / 3,     " .6666667"    },
        {1e-7f,        " .0000001"    },
        {1.5e-7f,      " 1.5E-07"     },
        {-0.25f,       "-.25"         },
        {-12345678.0f, "-1.234568E+07"},
        {3.4e38f,      " 3.4E+38"     },
        {20.0f,        " 20"          },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(SingleText(c.value)), c.expected) << c.value;
    }
}

// The limit here is sixteen digits, so 1e-16 stays plain and 1e-17 gets an exponent. 2.0 / 3 ends
// in 6, not 7, because the nearest double is about 0.66666666666666663. The sum 0.7 + 0.1 is a
// double slightly below 0.8 and must still show as .8.
TEST_F(NumberText, DoubleTextShowsUpToSixteenSignificantDigitsWithExponentLetterD) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {5.0,                 " 5"                    },
        {-2.5,                "-2.5"                  },
        {0.0,                 " 0"                    },
        {0.1,                 " .1"                   },
        {1.0 / 3,             " .3333333333333333"    },
        {2.0 / 3,             " .6666666666666666"    },
        {0.7 + 0.1,           " .8"                   },
        {1234567890123456.0,  " 1234567890123456"     },
        {1e16,                " 1D+16"                },
        {12345678901234567.0, " 1.234567890123457D+16"},
        {1e-16,               " .0000000000000001"    },
        {1e-17,               " 1D-17"                },
        {1.5e-17,             " 1.5D-17"              },
        {1e100,               " 1D+100"               },
        {-2.5e-300,           "-2.5D-300"             },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(DoubleText(c.value)), c.expected) << c.value;
    }
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values that do not fit, and those
// that are no number, give the smallest 32-bit integer: -2147483648.6 rounds to -2147483649, one
// too low.
TEST_F(NumberText, RoundingTakesTiesToTheEvenInteger) {
    struct Case {
        double value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {2.5,           2                                       },
        {3.5,           4                                       },
        {-2.5,          -2                                      },
        {34.5,          34                                      },
        {15.5,          16                                      },
        {-0.5,          0                                       },
        {0.49,          0                                       },
        {-1.51,         -2                                      },
        {2147483647.0,  2147483647                              },
        {2147483648.0,  std::numeric_limits<std::int32_t>::min()},
        {-2147483648.6, std::numeric_limits<std::int32_t>::min()},
        {std::nan(""),  std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToInt32(c.value), c.expected) << c.value;
    }
    // Float and long double arguments follow the same tie rule.
    EXPECT_EQ(RoundToInt32(2.5f), 2);
    EXPECT_EQ(RoundToInt64(2.5L), 2);
    EXPECT_EQ(RoundToInt64(-3.5L), -4);
    // 1e19 is above the largest 64-bit integer, about 9.22e18, and gives the smallest one.
    EXPECT_EQ(RoundToInt64(1e19L), std::numeric_limits<std::int64_t>::min());
    // This is 2^62 and a half, which needs 64 significant bits, more than a double holds. The tie
    // goes to 2^62, the even side.
    EXPECT_EQ(RoundToInt64(4611686018427387904.5L), 4611686018427387904LL);
}

} // namespace
} // namespace runtime
