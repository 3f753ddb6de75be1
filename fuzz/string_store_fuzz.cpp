// The string stores under random sequences of statements: variables in the heap and in the
// segment are assigned literals, joins, parts, trims and upper-cased values, freed and made
// again, and the stores are compacted, each statement releasing its temporaries as the game's
// do. After every statement each variable must hold exactly what a plain model string holds.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/core/errors.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_operations.h"
#include "runtime/values/string_store.h"

namespace {

using namespace runtime;

// Small enough that the segment's 64 KB never runs out (which would end the process).
constexpr std::size_t VariableCount = 8;
constexpr std::size_t LongestValue = 1500;
constexpr std::size_t LongestLiteral = 300;

enum class Statement {
    AssignLiteral,
    AssignJoin,
    AssignMiddle,
    AssignRight,
    AssignUpperCase,
    AssignTrims,
    AssignChain,
    LeaveTemporary,
    Remake,
    CompactHeapStore,
    CompactSegmentStore,
    Count
};

struct Variable {
    StringValue* value = nullptr;
    std::string model;
};

std::array<Variable, VariableCount> Variables;

std::string_view Bytes(const StringValue* value) {
    return {reinterpret_cast<const char*>(value->bytes), value->length};
}

StringValue* Literal(const std::string& bytes) {
    return StringFromBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::string UpperModel(std::string text) {
    for (char& c : text) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    return text;
}

std::string TrimModel(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string MiddleModel(const std::string& text, std::int64_t start, std::int64_t length,
                        bool lengthGiven) {
    const auto available = static_cast<std::int64_t>(text.size());
    if (!lengthGiven) {
        start = std::max<std::int64_t>(start, 1);
        return start > available ? "" : text.substr(static_cast<std::size_t>(start - 1));
    }
    if (start <= 0) {
        length -= 1 - start;
        start = 1;
    }
    if (length <= 0 || start > available) {
        return "";
    }
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
}

StringValue* NewVariable(bool inSegment) {
    return inSegment ? NewSegmentString(0, false) : NewString(0, false);
}

void Assign(Variable& target, StringValue* value, std::string model) {
    AssignString(target.value, value);
    target.model = std::move(model);
}

void RunStatement(FuzzedDataProvider& provider) {
    const auto statement = static_cast<Statement>(
        provider.ConsumeIntegralInRange<int>(0, static_cast<int>(Statement::Count) - 1));
    Variable& target =
        Variables[provider.ConsumeIntegralInRange<std::size_t>(0, VariableCount - 1)];
    Variable& left = Variables[provider.ConsumeIntegralInRange<std::size_t>(0, VariableCount - 1)];
    Variable& right = Variables[provider.ConsumeIntegralInRange<std::size_t>(0, VariableCount - 1)];
    const std::uint32_t mark = TemporaryMark();
    std::string literal; // outlives the statement's temporaries over it
    switch (statement) {
    case Statement::AssignLiteral:
        literal = provider.ConsumeRandomLengthString(LongestLiteral);
        Assign(target, Literal(literal), literal);
        break;
    case Statement::AssignJoin:
        if (left.model.size() + right.model.size() <= LongestValue) {
            Assign(target, JoinStrings(left.value, right.value), left.model + right.model);
        }
        break;
    case Statement::AssignMiddle: {
        const auto start = provider.ConsumeIntegral<std::int32_t>();
        const auto length = provider.ConsumeIntegral<std::int32_t>();
        const bool lengthGiven = provider.ConsumeBool();
        Assign(target, MiddlePart(left.value, start, length, lengthGiven),
               MiddleModel(left.model, start, length, lengthGiven));
        break;
    }
    case Statement::AssignRight: {
        const auto count = provider.ConsumeIntegral<std::int32_t>();
        const std::size_t kept = count < 0 ? 0 : std::min<std::size_t>(count, left.model.size());
        Assign(target, RightPart(left.value, count), left.model.substr(left.model.size() - kept));
        break;
    }
    case Statement::AssignUpperCase:
        Assign(target, UpperCase(left.value), UpperModel(left.model));
        break;
    case Statement::AssignTrims:
        Assign(target, TrimLeft(TrimRight(left.value)), TrimModel(left.model));
        break;
    case Statement::AssignChain:
        // Every step works on the temporary the step before made: in-place changes.
        if (left.model.size() + right.model.size() <= LongestValue) {
            Assign(target, TrimLeft(UpperCase(TrimRight(JoinStrings(left.value, right.value)))),
                   TrimModel(UpperModel(left.model + right.model)));
        }
        break;
    case Statement::LeaveTemporary:
        NewString(provider.ConsumeIntegralInRange<std::uint32_t>(0, LongestLiteral), true);
        NewSegmentString(provider.ConsumeIntegralInRange<std::uint32_t>(0, LongestLiteral), true);
        break;
    case Statement::Remake:
        FreeString(target.value);
        target.value = NewVariable(provider.ConsumeBool());
        target.model.clear();
        break;
    case Statement::CompactHeapStore:
        CompactHeap(provider.ConsumeIntegralInRange<std::size_t>(0, LongestValue));
        break;
    case Statement::CompactSegmentStore:
        CompactSegment(provider.ConsumeIntegralInRange<std::uint32_t>(0, LongestValue));
        break;
    case Statement::Count:
        break;
    }
    ReleaseTemporaries(mark);
}

} // namespace

// The stores are made once: making them afresh for every input (megabytes of new pages) would
// slow the fuzzer a hundredfold. Each input gives back all it made and packs both areas.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ClearConventionalMemory();
    ResetStringStores();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    PendingError = 0;
    // Like a routine, the input drops the segment's back-reference records it made.
    const std::uint32_t segmentTop = SegmentTopMark();
    for (std::size_t i = 0; i < VariableCount; ++i) {
        Variables[i] = {NewVariable(i % 2 == 1), ""};
    }
    while (provider.remaining_bytes() > 0) {
        RunStatement(provider);
        for (const Variable& variable : Variables) {
            if (PendingError != 0 || Bytes(variable.value) != variable.model) {
                std::abort();
            }
        }
    }
    for (const Variable& variable : Variables) {
        FreeString(variable.value);
    }
    RestoreSegmentTopMark(segmentTop);
    CompactHeap(0);
    CompactSegment(0);
    return 0;
}
