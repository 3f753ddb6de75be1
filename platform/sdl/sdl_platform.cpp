// The platform on SDL2: one window whose size follows the visible page, and SDL's event queue
// turned into the runtime's events. The runtime draws into a frame of the size it asked for,
// which is shown one to one while the window has that size and scaled to the window when the
// player resized it. What differs between the desktop and the browser (start-up, message boxes,
// full screen, sleeping, ending the process, the lock keys) lives in each system's own file.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/frame_scaling.h"
#include "platform/sdl/sdl_event_adapter.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

namespace {

// The window as the player had it before full screen, given back when the same frame returns.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    int frameWidth = 0; // the frame it showed
    int frameHeight = 0;
};

struct SdlState {
    SDL_Window* window = nullptr;
    bool windowShown = false;
    bool fullScreen = false;
    std::optional<WindowPlace> placeBeforeFullScreen;
    SDL_Cursor* pointer = nullptr;
    // Event types of our own, registered with SDL: 0 until then.
    std::uint32_t exposeEventType = 0;
    std::uint32_t fullScreenEndedEventType = 0;
    std::uint32_t wakeEventType = 0; // only ends a wait: read as no event
    // The frame the runtime draws into, 0x00RRGGBB, the size of the last video mode set.
    SDL_Surface* frame = nullptr;
    FrameBuffer frameBuffer;
    // The scaled frame, window-sized, for window surfaces that are not 0x00RRGGBB.
    SDL_Surface* scaled = nullptr;
    // Events handed back by the runtime, taken before SDL's queue.
    std::deque<Event> reposted;
    // The window surface last presented to: a new one (the window was resized or recreated)
    // holds none of the frame yet.
    SDL_Surface* presentedTo = nullptr;
    std::vector<SDL_Rect> presentedRects; // reused by every partial present
};

SdlState Sdl;

// Another thread holding the window's thread at rest (HoldWindowThread).
struct WindowThreadHold {
    std::atomic<bool> requested{false};
    std::mutex lock;
    std::condition_variable changed;
    bool resting = false; // under the lock, as is `requested` once set
};

WindowThreadHold Hold;

// Keeps `surface` a 0x00RRGGBB surface of the given size; false when none can be made.
bool FitSurface(SDL_Surface*& surface, int width, int height) {
    if (surface != nullptr && surface->w == width && surface->h == height) {
        return true;
    }
    SDL_FreeSurface(surface);
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    return surface != nullptr;
}

bool FitFrame(int width, int height) {
    if (!FitSurface(Sdl.frame, width, height)) {
        return false;
    }
    Sdl.frameBuffer.pixels = static_cast<std::uint32_t*>(Sdl.frame->pixels);
    Sdl.frameBuffer.width = width;
    Sdl.frameBuffer.height = height;
    Sdl.frameBuffer.pitchPixels = Sdl.frame->pitch / 4;
    return true;
}

// A window position in the frame's pixels.
sdl::FramePoint ToFrame(int x, int y) {
    if (Sdl.frame == nullptr) {
        return {x, y};
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(Sdl.window, &windowWidth, &windowHeight);
    return sdl::WindowToFrame(x, y, Sdl.frame->w, Sdl.frame->h, windowWidth, windowHeight);
}

// Whether the window system may have dropped the window's pixels: uncovered, shown again,
// restored from an icon, resized.
bool WindowContentsLost(std::uint8_t windowEvent) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return true;
    default:
        return false;
    }
}

WindowPlace CurrentWindowPlace() {
    WindowPlace place;
    SDL_GetWindowPosition(Sdl.window, &place.x, &place.y);
    SDL_GetWindowSize(Sdl.window, &place.width, &place.height);
    place.maximized = (SDL_GetWindowFlags(Sdl.window) & SDL_WINDOW_MAXIMIZED) != 0;
    if (Sdl.frame != nullptr) {
        place.frameWidth = Sdl.frame->w;
        place.frameHeight = Sdl.frame->h;
    }
    return place;
}

