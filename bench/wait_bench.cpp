// How long a brand stays up: 200 polls, each a timed wait of 10 ms and a key read, as the game's
// rounds make them, on the real platform's sleep, over 20 rounds. The figure to hold against is
// 2.00 s; the slowest and fastest rounds show the spread.
#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "runtime/input/keys/key_buffer.h"
#include "runtime/input/keys/key_reads.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_store.h"
#include "runtime/values/timer.h"

namespace {

constexpr int PollsPerBrand = 200;

void BrandShownFor200Polls(benchmark::State& state) {
    runtime::ClearConventionalMemory();
    runtime::ResetStringStores();
    runtime::ResetKeyBuffer();
    const std::uint32_t mark = runtime::TemporaryMark();
    double slowest = 0;
    double fastest = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int poll = 0; poll < PollsPerBrand; ++poll) {
            runtime::WaitSeconds(0.01);
            benchmark::DoNotOptimize(runtime::ReadKeyNoWait());
            runtime::ReleaseTemporaries(mark);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        slowest = std::max(slowest, elapsed.count());
        fastest = std::min(fastest, elapsed.count());
    }
    state.counters["slowest_s"] = slowest;
    state.counters["fastest_s"] = fastest;
}
BENCHMARK(BrandShownFor200Polls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
