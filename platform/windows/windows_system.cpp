// The desktop on Windows: start-up (the window following its display's scale), ending the
// process, and start-up failures, which a windowed program, having no console, also shows in a
// message box. The rest of the desktop is SDL's, in platform/sdl/desktop_system.cpp.
#include <SDL.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"
#include "platform/windows/wide_path.h"
#include "platform/windows/window_scale.h"

namespace platform {

namespace {

// The program's own name (its file's, without ".exe"), as the caption of its failure box.
std::string ProgramName() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size()) {
        path.resize(path.size() * 2);
    }
    path.resize(length);
    return windows::Utf8Path(std::filesystem::path(path).stem().wstring());
}

} // namespace

bool Init(std::string& error) {
    // The player may resize the window; the frame then scales to it.
    if (!sdl::OpenWindow(error, SDL_WINDOW_RESIZABLE)) {
        return false;
    }
    windows::FollowDisplayScale(sdl::Window());
    return true;
}

void ReportStartFailure(std::string_view message) {
    const std::string text(message);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // SDL shows the system's own message box, which needs no window of the program's.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, ProgramName().c_str(), text.c_str(), nullptr);
}

void EndProcessNow(int exitCode) {
    // Only the program's own streams: a stream another thread is stuck writing to (a sound
    // device's file) holds its lock, and flushing every stream would wait for it.
    std::fflush(stdout);
    std::fflush(stderr);
    // Unlike leaving through the C library, no DLL is told to detach: every thread stops where it
    // is, holding whatever locks it holds.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
    // Only reached if the system refused to end its own process.
    std::_Exit(exitCode);
}

} // namespace platform