// Sizes the window to the frame, or gives it back the size and place it had before full screen
// when it shows the same frame as then.
void ShowInWindow(int frameWidth, int frameHeight) {
    const std::optional<WindowPlace> earlier = Sdl.placeBeforeFullScreen;
    Sdl.placeBeforeFullScreen.reset();
    // Smaller, the window would drop whole rows of pixels and make text illegible.
    SDL_SetWindowMinimumSize(Sdl.window, frameWidth, frameHeight);
    // A new screen mode brings the window back to its size, even from maximized.
    if ((SDL_GetWindowFlags(Sdl.window) & SDL_WINDOW_MAXIMIZED) != 0) {
        SDL_RestoreWindow(Sdl.window);
    }
    if (earlier && earlier->frameWidth == frameWidth && earlier->frameHeight == frameHeight) {
        SDL_SetWindowSize(Sdl.window, earlier->width, earlier->height);
        SDL_SetWindowPosition(Sdl.window, earlier->x, earlier->y);
        if (earlier->maximized) {
            SDL_MaximizeWindow(Sdl.window);
        }
        return;
    }
    const WindowSize size = sdl::WindowSizeForFrame(frameWidth, frameHeight);
    SDL_SetWindowSize(Sdl.window, size.width, size.height);
    if (!Sdl.windowShown) {
        SDL_SetWindowPosition(Sdl.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

bool TranslateEvent(const SDL_Event& sdlEvent, Event& event) {
    event = Event{};
    switch (sdlEvent.type) {
    case SDL_QUIT:
        event.type = EventType::Quit;
        return true;
    case SDL_WINDOWEVENT:
        if (!WindowContentsLost(sdlEvent.window.event)) {
            return false;
        }
        // The runtime draws only what changed: the window gets the whole last frame here.
        PresentFrame();
        event.type = EventType::Expose;
        return true;
    case SDL_MOUSEMOTION: {
        event.type = EventType::MouseMotion;
        const sdl::FramePoint position = ToFrame(sdlEvent.motion.x, sdlEvent.motion.y);
        event.x = position.x;
        event.y = position.y;
        event.motionX = sdlEvent.motion.xrel;
        event.motionY = sdlEvent.motion.yrel;
        event.buttons = sdlEvent.motion.state;
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        event.type = sdlEvent.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseButtonDown
                                                          : EventType::MouseButtonUp;
        const sdl::FramePoint position = ToFrame(sdlEvent.button.x, sdlEvent.button.y);
        event.x = position.x;
        event.y = position.y;
        event.button = sdlEvent.button.button;
        return true;
    }
    default:
        if (sdlEvent.type == Sdl.exposeEventType && Sdl.exposeEventType != 0) {
            event.type = EventType::Expose;
            return true;
        }
        if (sdlEvent.type == Sdl.fullScreenEndedEventType && Sdl.fullScreenEndedEventType != 0) {
            event.type = EventType::FullScreenEnded;
            return true;
        }
        return false;
    }
}

// Where no display can be reached, SDL falls back to a driver that shows nothing, and the
// program would run unseen and for ever. Only a user who names such a driver gets one.
bool LandedOnInvisibleDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver == nullptr || (requested != nullptr && *requested != '\0')) {
        return false;
    }
    const std::string_view driverName(driver);
    return driverName == "offscreen" || driverName == "dummy";
}

// The variables that name the display, as the user set them.
std::string DisplayVariables() {
    std::string described;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        described += described.empty() ? "" : ", ";
        described += name;
        described += value != nullptr && *value != '\0' ? std::string("=") + value : " is not set";
    }
    return described;
}

// An event of a type of our own, once SDL has registered it.
void PushOwnEvent(std::uint32_t type) {
    if (type != 0) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
}

} // namespace

