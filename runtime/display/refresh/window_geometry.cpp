/*
 * Decides how large the frame is and where the page lies on it, and keeps the video surface in
 * step with that. In a refresh pass the closest display modes are found first, then a pending
 * layout change is applied, the geometry is computed and the video mode is set if it differs.
 * Drawing then goes to the surface, or to a buffer of standard channel order that is converted
 * before the frame is presented. The window state kept here links these steps, so their order
 * matters.
 */
#include "runtime/display/refresh/window_geometry.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/refresh/pointer.h"

namespace runtime {

namespace {

// Pages up to this size are doubled in full screen (and need a mode for the doubled size).
constexpr int DoublingMaxWidth = 512;
// Both limits must hold: 320 x 200 is doubled to 640 x 400, while 640 x 200 is not doubled.
constexpr int DoublingMaxHeight = 384;
// Narrower display modes are never used.
constexpr int MinimumModeWidth = 640;

// Page colours are 0xRRGGBB; a surface with these three masks can be drawn on directly.
constexpr std::uint32_t StandardRedMask = 0xFF0000;
constexpr std::uint32_t StandardGreenMask = 0x00FF00;
constexpr std::uint32_t StandardBlueMask = 0x0000FF;

struct WindowState {
    std::vector<platform::DisplayMode> fullScreenModes;
    platform::FrameBuffer* surface = nullptr;
    // The size asked for, not the size of the surface received, so that the comparison in
    // UpdateVideoMode is between like values.
    int width = 0; // the frame size passed to the last video mode set
    int height = 0;
    std::optional<platform::DisplayMode> fullScreenMode; // and its display mode
    bool converting = false;
    std::vector<std::uint32_t> conversionBuffer; // surface width x height, no padding
};

WindowState window;

bool Doubled(int width, int height) {
    return width <= DoublingMaxWidth && height <= DoublingMaxHeight;
}

// Takes one Alt+Enter press, if any; the key translation adds them on another thread.
bool TakeToggle() {
    std::int32_t toggles = FullScreenToggles;
    // A failed exchange reloads the count, so a press added meanwhile is not lost, and the count
    // never drops below zero here.
    while (toggles > 0 && !FullScreenToggles.compare_exchange_weak(toggles, toggles - 1)) {
    }
    return toggles > 0;
}

// Layout 0, the window, needs no display mode and is never missing.
bool LayoutModeMissing(std::int32_t layout, const ClosestModes& closest) {
    return (layout == 1 && closest.closest < 0) || (layout == 2 && closest.closestFourByThree < 0);
}

// Byte of a surface pixel (0 lowest) that a channel mask names.
int MaskByte(std::uint32_t mask) {
    switch (mask) {
    case 0x0000FF:
        return 0;
    case 0x00FF00:
        return 1;
    case 0xFF0000:
        return 2;
    default:
        // Any mask other than the three lower bytes counts as the top byte.
        return 3;
    }
}

} // namespace

// The list is copied, and mode indices elsewhere refer to its order.
void SetFullScreenModes(std::span<const platform::DisplayMode> modes) {
    window.fullScreenModes.assign(modes.begin(), modes.end());
}

// The view holds until the list is set again or the window state is reset.
std::span<const platform::DisplayMode> FullScreenModes() {
    return window.fullScreenModes;
}

// Picks the modes with the least spare width plus height that still hold the page. A 320 x 200
// page needs 640 x 400, so 640 x 480 has an excess of 80 and beats 800 x 600 with 360. An index
// stays at its default when no mode fits.
ClosestModes FindClosestModes(std::span<const platform::DisplayMode> modes, int pageWidth,
                              int pageHeight) {
    int neededWidth = pageWidth;
    int neededHeight = pageHeight;
    if (Doubled(neededWidth, neededHeight)) {
        neededWidth *= 2;
        neededHeight *= 2;
    }
    ClosestModes closest;
    int bestExcess = INT_MAX;
    int bestFourByThreeExcess = INT_MAX;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const int width = modes[i].width;
        const int height = modes[i].height;
        if (width < MinimumModeWidth || width < neededWidth || height < neededHeight) {
            continue;
        }
        const int excess = (width - neededWidth) + (height - neededHeight);
        // Whole-number division lets near 4:3 sizes pass: 1366 x 1024 gives 341 on both sides. On
        // equal excess the later mode in the list wins.
        if (excess <= bestFourByThreeExcess && width / 4 == height / 3) {
            bestFourByThreeExcess = excess;
            closest.closestFourByThree = static_cast<int>(i);
        }
        if (excess <= bestExcess) {
            bestExcess = excess;
            closest.closest = static_cast<int>(i);
        }
    }
    return closest;
}

