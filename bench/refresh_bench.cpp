// What one refresh pass costs on the frame buffer, through the in-memory platform: the usual
// pass while a player types (one text cell changed), a whole text page, and a whole 320 x 200
// palette page drawn one to one in a window and as 2 x 2 blocks in full screen.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/null/null_platform.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/fonts/glyphs.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/refresh/refresh.h"
#include "runtime/display/refresh/window_geometry.h"
#include "tests/display/refresh/shown_page.h"

namespace {

using BenchPage = testing_pages::ShownPage;

void ResetDisplay(bool fullScreen) {
    platform::null::Reset();
    runtime::ResetRefreshHandshake();
    runtime::ResetRefresh();
    runtime::ResetFontTable();
    runtime::LoadGlyphTables();
    runtime::SetFullScreenModes(std::vector<platform::DisplayMode>{
        {800, 600}
    });
    runtime::FullScreenRequest = fullScreen ? 1 : -1;
}

// 80 x 25 cells in font 16, filled with text.
void ShowTextPage(BenchPage& shown) {
    shown.ShowBlankTextPage(80, 25, 16);
    for (std::size_t at = 0; at < shown.bytes.size(); at += 2) {
        shown.bytes[at] = static_cast<std::uint8_t>('A' + at / 2 % 26);
        shown.bytes[at + 1] = 0x07;
    }
}

// 320 x 200 in mode 1 (2 bits a pixel), in stripes of its four colours.
void ShowPalettePage(BenchPage& shown) {
    shown.ShowBlankPalettePage();
    for (std::size_t at = 0; at < shown.bytes.size(); ++at) {
        shown.bytes[at] = static_cast<std::uint8_t>(at / 7 % 4);
    }
}

void IncrementalTextPassOneCell(benchmark::State& state) {
    ResetDisplay(false);
    BenchPage shown;
    ShowTextPage(shown);
    runtime::RefreshDisplay();
    std::uint8_t code = 'a';
    for (auto _ : state) {
        shown.bytes[2 * (12 * 80 + 40)] = code++;
        runtime::RefreshDisplay(runtime::RefreshPace::Early);
    }
    runtime::DisplayImage.Clear();
}
BENCHMARK(IncrementalTextPassOneCell)->Unit(benchmark::kMicrosecond);

void FullTextPass(benchmark::State& state) {
    ResetDisplay(false);
    BenchPage shown;
    ShowTextPage(shown);
    for (auto _ : state) {
        runtime::FrameValid = 0;
        runtime::RefreshDisplay(runtime::RefreshPace::Early);
    }
    runtime::DisplayImage.Clear();
}
BENCHMARK(FullTextPass)->Unit(benchmark::kMicrosecond);

// Argument: the scale, 1 in a window, 2 in full screen.
void FullPalettePass(benchmark::State& state) {
    ResetDisplay(state.range(0) == 2);
    BenchPage shown;
    ShowPalettePage(shown);
    for (auto _ : state) {
        runtime::FrameValid = 0;
        runtime::RefreshDisplay(runtime::RefreshPace::Early);
    }
    runtime::DisplayImage.Clear();
}
BENCHMARK(FullPalettePass)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
