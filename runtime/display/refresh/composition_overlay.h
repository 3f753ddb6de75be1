// The strip on which the input method draws the text being composed. The refresh lays its left
// part over the window's top-right corner while a composition is under way.
#pragma once

#include <atomic>
#include <cstdint>

namespace runtime {

inline constexpr int OverlayPixelWidth = 2048;
inline constexpr int OverlayPixelHeight = 32;

// 32-bit pixels, 0x00RRGGBB, rows of OverlayPixelWidth. Drawn by the input method on the main
// thread; read by the refresh on the main thread.
struct OverlayImage {
    std::uint32_t pixels[OverlayPixelWidth * OverlayPixelHeight] = {};
};
extern OverlayImage CompositionOverlay;

// Width in pixels of the part of the overlay to show. Writer: the composition drawing.
// Reader: the refresh.
extern std::atomic<std::int32_t> OverlayWidth;

// 0 hidden; 1 shown; 2 and 3 the steps by which the key events ending a composition are
// swallowed. Only 1 shows the overlay. Writers: the input-method hook and the event loop.
// Reader: the refresh.
extern std::atomic<std::int32_t> OverlayState;
inline constexpr std::int32_t OverlayShown = 1;

// Clears the overlay and hides it.
void ResetCompositionOverlay();

} // namespace runtime
