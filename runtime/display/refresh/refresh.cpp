#include "runtime/display/refresh/refresh.h"

#include <algorithm>
#include <cstddef>

#include "platform/platform.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/refresh/composition_overlay.h"
#include "runtime/display/refresh/detail/page_drawing.h"
#include "runtime/display/refresh/window_geometry.h"

namespace runtime {

std::atomic<std::uint32_t> RefreshCount{0};
std::atomic<std::uint32_t> RefreshPasses{0};

namespace {

// Threads in WaitForRefreshPass: a pass wakes waiters only when there are some.
std::atomic<std::uint32_t> RefreshPassWaiters{0};

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The page's size in pixels; empty for a text page whose font has no fixed cell.
PixelSize PageSize(const ImageSurface& page) {
    if (page.mode != 0) {
        return {page.width, page.height};
    }
    if (page.font < 0 || page.font >= FontCount) {
        return {};
    }
    return {page.width * FontWidths[page.font], page.height * FontHeights[page.font]};
}

void LayOverlay(const detail::FrameCanvas& canvas) {
    const int width = std::clamp<int>(OverlayWidth, 0, std::min(OverlayPixelWidth, canvas.width));
    const int rows = std::min(OverlayPixelHeight, canvas.height);
    for (int y = 0; y < rows; ++y) {
        std::copy_n(CompositionOverlay.pixels + static_cast<std::ptrdiff_t>(y) * OverlayPixelWidth,
                    width,
                    canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.pitchPixels +
                        (canvas.width - width));
    }
}

// Draws the page by its kind, noting in `changed` where; false when nothing changed and the
// window stays as it is. Only text pages note their parts: a pixel page is drawn whole.
bool DrawPage(ImageSurface& page, const detail::FrameCanvas& canvas, detail::ChangedArea& changed) {
    changed.whole = true;
    // While the overlay is shown the frame is presented even when the page did not change.
    if (page.mode == 0) {
        return detail::DrawTextPage(page, canvas, RefreshCount, changed) ||
               OverlayState == OverlayShown;
    }
    if (page.bitsPerPixel == 32) {
        detail::DrawTrueColourPage(page, canvas);
        return true;
    }
    return detail::DrawPalettePage(page, canvas, platform::TicksMs()) ||
           OverlayState == OverlayShown;
}

void RefreshPage(ImageSurface& page, RefreshPace pace) {
    if (pace == RefreshPace::Early && page.mode != 0 && page.bitsPerPixel == 32) {
        return;
    }
    const PixelSize size = PageSize(page);
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    const std::span<const platform::DisplayMode> modes = FullScreenModes();
    const ClosestModes closest = FindClosestModes(modes, size.width, size.height);
    const bool forced = ApplyFullScreenChange(closest);
    const WindowGeometry geometry =
        ComputeWindowGeometry(size.width, size.height, FullScreenMode, closest, modes);
    if (!UpdateVideoMode(geometry, forced)) {
        return;
    }
    const detail::FrameCanvas canvas = FrameTarget(geometry);
    const bool cleared = FrameValid == 0;
    if (cleared) {
        detail::ClearCanvas(canvas);
    }
    detail::ChangedArea changed;
    if (!DrawPage(page, canvas, changed)) {
        return;
    }
    const bool overlayShown = OverlayState == OverlayShown;
    if (overlayShown) {
        LayOverlay(canvas);
    }
    FinishFrame();
    if (cleared || overlayShown || changed.whole) {
        platform::PresentFrame();
    } else {
        platform::PresentFrameParts(detail::DrawnParts(changed));
    }
    // While the overlay is shown every pass redraws the whole frame, so that it leaves no trace
    // when it is hidden.
    FrameValid = overlayShown ? 0 : 1;
}

} // namespace

void RefreshDisplay(RefreshPace pace) {
    if (pace == RefreshPace::Paced) {
        ++RefreshCount;
    }
    GrantPendingPause();
    if (DisplayPause == PauseFree) {
        if (ImageSurface* page = DisplayImage.Get()) {
            RefreshPage(*page, pace);
        }
    }
    GrantPendingPause();
    std::int32_t lastAutomaticPass = -1;
    AutoDisplay.compare_exchange_strong(lastAutomaticPass, 0);
    ++RefreshPasses;
    if (RefreshPassWaiters.load() > 0) {
        platform::WakeWordWaiters(RefreshPasses);
    }
}

bool WaitForRefreshPass(std::uint32_t limitMs) {
    // Counted before the pass count is read: a pass that does not see the waiter is one the
    // waiter has seen.
    ++RefreshPassWaiters;
    const std::uint32_t seen = RefreshPasses.load();
    WakeRefresh();
    const bool passed = platform::WaitForWordChange(RefreshPasses, seen, limitMs);
    --RefreshPassWaiters;
    return passed;
}

void ResetRefresh() {
    RefreshCount = 0;
    RefreshPasses = 0;
    detail::ResetTextShadow();
    detail::ResetPixelShadow();
    ResetWindowGeometry();
    ResetCompositionOverlay();
}

} // namespace runtime
