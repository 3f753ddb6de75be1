// The platform's browser part, for the web edition: the window is the page's canvas (the tab keeps
// the page's title), message boxes are the page's dialog, full screen is the browser's, and the
// lock keys are read from the browser's modifier state. Every thread runs on the page's one thread
// (web_threads.cpp): the main thread's sleeps and waits give the browser its turn. The page
// (index.html) provides the functions called here.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"
#include "platform/web/turns.h"

// The page's script inside the C++ names its arguments $0, $1 ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace platform {

namespace {

// The page's dialog: the answer the page gave, set from the browser's main thread.
constexpr int DialogOpen = 0;
constexpr int DialogYes = 1;
constexpr int DialogNo = 2;
std::atomic<int> DialogAnswer{DialogOpen};

// How often a thread waiting for the dialog's answer looks for it.
constexpr std::uint32_t DialogLookMs = 10;

// The browser's main thread sleeps, away in the browser, until the page wakes it or the time is
// up. Every event SDL queues wakes it (WakeOnEvent), so the main loop waits for events without
// looking at the queue again and again.
// clang-format off
EM_ASYNC_JS(void, SleepUntilWoken, (int milliseconds), {
    await new Promise(function(wake) {
        const timer = setTimeout(wake, milliseconds);
        Module.pustulonWake = function() {
            clearTimeout(timer);
            wake();
        };
    });
    Module.pustulonWake = null;
});
// clang-format on

// Called by SDL for each event it queues. Only a sleeping main thread needs waking, once: an
// event queued while it runs (by another thread's turn) is seen before it sleeps again. Inside
// one of the page's event handlers, the sleep ends once the handler is done (a task of its own),
// as the sleeping code may not run inside another call of ours.
int WakeOnEvent(void*, SDL_Event*) {
    EM_ASM({
        if (!Module.pustulonWake || Module.pustulonWakePosted)
            return;
        if (!Module.pustulonWakeChannel) {
            Module.pustulonWakeChannel = new MessageChannel();
            Module.pustulonWakeChannel.port1.onmessage = function() {
                Module.pustulonWakePosted = false;
                if (Module.pustulonWake)
                    Module.pustulonWake();
            };
        }
        Module.pustulonWakePosted = true;
        Module.pustulonWakeChannel.port2.postMessage(null);
    });
    return 0;
}

bool EventQueued() {
    // The end of a round of polling is marked in the queue by an event of SDL's own.
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) == SDL_TRUE ||
           SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT) == SDL_TRUE;
}

// The browser's sound output mixes silence on a busy core for as long as it runs. It rests once
// the checks a second apart have found nothing playing a few times over, and starts again when
// something plays: the first sound after a rest starts a few milliseconds late, as the browser
// takes up its output again. The page suspends and resumes it (and says so when the browser holds
// it back); the output's own state tells whether it rests. Main thread only, but for the check,
// which is set once.
constexpr double SoundCheckIntervalMs = 1000;
constexpr int QuietChecksBeforeRest = 3;
std::atomic<bool (*)()> SoundActivityCheck{nullptr};
std::atomic<int> QuietChecks{0};

void CheckSoundActivity(void*) {
    bool (*anythingPlaying)() = SoundActivityCheck.load();
    const bool quiet = anythingPlaying != nullptr && !anythingPlaying();
    QuietChecks = quiet ? std::min(QuietChecks + 1, QuietChecksBeforeRest) : 0;
    if (QuietChecks >= QuietChecksBeforeRest) {
        EM_ASM({ Module.pustulonRestSound(); });
    }
}

// The canvas's pixels in its own byte order (red, green, blue, alpha), for the parts being shown.
std::vector<std::uint32_t> CanvasPixels;

// Frames painted for threads waiting in WaitForNextPaint. Writer: the page's frame callback;
// reader: the waiting thread.
std::atomic<std::uint32_t> PaintedFrames{0};

// A hidden page paints no frames: a thread waits this long at most.
constexpr std::uint32_t PaintWaitLimitMs = 1000;

} // namespace

bool Init(std::string& error) {
    // The canvas keeps the size of the frame; the page scales it to the browser's window.
    if (!sdl::OpenWindow(error, 0)) {
        return false;
    }
    SDL_AddEventWatch(WakeOnEvent, nullptr);
    emscripten_set_interval(CheckSoundActivity, SoundCheckIntervalMs, nullptr);
    return true;
}

