#include "platform/windows/window_scale.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include "platform/sdl/sdl_window.h"
#include "platform/windows/display_scale.h"

namespace platform {

namespace {

// Only the window's thread reads and writes it: the window procedure runs there, and so does
// every sizing of the window.
struct WindowScaleState {
    SDL_Window* window = nullptr;
    HWND handle = nullptr;
    WNDPROC sdlProcedure = nullptr; // SDL's procedure, which ours hands every other message
    int frameWidth = 0;             // the frame the window was last sized for
    int frameHeight = 0;
};

WindowScaleState Scale;

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// A function that only newer systems' user32 has (both above came with Windows 10 1607), or null.
template <typename Call> Call NewerUser32Function(const char* name) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 == nullptr
               ? nullptr
               : reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int WindowDpi() {
    static const auto getDpiForWindow = NewerUser32Function<GetDpiForWindowCall>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && Scale.handle != nullptr) {
        return static_cast<int>(getDpiForWindow(Scale.handle));
    }
    // Older systems have one scale for every display.
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The outer size of a window whose inside is width x height pixels at `dpi`: its frame and
// caption grow with the scale too.
SIZE OuterSize(int width, int height, UINT dpi) {
    static const auto adjustForDpi =
        NewerUser32Function<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Scale.handle, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(Scale.handle, GWL_EXSTYLE));
    RECT rect{0, 0, width, height};
    if (adjustForDpi != nullptr) {
        adjustForDpi(&rect, style, FALSE, extendedStyle, dpi);
    } else {
        AdjustWindowRectEx(&rect, style, FALSE, extendedStyle);
    }
    return {rect.right - rect.left, rect.bottom - rect.top};
}

bool KeepsItsSize() {
    return Scale.frameWidth == 0 || IsZoomed(Scale.handle) ||
           (SDL_GetWindowFlags(Scale.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Windows suggests keeping the window's size as the player sees it, which would blur the frame
// at a scale between whole ones: the window takes the frame's size at the new whole scale at
// the suggested place instead. SDL learns the new size from the move, as from any resize.
LRESULT CALLBACK ScaleFollowingProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DPICHANGED && handle == Scale.handle && !KeepsItsSize()) {
        const UINT dpi = HIWORD(wParam);
        const int scale = windows::WholeDisplayScale(static_cast<int>(dpi));
        const SIZE outer = OuterSize(Scale.frameWidth * scale, Scale.frameHeight * scale, dpi);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(handle, nullptr, suggested->left, suggested->top, outer.cx, outer.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    return CallWindowProcW(Scale.sdlProcedure, handle, message, wParam, lParam);
}

} // namespace

void windows::FollowDisplayScale(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) {
        return;
    }
    Scale.window = window;
    Scale.handle = info.info.win.window;
    Scale.sdlProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        Scale.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScaleFollowingProcedure)));
}

WindowSize sdl::WindowSizeForFrame(int frameWidth, int frameHeight) {
    Scale.frameWidth = frameWidth;
    Scale.frameHeight = frameHeight;
    const int scale = windows::WholeDisplayScale(WindowDpi());
    return {frameWidth * scale, frameHeight * scale};
}

} // namespace platform