bool sdl::OpenWindow(std::string& error, std::uint32_t windowFlags) {
    // The frame is drawn by the runtime itself: present it straight through the window system
    // rather than through a GL texture, which costs a software renderer's threads when idle.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A long composition comes whole, as an extended editing event.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (LandedOnInvisibleDisplay()) {
        error = "no display could be reached (" + DisplayVariables() + ")";
        SDL_Quit();
        return false;
    }
    // A machine without a sound device still runs the game: sound then plays into nothing, even
    // when the environment names a driver that cannot start.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (const std::uint32_t first = SDL_RegisterEvents(3); first != std::uint32_t(-1)) {
        Sdl.exposeEventType = first;
        Sdl.fullScreenEndedEventType = first + 1;
        Sdl.wakeEventType = first + 2;
    }
    // No title: the caption comes from SetWindowCaption, and in the browser any title here would
    // replace the page's.
    Sdl.window = SDL_CreateWindow(nullptr, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 400,
                                  SDL_WINDOW_HIDDEN | windowFlags);
    if (Sdl.window == nullptr) {
        error = SDL_GetError();
        SDL_Quit();
        return false;
    }
    // Text events stay on for the whole run: they carry the character of every key press and
    // the input method's composition.
    SDL_StartTextInput();
    return true;
}

LockState sdl::LockStateOf(SDL_Keymod modifiers) {
    LockState state;
    state.scrollLock = (modifiers & KMOD_SCROLL) != 0;
    state.capsLock = (modifiers & KMOD_CAPS) != 0;
    state.numLock = (modifiers & KMOD_NUM) != 0;
    state.leftShift = (modifiers & KMOD_LSHIFT) != 0;
    state.rightShift = (modifiers & KMOD_RSHIFT) != 0;
    state.leftCtrl = (modifiers & KMOD_LCTRL) != 0;
    state.rightCtrl = (modifiers & KMOD_RCTRL) != 0;
    state.leftAlt = (modifiers & KMOD_LALT) != 0;
    state.rightAlt = (modifiers & KMOD_RALT) != 0;
    return state;
}

SDL_Window* sdl::Window() {
    return Sdl.window;
}

void Shutdown() {
    SDL_FreeSurface(Sdl.frame);
    SDL_FreeSurface(Sdl.scaled);
    if (Sdl.window != nullptr) {
        SDL_DestroyWindow(Sdl.window);
    }
    Sdl = SdlState{};
    SDL_Quit();
}

std::string ExecutableDirectory() {
    char* basePath = SDL_GetBasePath();
    if (basePath == nullptr) {
        return {};
    }
    std::string directory(basePath);
    SDL_free(basePath);
    // SDL ends the folder with the system's separator, '\\' on Windows.
    constexpr char Separator = static_cast<char>(std::filesystem::path::preferred_separator);
    while (directory.size() > 1 && (directory.back() == '/' || directory.back() == Separator)) {
        directory.pop_back();
    }
    return directory;
}

std::uint32_t TicksMs() {
    return SDL_GetTicks();
}

WindowSize LargestWindowSize() {
    // SDL makes no window larger than this on any system (its documented limit; it has no call
    // that reports it).
    constexpr int LargestSdlWindowSide = 16384;
    return {LargestSdlWindowSide, LargestSdlWindowSide};
}

