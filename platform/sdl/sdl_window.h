// The SDL window every system shares, for the parts of the platform that differ between the
// systems SDL runs on: the desktop (desktop_system.cpp) and the browser (platform/web/).
#pragma once

#include <SDL_keycode.h>
#include <SDL_video.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/platform.h"

namespace platform::sdl {

// Starts SDL's video, timer and audio and makes the hidden window with `windowFlags` added. On
// failure returns false and fills `error`.
bool OpenWindow(std::string& error, std::uint32_t windowFlags);

SDL_Window* Window();

// The lock toggles and held modifiers in SDL's modifier bits, as the runtime reads them.
LockState LockStateOf(SDL_Keymod modifiers);

// Each system's own: the window's size for a frame of this size when it takes the frame's size:
// the frame's own, but on Windows the frame enlarged by the display's whole scale.
WindowSize WindowSizeForFrame(int frameWidth, int frameHeight);

// Each system's own: shows these parts of the window's surface in the window.
void ShowSurfaceParts(std::span<const SDL_Rect> parts);

// Each system's own: waits until SDL's event queue holds an event or `timeoutMs` have passed;
// true when an event may be queued.
bool WaitForQueuedEvent(std::uint32_t timeoutMs);

// Each system's own: shows the window full screen at the display mode (false when the system
// refuses), and brings it back into its window.
bool EnterFullScreen(DisplayMode mode);
void LeaveFullScreen();

// Queues FullScreenEnded, for a system that ends full screen by itself later. Any thread.
void PushFullScreenEndedEvent();

// Holds the window's thread still where it next waits for events, from another thread, until
// ReleaseWindowThread. False when it did not come to rest within `limitMs`; it then goes on.
bool HoldWindowThread(std::uint32_t limitMs);
void ReleaseWindowThread();

} // namespace platform::sdl
