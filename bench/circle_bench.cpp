// The dearest circles: the longest quarter walk still taken in full with the running rotation,
// and one step longer, where only the stretches that can land in the view are walked. Each
// curve's top crosses the middle of a 640 x 480 screen. The figure to hold against is a few
// milliseconds for the full walk.
#include <cstdint>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/display/drawing/circles.h"
#include "runtime/display/drawing/detail/ellipse_walk.h"
#include "runtime/display/pages/image_surface.h"
#include "runtime/display/pages/selections.h"

namespace {

constexpr std::uint16_t Width = 640;
constexpr std::uint16_t Height = 480;

// The radius whose quarter walk has that many steps.
double RadiusOfSteps(std::int64_t steps) {
    return static_cast<double>(steps) * 2 / std::numbers::pi;
}

void CircleOfSteps(benchmark::State& state) {
    std::vector<std::uint8_t> pixels(std::size_t{Width} * Height);
    runtime::ImageSurface screen;
    screen.inUse = 1;
    screen.width = Width;
    screen.height = Height;
    screen.bytesPerPixel = 1;
    screen.bitsPerPixel = 4;
    screen.colourMask = 15;
    screen.mode = 12;
    screen.pixels = pixels.data();
    screen.clipRight = Width - 1;
    screen.clipBottom = Height - 1;
    runtime::DestinationImage.Set(1, &screen);

    const double radius = RadiusOfSteps(state.range(0));
    for (auto _ : state) {
        runtime::DrawCircle(Width / 2, Height / 2 + radius, radius, 15, 0, 0, 0,
                            runtime::CircleColourGiven);
        benchmark::DoNotOptimize(pixels.data());
    }
    runtime::DestinationImage.Clear();
}
BENCHMARK(CircleOfSteps)
    ->Arg(runtime::detail::LongestRunningWalk)
    ->Arg(runtime::detail::LongestRunningWalk + 1)
    ->Unit(benchmark::kMillisecond);

} // namespace