void ReportStartFailure(std::string_view message) {
    // Standard error goes to the browser's console.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

WindowSize sdl::WindowSizeForFrame(int frameWidth, int frameHeight) {
    // The canvas keeps the frame's size; the page scales it to the device's pixels.
    return {frameWidth, frameHeight};
}

void sdl::ShowSurfaceParts(std::span<const SDL_Rect> parts) {
    // SDL would convert and send the whole surface for any part: the browser then paints the
    // whole canvas anew, at every blink of the cursor.
    const SDL_Surface* surface = SDL_GetWindowSurface(Window());
    if (surface == nullptr || parts.empty()) {
        return;
    }
    CanvasPixels.resize(static_cast<std::size_t>(surface->w) * surface->h);
    // Red, green, blue and alpha bytes, in that order, as the canvas takes them.
    for (const SDL_Rect& part : parts) {
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(part.y) * surface->w + part.x;
        SDL_ConvertPixels(part.w, part.h, surface->format->format,
                          static_cast<const std::uint8_t*>(surface->pixels) +
                              static_cast<std::ptrdiff_t>(part.y) * surface->pitch + part.x * 4,
                          surface->pitch, SDL_PIXELFORMAT_ABGR8888, CanvasPixels.data() + first,
                          surface->w * 4);
    }
    // clang-format off
    EM_ASM({
        const width = $1;
        const height = $2;
        const context = Module.canvas.getContext("2d");
        if (!Module.pustulonImage || Module.pustulonImage.width !== width ||
            Module.pustulonImage.height !== height) {
            Module.pustulonImage = context.createImageData(width, height);
        }
        const image = Module.pustulonImage;
        for (let part = 0; part < $4; part++) {
            const x = HEAP32[($3 >> 2) + part * 4];
            const y = HEAP32[($3 >> 2) + part * 4 + 1];
            const w = HEAP32[($3 >> 2) + part * 4 + 2];
            const h = HEAP32[($3 >> 2) + part * 4 + 3];
            for (let row = y; row < y + h; row++) {
                const start = (row * width + x) * 4;
                image.data.set(HEAPU8.subarray($0 + start, $0 + start + w * 4), start);
            }
            context.putImageData(image, 0, 0, x, y, w, h);
        }
    }, CanvasPixels.data(), surface->w, surface->h, parts.data(), static_cast<int>(parts.size()));
    // clang-format on
}

void WaitForNextPaint() {
    const std::uint32_t seen = PaintedFrames.load();
    // A frame is painted after its callbacks: the first task after them counts it.
    EM_ASM({
        requestAnimationFrame(function() {
            setTimeout(
                function() { Module._pustulon_frame_painted(); }, 0);
        });
    });
    WaitForWordChange(PaintedFrames, seen, PaintWaitLimitMs);
}

bool sdl::WaitForQueuedEvent(std::uint32_t timeoutMs) {
    // SDL's own wait would look at the queue every millisecond, each look a sleep of the whole
    // page and a return to it. The program's threads have their turns first: what they do may
    // queue an event (a repaint asked for).
    const double wakeAtMs = emscripten_get_now() + timeoutMs;
    for (;;) {
        web::GiveTurns();
        const double leftMs = wakeAtMs - emscripten_get_now();
        if (EventQueued() || leftMs <= 0) {
            return EventQueued();
        }
        SleepUntilWoken(static_cast<int>(
            std::min(static_cast<std::uint32_t>(std::ceil(leftMs)), web::MsUntilNextTurn())));
    }
}

bool RunWithin(std::function<void()> work, std::uint32_t) {
    // The browser's calls return at once; its sound output starts later, by itself.
    work();
    return true;
}

void NameCurrentThread(const char*) {
    // The page's one thread keeps the browser's name.
}

void EndProcessNow(int exitCode) {
    // A page starts no child processes; the page hears of the end and says so.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void SetWindowCaption(const char*) {
    // The tab shows the page's title, the game's name, for as long as the page is open: SDL
    // would write the console's caption over it.
}

LockState ReadLockState() {
    // The page keeps the browser's lock toggles and held modifiers as SDL's modifier bits.
    return sdl::LockStateOf(
        static_cast<SDL_Keymod>(EM_ASM_INT({ return Module.pustulonLockBits(); })));
}

std::vector<DisplayMode> ListFullScreenModes() {
    // The screen in device pixels, which the page shows a canvas of that size pixel for pixel in,
    // so the frame is enlarged in whole steps as on a desktop display. A page larger than the
    // screen says (an emulated one) is taken instead: full screen never shows the game smaller
    // than the page did.
    const auto side = [](int height) {
        return static_cast<std::uint16_t>(EM_ASM_INT(
            {
                const ratio = window.devicePixelRatio || 1;
                return $0 ? Math.floor(Math.max(screen.height, innerHeight) * ratio)
                          : Math.floor(Math.max(screen.width, innerWidth) * ratio);
            },
            height));
    };
    const DisplayMode wholeScreen{side(0), side(1)};
    if (MAIN_THREAD_EM_ASM_INT({ return Module.pustulonDevicePixelsSmall() ? 1 : 0; }) == 0) {
        return {wholeScreen};
    }
    // Where device pixels are small, the page stretches the canvas over the screen as a monitor
    // stretches its modes: the console's own page sizes (its 320 x 200 pages doubled) are modes
    // too, so that full screen fills the screen with the page as the window does. Taller pages
    // take the whole screen in whole steps; a 4:3 mode would add a smaller full screen of that
    // shape to Alt+Enter's round.
    return {
        DisplayMode{640, 200},
        DisplayMode{640, 350},
        DisplayMode{640, 400},
        wholeScreen
    };
}

void SetLineInputActive(bool active) {
    // The page keeps a text field focused meanwhile: a phone shows its keyboard for it.
    EM_ASM({ Module.pustulonLineInput($0 ? true : false); }, active ? 1 : 0);
}

void SetSoundActivityCheck(bool (*anythingPlaying)()) {
    SoundActivityCheck.store(anythingPlaying);
}

void WakeSoundOutput() {
    QuietChecks = 0;
    EM_ASM({ Module.pustulonWakeSound(); });
}

MessageBoxAnswer ShowMessageBox(std::string_view caption, std::string_view text,
                                MessageBoxButtons buttons, std::string_view unansweredOutcome) {
    const std::string captionText(caption);
    const std::string bodyText(text);
    const bool yesNo = buttons == MessageBoxButtons::YesNo;
    DialogAnswer = DialogOpen;
    const int shown = EM_ASM_INT(
        {
            return Module.pustulonShowDialog(UTF8ToString($0), UTF8ToString($1), $2 ? true : false);
        },
        captionText.c_str(), bodyText.c_str(), yesNo ? 1 : 0);
    if (shown == 0) {
        // As on the desktop: the message still reaches the player, and nobody agreed to go on.
        std::fprintf(stderr, "%s\n%s\nThe page's dialog could not be shown.\n%.*s\n",
                     captionText.c_str(), bodyText.c_str(),
                     static_cast<int>(unansweredOutcome.size()), unansweredOutcome.data());
        std::fflush(stderr);
        return yesNo ? MessageBoxAnswer::No : MessageBoxAnswer::Ok;
    }
    int answer = DialogOpen;
    while ((answer = DialogAnswer.load()) == DialogOpen) {
        SleepMs(DialogLookMs);
    }
    if (!yesNo) {
        return MessageBoxAnswer::Ok;
    }
    return answer == DialogNo ? MessageBoxAnswer::No : MessageBoxAnswer::Yes;
}

bool sdl::EnterFullScreen(DisplayMode mode) {
    SDL_SetWindowSize(Window(), mode.width, mode.height);
    // The browser decides, later; the page fills the screen and scales the canvas in it.
    EM_ASM({ Module.pustulonFullScreen(true); });
    return true;
}

void sdl::LeaveFullScreen() {
    EM_ASM({ Module.pustulonFullScreen(false); });
}

} // namespace platform

