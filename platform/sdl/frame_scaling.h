// How the frame the runtime draws fits a window of another size: when the player resizes the
// window, the frame is enlarged by the largest whole factor that fits, so every frame pixel stays
// a square block, and centred on black. A window smaller than the frame shows it shrunk to fit
// with its proportions kept, each window pixel taking the nearest frame pixel.
#pragma once

#include <cstdint>

namespace platform::sdl {

// Where the frame lands in the window, in window pixels.
struct FramePlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

FramePlacement PlaceFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

// Writes the frame (rows of frameWidth pixels) into the window's pixels (rows pitchPixels apart)
// at its placement, nearest pixel, and black around it.
void ScaleFrame(const std::uint32_t* frame, int frameWidth, int frameHeight, std::uint32_t* window,
                int windowWidth, int windowHeight, int pitchPixels);

// A rectangle of the frame, in frame pixels.
struct FramePart {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The whole factor by which a placement enlarges the frame; 0 when it shrinks it.
int WholeFactor(const FramePlacement& placed, int frameWidth);

// Writes one part of the frame (rows framePitchPixels apart) into the window's pixels as
// `factor` x `factor` blocks at the placement, and returns the window rectangle it covers. The
// rest of the window is left as it is: the part is all that changed since the whole was scaled.
FramePlacement EnlargeFramePart(const std::uint32_t* frame, int framePitchPixels,
                                const FramePart& part, const FramePlacement& placed, int factor,
                                std::uint32_t* window, int pitchPixels);

struct FramePoint {
    int x = 0;
    int y = 0;
};

// The frame pixel under a window pixel, clamped to the frame: pointer positions in the runtime's
// own pixels.
FramePoint WindowToFrame(int x, int y, int frameWidth, int frameHeight, int windowWidth,
                         int windowHeight);

} // namespace platform::sdl