void NoteFullScreenEnded() {
    if (FullScreenMode != 0) {
        std::int32_t none = -1;
        // Asks for the window only when no request is waiting; a request already made by the
        // program stays.
        FullScreenRequest.compare_exchange_strong(none, 0);
    }
}

// A request goes before an Alt+Enter press, which stays counted for a later pass, and both go
// before the fallback to a window. Returns true when a layout was applied, even the same one, and
// the caller then forces a video mode set.
bool ApplyFullScreenChange(const ClosestModes& closest) {
    std::int32_t request = FullScreenRequest;
    std::int32_t target = -1;
    if (request >= 0 && request <= 2) {
        target = request;
    } else if (TakeToggle()) {
        target = (FullScreenMode + 1) % 3;
    } else if (LayoutModeMissing(FullScreenMode, closest)) {
        // The page grew past every display mode: only a window can show it now.
        target = 0;
    }
    // Clears only the request read above; one that arrived since stays for the next pass. It is
    // cleared even when the layout is refused below, because AskForLayout waits for -1.
    FullScreenRequest.compare_exchange_strong(request, -1);
    if (target < 0 || (target == 1 && closest.closest < 0)) {
        return false;
    }
    // If the closest mode is itself the 4:3 one, layout 2 would look like layout 1, so it becomes
    // the window and Alt+Enter goes from 1 back to 0.
    if (target == 2 &&
        (closest.closestFourByThree < 0 || closest.closestFourByThree == closest.closest)) {
        target = 0;
    }
    // Set before UpdatePointerGrab, which reads it to choose between grabbing and releasing.
    FullScreenMode = target;
    if (target != 0) {
        UpdatePointerGrab();
    }
    FrameValid = 0;
    if (PointerShownByProgram == 0) {
        platform::ShowPointer(target == 0 ? 1 : 0);
    }
    return true;
}

// The page's size must be above zero, as it is divided by. A 320 x 200 page on a 1920 x 1080 mode
// has scale 2 and content 640 x 400; the enlargement is min(3, 2) = 2, so the frame is 960 x 540
// and the page starts at 160, 70.
WindowGeometry ComputeWindowGeometry(int pageWidth, int pageHeight, std::int32_t fullScreenMode,
                                     const ClosestModes& closest,
                                     std::span<const platform::DisplayMode> modes) {
    const int modeIndex = fullScreenMode == 1   ? closest.closest
                          : fullScreenMode == 2 ? closest.closestFourByThree
                                                : -1;
    // Without a usable mode the frame is the page itself, unscaled, in a window.
    if (modeIndex < 0 || static_cast<std::size_t>(modeIndex) >= modes.size()) {
        return WindowGeometry{pageWidth, pageHeight, 0, 0, 1, std::nullopt};
    }
    const int scale = Doubled(pageWidth, pageHeight) ? 2 : 1;
    const int contentWidth = pageWidth * scale;
    const int contentHeight = pageHeight * scale;
    const platform::DisplayMode& mode = modes[static_cast<std::size_t>(modeIndex)];
    // Today's displays rarely offer a mode near the page's size: the display enlarges the frame.
    const int enlargement =
        std::max(1, std::min(mode.width / contentWidth, mode.height / contentHeight));
    const int frameWidth = mode.width / enlargement;
    const int frameHeight = mode.height / enlargement;
    return WindowGeometry{
        frameWidth, frameHeight, (frameWidth - contentWidth) / 2, (frameHeight - contentHeight) / 2,
        scale,      mode};
}