// A character typed on the page where SDL does not see a key for it (a tap on the game, a phone's
// keyboard), sent as SDL sends a key press: key-down, its text, key-up. Backspace and Return
// have no text; a character that no key of SDL's types comes as text alone, as from an input
// method. Browser's main thread.
extern "C" EMSCRIPTEN_KEEPALIVE void pustulon_type_character(int codePoint) {
    constexpr int Backspace = 8;
    constexpr int Return = 13;
    constexpr int FirstNonAscii = 0x80;
    if (codePoint >= FirstNonAscii) {
        std::string text;
        const auto unit = [&text](int bits) { text.push_back(static_cast<char>(bits)); };
        if (codePoint < 0x800) {
            unit(0xC0 | (codePoint >> 6));
        } else if (codePoint < 0x10000) {
            unit(0xE0 | (codePoint >> 12));
            unit(0x80 | ((codePoint >> 6) & 0x3F));
        } else {
            unit(0xF0 | (codePoint >> 18));
            unit(0x80 | ((codePoint >> 12) & 0x3F));
            unit(0x80 | ((codePoint >> 6) & 0x3F));
        }
        unit(0x80 | (codePoint & 0x3F));
        platform::PushTextInputEvent(text);
        return;
    }
    const bool typesText = codePoint >= SDLK_SPACE && codePoint < SDLK_DELETE;
    if (!typesText && codePoint != Backspace && codePoint != Return) {
        return;
    }
    // SDL's key codes of these keys are their characters; a capital is its letter's key.
    const bool capital = codePoint >= 'A' && codePoint <= 'Z';
    const SDL_Keycode key = capital ? codePoint - 'A' + 'a' : codePoint;
    SDL_Event event{};
    event.key.windowID = SDL_GetWindowID(platform::sdl::Window());
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = capital ? KMOD_LSHIFT : KMOD_NONE;
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
    if (typesText) {
        const char character = static_cast<char>(codePoint);
        platform::PushTextInputEvent(std::string_view(&character, 1));
    }
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

// The browser ended full screen by itself (its Escape) or refused it. Browser's main thread.
extern "C" EMSCRIPTEN_KEEPALIVE void pustulon_full_screen_ended() {
    platform::sdl::PushFullScreenEndedEvent();
}

// The page's dialog was answered: 1 for Yes (or OK), 0 for No. Browser's main thread.
extern "C" EMSCRIPTEN_KEEPALIVE void pustulon_answer_dialog(int yes) {
    platform::DialogAnswer = yes != 0 ? platform::DialogYes : platform::DialogNo;
}

// The frame a thread waits for has been painted. Browser's main thread, with the main thread
// asleep: it wakes to give the waiting thread its turn.
extern "C" EMSCRIPTEN_KEEPALIVE void pustulon_frame_painted() {
    ++platform::PaintedFrames;
    EM_ASM({
        if (Module.pustulonWake) {
            Module.pustulonWake();
        }
    });
}
