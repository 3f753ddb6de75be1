// A typical statement mix over a few hundred string variables: assign a join, take a part,
// trim it, upper-case it and compare it. Run once on the string store and once on std::string
// in the same process, so the two times can be set side by side.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_operations.h"
#include "runtime/values/string_store.h"

namespace {

constexpr int VariableCount = 300;
constexpr std::string_view Prefix = "  Brand: ";
constexpr std::string_view Target = "BRAND: SOAP 0150";

std::vector<std::string> MakeNames() {
    std::vector<std::string> names;
    for (int i = 0; i < VariableCount; ++i) {
        std::string name = "soap " + std::to_string(i % 1000 + 100 * (i % 3 == 0)) +
                           std::string(static_cast<std::size_t>(i % 17), ' ') + "and more text";
        names.push_back(name);
    }
    return names;
}

runtime::StringValue* Literal(std::string_view text) {
    return runtime::StringFromBytes(text.data(), static_cast<std::uint32_t>(text.size()));
}

void StringStore(benchmark::State& state) {
    runtime::ClearConventionalMemory();
    runtime::ResetStringStores();
    const std::vector<std::string> names = MakeNames();
    std::vector<runtime::StringValue*> variables;
    for (int i = 0; i < VariableCount; ++i) {
        variables.push_back(runtime::NewString(0, false));
    }
    const std::uint32_t mark = runtime::TemporaryMark();
    std::int64_t matches = 0;
    for (auto _ : state) {
        for (int i = 0; i < VariableCount; ++i) {
            runtime::AssignString(variables[i],
                                  runtime::JoinStrings(Literal(Prefix), Literal(names[i])));
            runtime::ReleaseTemporaries(mark);

            runtime::StringValue* part = runtime::UpperCase(runtime::TrimRight(
                runtime::TrimLeft(runtime::MiddlePart(variables[i], 1, 20, true))));
            matches += runtime::StringsEqual(part, Literal(Target));
            runtime::ReleaseTemporaries(mark);
        }
    }
    benchmark::DoNotOptimize(matches);
    state.SetItemsProcessed(state.iterations() * VariableCount);
}

// The same operations written the way std::string code would: values in and out, moved where
// the argument is not needed any more, so that trims and upper-casing work in place.
std::string Join(const std::string& left, const std::string& right) {
    std::string joined;
    joined.reserve(left.size() + right.size());
    joined.append(left).append(right);
    return joined;
}

std::string Middle(const std::string& text, std::size_t start, std::size_t length) {
    return text.substr(start - 1, length);
}

std::string TrimLeft(std::string text) {
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return text;
}

std::string TrimRight(std::string text) {
    const std::size_t last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
    }
    return text;
}

void StdString(benchmark::State& state) {
    const std::vector<std::string> names = MakeNames();
    std::vector<std::string> variables(VariableCount);
    const std::string prefix(Prefix);
    const std::string target(Target);
    std::int64_t matches = 0;
    for (auto _ : state) {
        for (int i = 0; i < VariableCount; ++i) {
            variables[i] = Join(prefix, names[i]);

            const std::string part = Upper(TrimRight(TrimLeft(Middle(variables[i], 1, 20))));
            matches += part == target ? -1 : 0;
        }
    }
    benchmark::DoNotOptimize(matches);
    state.SetItemsProcessed(state.iterations() * VariableCount);
}

BENCHMARK(StringStore);
BENCHMARK(StdString);

} // namespace