bool UpdateVideoMode(const WindowGeometry& geometry, bool forced) {
    // A missing surface also leads to a new mode set, so a failed one is tried again at the next
    // pass.
    if (!forced && window.surface != nullptr && geometry.frameWidth == window.width &&
        geometry.frameHeight == window.height && geometry.fullScreenMode == window.fullScreenMode) {
        return true;
    }
    window.width = geometry.frameWidth;
    window.height = geometry.frameHeight;
    window.fullScreenMode = geometry.fullScreenMode;
    // The pointer jumps when the mode changes; that jump is not the player's motion.
    MotionSkipCount = 65536;
    window.surface = platform::SetVideoMode(window.width, window.height, window.fullScreenMode);
    ResetMouseRecord();
    // Lowered once the set is done: only the next four motion events still count as no motion.
    MotionSkipCount = 4;
    if (window.surface == nullptr) {
        return false;
    }
    // A new surface holds nothing of the last frame, whatever the shadows say.
    FrameValid = 0;
    const platform::FrameBuffer& surface = *window.surface;
    window.converting = surface.redMask != StandardRedMask ||
                        surface.greenMask != StandardGreenMask ||
                        surface.blueMask != StandardBlueMask;
    if (window.converting) {
        // Sized by the surface received, since ConvertChannels walks the surface's width and
        // height.
        window.conversionBuffer.assign(
            static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height), 0);
    }
    return true;
}

// Call only after UpdateVideoMode returned true, as the surface is used without a test. The
// pointers in the canvas go stale at the next video mode set.
detail::FrameCanvas FrameTarget(const WindowGeometry& geometry) {
    const platform::FrameBuffer& surface = *window.surface;
    detail::FrameCanvas canvas{surface.pixels,      surface.width,    surface.height,
                               surface.pitchPixels, geometry.offsetX, geometry.offsetY,
                               geometry.scale};
    if (window.converting) {
        canvas.pixels = window.conversionBuffer.data();
        canvas.pitchPixels = surface.width;
    }
    return canvas;
}

// Belongs after all drawing, the overlay included, and before presenting; without it a converted
// surface would still show the last frame.
void FinishFrame() {
    if (window.converting) {
        ConvertChannels(window.conversionBuffer.data(), *window.surface);
    }
}

void ConvertChannels(const std::uint32_t* frame, const platform::FrameBuffer& target) {
    const int blueShift = 8 * MaskByte(target.blueMask);
    const int greenShift = 8 * MaskByte(target.greenMask);
    const int redShift = 8 * MaskByte(target.redMask);
    // The bits the three channels cover; the remaining byte of each target pixel is kept. With red
    // in the lowest byte and blue in the third, 0x112233 is stored as 0x332211.
    const std::uint32_t converted =
        (0xFFu << blueShift) | (0xFFu << greenShift) | (0xFFu << redShift);
    for (int y = 0; y < target.height; ++y) {
        const std::uint32_t* source = frame + static_cast<std::ptrdiff_t>(y) * target.width;
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitchPixels;
        for (int x = 0; x < target.width; ++x) {
            const std::uint32_t pixel = source[x];
            row[x] = (row[x] & ~converted) | ((pixel & 0xFF) << blueShift) |
                     (((pixel >> 8) & 0xFF) << greenShift) | (((pixel >> 16) & 0xFF) << redShift);
        }
    }
}

// Drops the mode list too, so full-screen layouts need SetFullScreenModes again; the next
// UpdateVideoMode finds no surface and sets the mode anew.
void ResetWindowGeometry() {
    window = WindowState{};
}

} // namespace runtime
