// The window on Windows in physical pixels: the programs are aware of each display's scale
// (their manifest says so), and size the window as the frame enlarged by the display's whole
// scale (display_scale.h), so that the picture stays sharp. This file also gives the SDL
// platform its WindowSizeForFrame (sdl_window.h).
#pragma once

#include <SDL_video.h>

namespace platform::windows {

// Keeps the window at the frame's size at its display's scale when that scale changes: moved to
// a display of another scale, or the scale set anew. A maximized or full-screen window keeps its
// size. Call once, on the window's thread, when the window is made.
void FollowDisplayScale(SDL_Window* window);

} // namespace platform::windows
