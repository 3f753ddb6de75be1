// The refresh's page drawers. Each keeps a shadow of what it last drew, so that an unchanged
// page costs a comparison and no drawing. Main thread (or the program thread in manual display).
#pragma once

#include <cstdint>

#include "runtime/display/pages/image_surface.h"
#include "runtime/display/refresh/detail/frame_canvas.h"

namespace runtime {

// Mode 10's four blinking colours: indexed by phase times 9 plus the attribute value (0 to 8)
// held in palette entries 4 to 7.
extern const std::uint32_t Mode10BlinkColours[18];

namespace detail {

// Draws the text cells that changed since the last pass (all of them when FrameValid is 0, the
// palette changed or the page's size did), with the cursor and blinking characters in the
// phases `refreshCount` gives, and notes in `changed` where it drew. Returns whether any cell
// was drawn.
bool DrawTextPage(const ImageSurface& page, const FrameCanvas& canvas, std::uint32_t refreshCount,
                  ChangedArea& changed);

// Draws a page of 1 to 8 bits a pixel when its bytes, its palette or FrameValid say so; for
// mode 10 first sets the blinking palette entries by `ticksMs`. Returns whether it drew.
bool DrawPalettePage(ImageSurface& page, const FrameCanvas& canvas, std::uint32_t ticksMs);

// Draws a 32-bit page; these are drawn at every pass.
void DrawTrueColourPage(const ImageSurface& page, const FrameCanvas& canvas);

// Forget what was last drawn.
void ResetTextShadow();
void ResetPixelShadow();

} // namespace detail
} // namespace runtime
