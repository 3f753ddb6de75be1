// Line input's field acceptance on arbitrary typed text: the text is split into fields for up to
// four targets of any type a caller may name, and every field is tested against its target. A
// plain decimal field for an integer target must be accepted exactly when its value fits, and
// then be stored exactly.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/core/errors.h"
#include "runtime/input/line_input/input_fields.h"
#include "runtime/input/line_input/input_targets.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_store.h"

namespace {

using namespace runtime;

// Turns fuzzer bytes into one to four input targets and a line of text, then passes the text
// through SplitInputFields, AcceptField and an independent integer check. Each Target owns the
// storage its InputTarget points to, so MakeTarget fills it in place and it must not move
// afterwards. CheckDecimalField recomputes the value in 128 bits and aborts when acceptance or the
// stored bytes disagree. Strings and temporaries are released at the end of every run, because the
// stores are set up only once per process.
constexpr std::uint32_t FixedStringLength = 8;

// Every type word a caller may fill in.
constexpr std::uint32_t TargetTypes[] = {
    TargetIsString,
    TargetIsString | TargetWholeLine,
    TargetIsString, // a fixed-length variable, see MakeTarget
    8,
    16,
    32,
    64,
    TargetIsUnsigned | 8,
    TargetIsUnsigned | 16,
    TargetIsUnsigned | 32,
    TargetIsUnsigned | 64,
    TargetKeepsBytes | 32,
    TargetIsFloating | 32,
    TargetIsFloating | 64,
    TargetIsFloating | ExtendedBits,
};
// Position of the fixed-length entry in TargetTypes. Its type word equals that of entry 0, so only
// the index tells them apart; reordering the table means changing this too.
constexpr std::size_t FixedStringType = 2;

// One target with its backing storage: number serves numeric types, fixedBytes the fixed-length
// string, and variable stays null unless the target is a string.
struct Target {
    InputTarget input;
    StringValue* variable = nullptr;
    alignas(16) std::array<std::uint8_t, 16> number{};
    std::array<std::uint8_t, FixedStringLength> fixedBytes{};
};

void MakeTarget(std::size_t typeIndex, Target& target) {
    target.input.type = static_cast<std::int32_t>(TargetTypes[typeIndex]);
    if ((TargetTypes[typeIndex] & TargetIsString) == 0) {
        target.input.address = target.number.data();
        return;
    }
    target.variable = typeIndex == FixedStringType
                          ? NewFixedLengthString(target.fixedBytes.data(), FixedStringLength)
                          : NewString(0, false);
    target.input.address = target.variable;
}

// Accepts an optional minus and 1 to 25 digits without leading zeros, so "0" and "-0" pass while
// "-", "007" and "+5" do not. The 25-digit cap keeps the sum in CheckDecimalField far below the
// __int128 limit.
bool IsPlainDecimal(const std::string& field) {
    const std::size_t start = !field.empty() && field[0] == '-' ? 1 : 0;
    return field.size() > start && field.size() - start <= 25 &&
           field.find_first_not_of("0123456789", start) == std::string::npos &&
           (field.size() - start == 1 || field[start] != '0');
}

// The stored integer, widened with the target's signedness.
__int128 StoredInteger(const Target& target, std::uint32_t bits, bool isUnsigned) {
    std::uint64_t raw = 0;
    std::memcpy(&raw, target.number.data(), bits / 8);
    if (isUnsigned || bits == 64) {
        return isUnsigned ? static_cast<__int128>(raw)
                          : static_cast<__int128>(static_cast<std::int64_t>(raw));
    }
    // Sign extension by flipping the sign bit and subtracting it: for 8 bits, 0xFF becomes 0x7F,
    // and 0x7F - 0x80 is -1, while 0x05 becomes 0x85 and returns to 5.
    const std::uint64_t signBit = std::uint64_t{1} << (bits - 1);
    return static_cast<__int128>(static_cast<std::int64_t>((raw ^ signBit) - signBit));
}

void CheckDecimalField(const std::string& field, const Target& target, bool accepted) {
    const auto type = static_cast<std::uint32_t>(target.input.type);
    if ((type & (TargetIsString | TargetIsFloating | TargetKeepsBytes)) != 0 ||
        !IsPlainDecimal(field)) {
        return;
    }
    const std::uint32_t bits = type & TargetSizeBits;
    const bool isUnsigned = (type & TargetIsUnsigned) != 0;
    const bool negative = field[0] == '-';
    __int128 value = 0;
    for (std::size_t i = negative ? 1 : 0; i < field.size(); ++i) {
        value = value * 10 + (field[i] - '0');
    }
    value = negative ? -value : value;
    // For 8 bits the range is -128 to 127 signed and 0 to 255 unsigned.
    const __int128 low = isUnsigned ? 0 : -(static_cast<__int128>(1) << (bits - 1));
    const __int128 high = isUnsigned ? (static_cast<__int128>(1) << bits) - 1
                                     : (static_cast<__int128>(1) << (bits - 1)) - 1;
    // The last condition matters only for "-0": its value 0 is in range, yet an unsigned target
    // must refuse the minus sign.
    const bool fits = value >= low && value <= high && !(negative && isUnsigned);
    if (accepted != fits || (accepted && StoredInteger(target, bits, isUnsigned) != value)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ClearConventionalMemory();
    ResetStringStores();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    PendingError = 0;
    const std::uint32_t mark = TemporaryMark();
    const int count = provider.ConsumeIntegralInRange(1, 4);
    // Sized once, before MakeTarget stores addresses that point inside the elements; growing the
    // vector later would leave them dangling.
    std::vector<Target> targets(static_cast<std::size_t>(count));
    for (Target& target : targets) {
        MakeTarget(provider.ConsumeIntegralInRange<std::size_t>(0, std::size(TargetTypes) - 1),
                   target);
        ClearInputTarget(target.input);
    }
    // The first target alone decides whether the line is split or taken whole.
    const bool wholeLine =
        (static_cast<std::uint32_t>(targets[0].input.type) & TargetWholeLine) != 0;
    // Must be the last draw, since it takes all the bytes that are left.
    const std::string text = provider.ConsumeRemainingBytesAsString();
    std::vector<std::string> fields;
    if (SplitInputFields(text, count, wholeLine, fields)) {
        // A successful split may give fewer fields than targets, but never none and never more,
        // which also keeps targets[i] in bounds below.
        if (fields.empty() || fields.size() > targets.size()) {
            std::abort();
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const bool accepted = AcceptField(fields[i], targets[i].input);
            CheckDecimalField(fields[i], targets[i], accepted);
        }
    }
    for (Target& target : targets) {
        if (target.variable != nullptr) {
            FreeString(target.variable);
        }
    }
    ReleaseTemporaries(mark);
    return 0;
}
