// How long a brand stays up: 200 timed waits of 10 ms, as the game's rounds poll, on the real
// platform's sleep. The figure to hold against is 2.00 s.
#include <chrono>

#include <benchmark/benchmark.h>

#include "runtime/values/timer.h"

namespace {

void BrandShownFor200Polls(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int poll = 0; poll < 200; ++poll) {
            runtime::WaitSeconds(0.01);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
}
BENCHMARK(BrandShownFor200Polls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