void SetWindowIcon(const std::uint32_t* pixels, int width, int height) {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceFrom(const_cast<std::uint32_t*>(pixels), width, height, 32, width * 4,
                                 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    if (icon != nullptr) {
        SDL_SetWindowIcon(Sdl.window, icon);
        SDL_FreeSurface(icon);
    }
}

FrameBuffer* SetVideoMode(int frameWidth, int frameHeight,
                          std::optional<DisplayMode> fullScreenMode) {
    if (fullScreenMode) {
        if (!Sdl.fullScreen && Sdl.windowShown) {
            Sdl.placeBeforeFullScreen = CurrentWindowPlace();
        }
        if (!sdl::EnterFullScreen(*fullScreenMode)) {
            return nullptr;
        }
        Sdl.fullScreen = true;
    } else {
        sdl::LeaveFullScreen();
        Sdl.fullScreen = false;
        ShowInWindow(frameWidth, frameHeight);
    }
    if (!Sdl.windowShown) {
        SDL_ShowWindow(Sdl.window);
        Sdl.windowShown = true;
    }
    return FitFrame(frameWidth, frameHeight) ? &Sdl.frameBuffer : nullptr;
}

void PresentFrame() {
    SDL_Surface* target = SDL_GetWindowSurface(Sdl.window);
    if (target == nullptr || Sdl.frame == nullptr || target->w <= 0 || target->h <= 0) {
        return;
    }
    Sdl.presentedTo = target;
    if (target->w == Sdl.frame->w && target->h == Sdl.frame->h) {
        SDL_BlitSurface(Sdl.frame, nullptr, target, nullptr);
    } else {
        const bool direct = target->format->format == SDL_PIXELFORMAT_RGB888;
        if (!direct && !FitSurface(Sdl.scaled, target->w, target->h)) {
            return;
        }
        SDL_Surface* canvas = direct ? target : Sdl.scaled;
        sdl::ScaleFrame(static_cast<const std::uint32_t*>(Sdl.frame->pixels), Sdl.frame->w,
                        Sdl.frame->h, static_cast<std::uint32_t*>(canvas->pixels), canvas->w,
                        canvas->h, canvas->pitch / 4);
        if (!direct) {
            SDL_BlitSurface(Sdl.scaled, nullptr, target, nullptr);
        }
    }
    const SDL_Rect whole{0, 0, target->w, target->h};
    sdl::ShowSurfaceParts({&whole, 1});
}

void PresentFrameParts(std::span<const FrameRect> parts) {
    SDL_Surface* target = SDL_GetWindowSurface(Sdl.window);
    // Copying and sending only what changed keeps a blinking cursor or a small animation from
    // moving the whole frame to the window server at every repaint.
    if (target == nullptr || Sdl.frame == nullptr || target != Sdl.presentedTo) {
        PresentFrame();
        return;
    }
    const sdl::FramePlacement placed =
        sdl::PlaceFrame(Sdl.frame->w, Sdl.frame->h, target->w, target->h);
    const int factor = sdl::WholeFactor(placed, Sdl.frame->w);
    const bool direct = target->format->format == SDL_PIXELFORMAT_RGB888;
    if (factor == 0 || (factor > 1 && !direct)) {
        PresentFrame();
        return;
    }
    Sdl.presentedRects.clear();
    for (const FrameRect& part : parts) {
        if (factor == 1) {
            const SDL_Rect source{part.x, part.y, part.width, part.height};
            SDL_Rect shown{placed.x + part.x, placed.y + part.y, part.width, part.height};
            SDL_BlitSurface(Sdl.frame, &source, target, &shown);
            Sdl.presentedRects.push_back(shown);
            continue;
        }
        const sdl::FramePlacement shown = sdl::EnlargeFramePart(
            static_cast<const std::uint32_t*>(Sdl.frame->pixels), Sdl.frame->pitch / 4,
            {part.x, part.y, part.width, part.height}, placed, factor,
            static_cast<std::uint32_t*>(target->pixels), target->pitch / 4);
        Sdl.presentedRects.push_back({shown.x, shown.y, shown.width, shown.height});
    }
    sdl::ShowSurfaceParts(Sdl.presentedRects);
}

bool SetPointerImage(const std::uint8_t* data, const std::uint8_t* mask, int width, int height,
                     int hotX, int hotY) {
    SDL_Cursor* pointer = SDL_CreateCursor(data, mask, width, height, hotX, hotY);
    if (pointer == nullptr) {
        return false;
    }
    SDL_SetCursor(pointer);
    FreePointerImage();
    Sdl.pointer = pointer;
    return true;
}

void FreePointerImage() {
    if (Sdl.pointer != nullptr) {
        SDL_FreeCursor(Sdl.pointer);
        Sdl.pointer = nullptr;
    }
}

int ShowPointer(int toggle) {
    return SDL_ShowCursor(toggle < 0 ? SDL_QUERY : (toggle != 0 ? SDL_ENABLE : SDL_DISABLE));
}

int GrabInput(int mode) {
    if (mode >= 0) {
        SDL_SetWindowGrab(Sdl.window, mode != 0 ? SDL_TRUE : SDL_FALSE);
    }
    return SDL_GetWindowGrab(Sdl.window) == SDL_TRUE ? 1 : 0;
}

MouseState ReadMouseState() {
    MouseState state;
    state.buttons = SDL_GetMouseState(&state.x, &state.y);
    const sdl::FramePoint position = ToFrame(state.x, state.y);
    state.x = position.x;
    state.y = position.y;
    return state;
}

bool WindowHasFocus() {
    const std::uint32_t flags = SDL_GetWindowFlags(Sdl.window);
    return (flags & SDL_WINDOW_INPUT_FOCUS) != 0 && (flags & SDL_WINDOW_MINIMIZED) == 0;
}

bool IsKeyOrTextEvent(std::uint32_t type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT ||
           type == SDL_TEXTEDITING || type == SDL_TEXTEDITING_EXT;
}

bool PollEvent(Event& event) {
    // Key and text events keep their order among themselves through the event adapter, which
    // may hold a key-down until its text comes; other events go out at once.
    if (!Sdl.reposted.empty()) {
        event = std::move(Sdl.reposted.front());
        Sdl.reposted.pop_front();
        return true;
    }
    SDL_Event sdlEvent;
    while (!sdl::TakeAdaptedEvent(event, SDL_GetTicks())) {
        if (SDL_PollEvent(&sdlEvent) == 0) {
            sdl::NothingMoreQueued();
            return sdl::TakeAdaptedEvent(event, SDL_GetTicks());
        }
        if (IsKeyOrTextEvent(sdlEvent.type)) {
            sdl::AdaptEvent(sdlEvent);
            if (sdlEvent.type == SDL_TEXTEDITING_EXT) {
                SDL_free(sdlEvent.editExt.text);
            }
        } else if (TranslateEvent(sdlEvent, event)) {
            return true;
        }
    }
    return true;
}

void PushTextEditingEvent(std::string_view text, int start, int length) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING_EXT;
    event.editExt.timestamp = SDL_GetTicks();
    // The adapter's reader frees it, as SDL's own extended events.
    event.editExt.text = SDL_strdup(std::string(text).c_str());
    event.editExt.start = start;
    event.editExt.length = length;
    if (SDL_PushEvent(&event) != 1) {
        SDL_free(event.editExt.text);
    }
}

