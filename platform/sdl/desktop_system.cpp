// The platform's desktop part: an X11 window system under SDL, SDL's own message boxes (each
// run in a child process), the display's full-screen modes and the system's sleep.
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_server.h"

namespace platform {

namespace {

// The parent of a process, from its status line "pid (name) state parent ..."; -1 when unknown.
pid_t ParentOf(const std::filesystem::path& processFolder) {
    std::ifstream status(processFolder / "stat");
    std::string line;
    std::getline(status, line);
    // The name may hold spaces and parentheses: the fields go on after its last parenthesis.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 4 >= line.size()) {
        return -1;
    }
    const char* parentStart = line.data() + nameEnd + 4;
    pid_t parent = -1;
    std::from_chars(parentStart, line.data() + line.size(), parent);
    return parent;
}

// SDL shows each message box from a forked child process and waits for it: a process that
// leaves without waiting ends that child itself, or the box would outlive the program.
void EndChildProcesses() {
    const pid_t self = getpid();
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        pid_t process = 0;
        const auto [end, status] = std::from_chars(name.data(), name.data() + name.size(), process);
        if (status == std::errc() && end == name.data() + name.size() &&
            ParentOf(entry->path()) == self) {
            kill(process, SIGKILL);
        }
    }
}

// A hang-up (the terminal that started the program went away) ends the program as a termination
// signal does, through SDL's own handler of that: the window closes and what a message box runs
// in goes with the program.
void EndOnHangUp() {
    struct sigaction action {};
    action.sa_handler = [](int) { raise(SIGTERM); };
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace

bool Init(std::string& error) {
    EndOnHangUp();
    LeaveWhenWindowServerIsLost();
    // The player may resize the window; the frame then scales to it.
    return sdl::OpenWindow(error, SDL_WINDOW_RESIZABLE);
}

void SleepMs(std::uint32_t milliseconds) {
    // A zero wait gives up the time slice. A zero-length timed sleep would instead wait out the
    // kernel's timer slack, and the runtime's polling loops would wake thousands of times a second.
    if (milliseconds == 0) {
        std::this_thread::yield();
    } else {
        SDL_Delay(milliseconds);
    }
}

void sdl::ShowSurfaceParts(std::span<const SDL_Rect> parts) {
    SDL_UpdateWindowSurfaceRects(Window(), parts.data(), static_cast<int>(parts.size()));
}

bool sdl::WaitForQueuedEvent(std::uint32_t timeoutMs) {
    // Without an event to fill, SDL only looks: the event stays queued for PollEvent.
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs)) == 1;
}

void NameCurrentThread(const char* name) {
    pthread_setname_np(pthread_self(), name);
}

void EndProcessNow(int exitCode) {
    std::fflush(nullptr);
    EndChildProcesses();
    _exit(exitCode);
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
