// Operations on values: string operations on literals, number texts and rounding. Each prints
// its result; the runner gives the statement's temporaries back after it.
#include <cstdint>
#include <string_view>

#include "runtime/values/number_text.h"
#include "runtime/values/random.h"
#include "runtime/values/string_operations.h"
#include "runtime/values/string_store.h"
#include "runtime/values/timer.h"
#include "scriptrun/operations.h"

namespace scriptrun {

namespace {

using runtime::StringValue;

// Argument i as a read-only temporary over the statement's own text.
StringValue* Literal(const Call& call, std::size_t i) {
    const std::string_view text = call.Text(i);
    return runtime::StringFromBytes(text.data(), static_cast<std::uint32_t>(text.size()));
}

// Keeps the low 32 bits, so a number outside the range wraps instead of being refused: 4294967297
// becomes 1.
std::int32_t Int32(const Call& call, std::size_t i) {
    return static_cast<std::int32_t>(call.Integer(i));
}

// Reads the bytes by length, so a zero byte does not end the text. The value must not be null, and
// it is not freed here.
void PrintValue(const Call& call, const StringValue* value) {
    call.PrintText(std::string_view(reinterpret_cast<const char*>(value->bytes), value->length));
}

void AssignString(Call& call) {
    // This string is a variable made here, not a statement temporary, so it has to be freed here
    // as well. That comes last because printing still reads its bytes.
    StringValue* variable = runtime::NewString(0, false);
    runtime::AssignString(variable, Literal(call, 0));
    PrintValue(call, variable);
    runtime::FreeString(variable);
}

void JoinStrings(Call& call) {
    // C++ does not fix which of the two literals is made first, so nothing may depend on the order
    // of the temporaries.
    PrintValue(call, runtime::JoinStrings(Literal(call, 0), Literal(call, 1)));
}

void UpperCase(Call& call) {
    PrintValue(call, runtime::UpperCase(Literal(call, 0)));
}

void RightPart(Call& call) {
    PrintValue(call, runtime::RightPart(Literal(call, 0), Int32(call, 1)));
}

void MiddlePart(Call& call) {
    // The third argument is read even when it was not passed; the last flag is what tells an
    // omitted length from a given number.
    PrintValue(
        call, runtime::MiddlePart(Literal(call, 0), Int32(call, 1), Int32(call, 2), call.Given(2)));
}

void FindText(Call& call) {
    // The start position comes first yet may be left out with `-`, so the table still asks for
    // three arguments and the last flag says whether a start was given.
    call.PrintInteger(
        runtime::FindText(Int32(call, 0), Literal(call, 1), Literal(call, 2), call.Given(0)));
}

void TrimLeft(Call& call) {
    PrintValue(call, runtime::TrimLeft(Literal(call, 0)));
}

void TrimRight(Call& call) {
    PrintValue(call, runtime::TrimRight(Literal(call, 0)));
}

void StringsEqual(Call& call) {
    call.PrintInteger(runtime::StringsEqual(Literal(call, 0), Literal(call, 1)));
}

void StringsDiffer(Call& call) {
    call.PrintInteger(runtime::StringsDiffer(Literal(call, 0), Literal(call, 1)));
}

void CommandLineText(Call& call) {
    PrintValue(call, runtime::CommandLineText());
}

void ToSystemPath(Call& call) {
    // The converted path is printed with the length of the path that went in, so the conversion
    // has to keep the number of bytes.
    const StringValue* path = Literal(call, 0);
    call.PrintText(std::string_view(runtime::ToSystemPath(path), path->length));
}

// IntegerText value [bits 8, 16, 32 or 64; 32 when not given] [1 for the unsigned form].
void IntegerText(Call& call) {
    // The value is held in 64 bits, and the cast in each case both cuts it to size and picks the
    // overload. With 8 bits, 255 becomes -1 in the signed form and stays 255 in the unsigned one.
    const std::int64_t value = call.Integer(0);
    // Any number but 0 selects the unsigned form, not just 1.
    const bool isUnsigned = call.Integer(2) != 0;
    StringValue* text = nullptr;
    switch (call.Given(1) ? call.Integer(1) : 32) {
    case 8:
        text = isUnsigned ? runtime::IntegerText(static_cast<std::uint8_t>(value))
                          : runtime::IntegerText(static_cast<std::int8_t>(value));
        break;
    case 16:
        text = isUnsigned ? runtime::IntegerText(static_cast<std::uint16_t>(value))
                          : runtime::IntegerText(static_cast<std::int16_t>(value));
        break;
    case 64:
        text = isUnsigned ? runtime::IntegerText(static_cast<std::uint64_t>(value))
                          : runtime::IntegerText(value);
        break;
    // A size that is not listed, such as 12, is treated as 32 bits and raises no error here.
    default:
        text = isUnsigned ? runtime::IntegerText(static_cast<std::uint32_t>(value))
                          : runtime::IntegerText(static_cast<std::int32_t>(value));
        break;
    }
    PrintValue(call, text);
}

void SingleText(Call& call) {
    // Narrowing to float comes before the formatting, so digits beyond single precision are gone
    // by then: 16777217 becomes 16777216.
    PrintValue(call, runtime::SingleText(static_cast<float>(call.Real(0))));
}

void DoubleText(Call& call) {
    PrintValue(call, runtime::DoubleText(call.Real(0)));
}

void RoundToInt32(Call& call) {
    call.PrintInteger(runtime::RoundToInt32(call.Real(0)));
}

void RoundToInt64(Call& call) {
    call.PrintInteger(runtime::RoundToInt64(call.Real(0)));
}

void SeedRandom(Call& call) {
    runtime::SeedRandom(call.Real(0), Int32(call, 1));
}

void NextRandom(Call& call) {
    // The flag keeps a passed 0 apart from no argument at all.
    call.PrintReal(runtime::NextRandom(static_cast<float>(call.Real(0)), call.Given(0)));
}

void TimerSeconds(Call& call) {
    call.PrintReal(runtime::TimerSeconds(call.Real(0), call.Given(0)));
}

void WaitSeconds(Call& call) {
    runtime::WaitSeconds(call.Real(0));
}

// The two numbers are the fewest and the most arguments. MiddlePart has 2 and 3 because its length
// is optional, and its function reads indexes 0 to 2. A function that reads a further argument
// needs its upper number raised too.
constexpr Operation Operations[] = {
    {"AssignString",    1, 1, AssignString   },
    {"JoinStrings",     2, 2, JoinStrings    },
    {"UpperCase",       1, 1, UpperCase      },
    {"RightPart",       2, 2, RightPart      },
    {"MiddlePart",      2, 3, MiddlePart     },
    {"FindText",        3, 3, FindText       },
    {"TrimLeft",        1, 1, TrimLeft       },
    {"TrimRight",       1, 1, TrimRight      },
    {"StringsEqual",    2, 2, StringsEqual   },
    {"StringsDiffer",   2, 2, StringsDiffer  },
    {"CommandLineText", 0, 0, CommandLineText},
    {"ToSystemPath",    1, 1, ToSystemPath   },
    {"IntegerText",     1, 3, IntegerText    },
    {"SingleText",      1, 1, SingleText     },
    {"DoubleText",      1, 1, DoubleText     },
    {"RoundToInt32",    1, 1, RoundToInt32   },
    {"RoundToInt64",    1, 1, RoundToInt64   },
    {"SeedRandom",      2, 2, SeedRandom     },
    {"NextRandom",      0, 1, NextRandom     },
    {"TimerSeconds",    0, 1, TimerSeconds   },
    {"WaitSeconds",     1, 1, WaitSeconds    },
};

} // namespace

// The span points at a constant array with static lifetime, so callers may keep it for the whole
// run.
std::span<const Operation> ValueOperations() {
    return Operations;
}

} // namespace scriptrun