void PushTextInputEvent(std::string_view text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    text.copy(event.text.text, sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
}

void RepostEvents(const std::vector<Event>& events) {
    Sdl.reposted.insert(Sdl.reposted.begin(), events.begin(), events.end());
}

namespace {

// Where the window's thread is between its calls into SDL and the window system, so that a thread
// that holds it knows it holds none of their locks.
void RestWhileHeld() {
    if (!Hold.requested.load()) {
        return;
    }
    std::unique_lock lock(Hold.lock);
    Hold.resting = true;
    Hold.changed.notify_all();
    Hold.changed.wait(lock, [] { return !Hold.requested.load(); });
    Hold.resting = false;
}

} // namespace

bool sdl::HoldWindowThread(std::uint32_t limitMs) {
    std::unique_lock lock(Hold.lock);
    Hold.requested = true;
    PushOwnEvent(Sdl.wakeEventType);
    if (Hold.changed.wait_for(lock, std::chrono::milliseconds(limitMs),
                              [] { return Hold.resting; })) {
        return true;
    }
    Hold.requested = false;
    return false;
}

void sdl::ReleaseWindowThread() {
    const std::lock_guard lock(Hold.lock);
    Hold.requested = false;
    Hold.changed.notify_all();
}

bool WaitForEvent(std::uint32_t timeoutMs) {
    RestWhileHeld();
    const std::uint32_t adaptedMs = sdl::MsUntilAdaptedEvent(SDL_GetTicks());
    if (!Sdl.reposted.empty() || adaptedMs == 0) {
        return true;
    }
    // A key-down waiting for its text goes out when its wait ends, even if nothing else comes.
    const std::uint32_t waitMs = std::min(timeoutMs, adaptedMs);
    return sdl::WaitForQueuedEvent(waitMs) || sdl::MsUntilAdaptedEvent(SDL_GetTicks()) == 0;
}

void PushExposeEvent() {
    PushOwnEvent(Sdl.exposeEventType);
}

void sdl::PushFullScreenEndedEvent() {
    PushOwnEvent(Sdl.fullScreenEndedEventType);
}

} // namespace platform
