// The window that shows the visible page: which display modes suit the page, the layout the
// player cycles with Alt+Enter (window, full screen at the closest mode, full screen at the
// closest 4:3 mode), where and how large the page lands, the video mode set, and the channel
// conversion for window surfaces that do not store red, green and blue as 0x00RRGGBB.
// Main thread, except where a line says otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/platform.h"
#include "runtime/display/refresh/detail/frame_canvas.h"

namespace runtime {

// The display's full-screen modes in the display's order; filled once at start-up, empty when
// the display reports none or accepts any size.
void SetFullScreenModes(std::span<const platform::DisplayMode> modes);
std::span<const platform::DisplayMode> FullScreenModes();

// Indices into the mode list; -1 for none.
struct ClosestModes {
    int closest = -1;
    int closestFourByThree = -1;
};

// The modes at least 640 wide that hold the page (doubled when at most 512 x 384) with the
// least spare width plus height; among equals the later entry.
ClosestModes FindClosestModes(std::span<const platform::DisplayMode> modes, int pageWidth,
                              int pageHeight);

// The system ended full screen by itself or refused it: the next pass brings the window back,
// unless the program has asked for a layout of its own meanwhile.
void NoteFullScreenEnded();

// Takes a pending FullScreenRequest or one Alt+Enter press and switches FullScreenMode.
// Returns whether the video mode must be set again even at an unchanged size.
bool ApplyFullScreenChange(const ClosestModes& closest);

struct WindowGeometry {
    int frameWidth = 0; // the frame drawn: the window's size in a window
    int frameHeight = 0;
    int offsetX = 0; // frame pixel of the page's top-left pixel
    int offsetY = 0;
    int scale = 1; // the same across and down
    // Full screen: the display mode, which shows the frame enlarged by a whole factor.
    std::optional<platform::DisplayMode> fullScreenMode;
};

// The frame and the page's place on it for the current layout. In a window the frame is the
// page's own size. In full screen the page is doubled when at most 512 x 384 and centred in the
// chosen mode; when that fits the mode two or more times both ways, the frame is the mode
// divided by the largest whole factor that fits, so the display shows it that many times
// larger, sharp.
WindowGeometry ComputeWindowGeometry(int pageWidth, int pageHeight, std::int32_t fullScreenMode,
                                     const ClosestModes& closest,
                                     std::span<const platform::DisplayMode> modes);

// Sets the video mode when the frame's size or the display mode changed, or `forced`. Returns false
// while there is no window surface to draw on (the next pass tries again).
bool UpdateVideoMode(const WindowGeometry& geometry, bool forced);

// Where this pass draws: the window surface, or the conversion buffer when the surface's
// channels are not 0x00RRGGBB. Valid after UpdateVideoMode returned true.
detail::FrameCanvas FrameTarget(const WindowGeometry& geometry);

// Copies the conversion buffer into the window surface when conversion is on.
void FinishFrame();

// Stores each 0x??RRGGBB pixel of `frame` (rows of target.width pixels) into `target` with its
// blue, green and red bytes at the bytes the target's masks name; the fourth byte of the target
// pixel is kept.
void ConvertChannels(const std::uint32_t* frame, const platform::FrameBuffer& target);

// Forgets the window surface and the modes (start-up state).
void ResetWindowGeometry();

} // namespace runtime
