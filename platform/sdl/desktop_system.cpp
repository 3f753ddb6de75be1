// The platform's desktop part on every desktop system SDL runs on (X11, Windows): the window's
// caption, SDL's own message boxes, the display's full-screen modes, the lock keys, thread names
// and the system's sleep. What each system does besides (start-up, ending the process) is in its
// own file: x11_system.cpp, platform/windows/windows_system.cpp.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

void SleepMs(std::uint32_t milliseconds) {
    // A zero wait gives up the time slice. A zero-length timed sleep would instead wait out the
    // kernel's timer slack, and the runtime's polling loops would wake thousands of times a second.
    if (milliseconds == 0) {
        std::this_thread::yield();
    } else {
        SDL_Delay(milliseconds);
    }
}

bool RunWithin(std::function<void()> work, std::uint32_t limitMs) {
    struct Run {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
    };
    const auto run = std::make_shared<Run>();
    std::thread([run, work = std::move(work)] {
        work();
        const std::lock_guard lock(run->lock);
        run->done = true;
        run->ended.notify_all();
    }).detach();
    std::unique_lock lock(run->lock);
    return run->ended.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return run->done; });
}

void sdl::ShowSurfaceParts(std::span<const SDL_Rect> parts) {
    SDL_UpdateWindowSurfaceRects(Window(), parts.data(), static_cast<int>(parts.size()));
}

bool sdl::WaitForQueuedEvent(std::uint32_t timeoutMs) {
    // Without an event to fill, SDL only looks: the event stays queued for PollEvent.
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs)) == 1;
}

void NameCurrentThread(const char* name) {
    // Windows' threads are named through the same call (its C++ threads run on winpthreads).
    pthread_setname_np(pthread_self(), name);
}

void SetWindowCaption(const char* caption) {
    SDL_SetWindowTitle(sdl::Window(), caption);
}

LockState ReadLockState() {
    return sdl::LockStateOf(SDL_GetModState());
}

std::vector<DisplayMode> ListFullScreenModes() {
    std::vector<DisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0) {
            modes.push_back(
                {static_cast<std::uint16_t>(mode.w), static_cast<std::uint16_t>(mode.h)});
        }
    }
    return modes;
}

void SetLineInputActive(bool) {
    // The desktop's keyboard is always there.
}

// The desktop's sound output costs next to nothing while it plays silence: it never rests.
void SetSoundActivityCheck(bool (*)()) {}

void WakeSoundOutput() {}

MessageBoxAnswer ShowMessageBox(std::string_view caption, std::string_view text,
                                MessageBoxButtons buttons, std::string_view unansweredOutcome) {
    const std::string captionText(caption);
    const std::string bodyText(text);
    const bool yesNo = buttons == MessageBoxButtons::YesNo;
    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
         "OK"},
    };
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No" },
    };
    SDL_MessageBoxData data{};
    data.flags = yesNo ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_ERROR;
    data.title = captionText.c_str();
    data.message = bodyText.c_str();
    data.numbuttons = yesNo ? 2 : 1;
    data.buttons = yesNo ? yesNoButtons : okButton;
    int buttonId = -1;
    if (SDL_ShowMessageBox(&data, &buttonId) != 0) {
        // The message still reaches the player; since nobody can agree to go on, the caller
        // takes the cautious answer.
        std::fprintf(stderr, "%s\n%s\nThe message box could not be shown: %s\n%.*s\n",
                     captionText.c_str(), bodyText.c_str(), SDL_GetError(),
                     static_cast<int>(unansweredOutcome.size()), unansweredOutcome.data());
        std::fflush(stderr);
        return yesNo ? MessageBoxAnswer::No : MessageBoxAnswer::Ok;
    }
    if (!yesNo) {
        return MessageBoxAnswer::Ok;
    }
    return buttonId == 2 ? MessageBoxAnswer::No : MessageBoxAnswer::Yes;
}

bool sdl::EnterFullScreen(DisplayMode mode) {
    SDL_DisplayMode displayMode{};
    displayMode.w = mode.width;
    displayMode.h = mode.height;
    SDL_SetWindowDisplayMode(Window(), &displayMode);
    // Without a window manager nobody answers the request for full screen: the window covers
    // the display by itself.
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(Window()), 0), &display) == 0) {
        SDL_SetWindowPosition(Window(), display.x, display.y);
    }
    SDL_SetWindowSize(Window(), mode.width, mode.height);
    return SDL_SetWindowFullscreen(Window(), SDL_WINDOW_FULLSCREEN) == 0;
}

void sdl::LeaveFullScreen() {
    SDL_SetWindowFullscreen(Window(), 0);
}

} // namespace platform
