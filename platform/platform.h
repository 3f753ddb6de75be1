// The runtime's edge to the operating system and the window system. Everything the runtime needs
// from outside (the window and its pixels, events, the pointer, message boxes, the keyboard's
// lock state, time) goes through these calls, in the runtime's own types. Two backends exist:
// platform/sdl for the real program and platform/null, an in-memory one for unit tests.
// Unless a line says otherwise, a call belongs to the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Starts the window system, timer and audio. On failure returns false and fills `error`. A
// display that shows nothing counts as a failure unless the user chose it by name.
bool Init(std::string& error);

// Tells the user why the program could not start (Init failed, or what comes after it): on
// standard error, and where a program has no console that would show it (Windows), in a message
// box as well.
void ReportStartFailure(std::string_view message);

// Stops what Init started. Called once at process exit.
void Shutdown();

// The folder of the running executable, without a trailing separator; empty when unknown.
std::string ExecutableDirectory();

// Milliseconds since Init; wraps after 49 days. Any thread.
std::uint32_t TicksMs();

// Sleeps the calling thread; 0 gives up the rest of the time slice. Any thread.
void SleepMs(std::uint32_t milliseconds);

// Names the calling thread for the system's tools (at most 15 characters). Any thread.
void NameCurrentThread(const char* name);

// A thread of the program's own. Where the system gives the program one thread only (the
// browser's page), the threads take turns on it: each runs until it sleeps or waits here, and
// the main thread's sleeps and waits (SleepMs, WaitForEvent) give the others their turns.
struct Thread;

// Starts `body` on a thread of its own; nullptr, with `error` filled, when it cannot start.
// Main thread.
Thread* StartThread(void (*body)(), std::string& error);

// Waits until the thread's body has returned, and frees it. Main thread.
void JoinThread(Thread* thread);

// Lets the thread run on unjoined: the process ends without waiting for it. Main thread.
void DetachThread(Thread* thread);

// No time limit for WaitForWordChange.
inline constexpr std::uint32_t NoTimeLimit = UINT32_MAX;

// Waits until `word` no longer holds `seen` or `limitMs` has passed, and returns whether it
// changed. Whoever changes a word that threads wait on calls WakeWordWaiters after the change.
// Any thread but the main one.
bool WaitForWordChange(const std::atomic<std::uint32_t>& word, std::uint32_t seen,
                       std::uint32_t limitMs);

// Wakes the threads waiting for `word` to change, after it changed. Any thread.
void WakeWordWaiters(const std::atomic<std::uint32_t>& word);

// Whether the threads take turns on one processor (see Thread). Any thread.
bool ThreadsTakeTurns();

// Where threads take turns, whether the calling thread has run for a whole turn (a few
// milliseconds) since it last slept or waited: a long stretch of work then sleeps for 0 ms at
// its next natural stop, so that the others, and the page, are not held up. Elsewhere false.
// Any thread.
bool TurnUsedUp();

// Where threads take turns on the page's one thread, waits until the page has painted its next
// frame, with what the window shows by then (it reaches the screen only while the page has its
// turn); a hidden page's short while at most. Elsewhere the window shows what is drawn by
// itself: returns at once. Not the main thread.
void WaitForNextPaint();

// Runs `work` on a thread of its own and waits at most `limitMs` for it: true when it has
// returned by then. Work that has not goes on alone, holding what it captured. For calls into
// the system that may hang (a device that never answers). Where no call can hang (the browser,
// the in-memory platform), the work runs on the calling thread. Any thread.
bool RunWithin(std::function<void()> work, std::uint32_t limitMs);

// Ends the process at once with the exit code. Standard output and error are flushed first and
// the child processes the window system started (a message box can run in one) are ended with
// it; no exit handler runs, and every thread stops with the process. Any thread.
[[noreturn]] void EndProcessNow(int exitCode);

// The keyboard's lock toggles and held modifiers as the system sees them now.
struct LockState {
    bool scrollLock = false;
    bool capsLock = false;
    bool numLock = false;
    bool leftShift = false;
    bool rightShift = false;
    bool leftCtrl = false;
    bool rightCtrl = false;
    bool leftAlt = false;
    bool rightAlt = false;
};
LockState ReadLockState();

// Whether the program reads a line of typed text now: true as the line input starts, false as it
// ends. Where keys come from an on-screen keyboard (the browser on a phone or tablet), that
// keyboard is brought up meanwhile and let go after; elsewhere nothing happens. Any thread.
void SetLineInputActive(bool active);

// A sound output that costs while it plays silence (the browser's keeps mixing on a busy core)
// rests after a few seconds in which `anythingPlaying` answered false, asked on the main thread.
// Set once, before anything plays. Any thread.
void SetSoundActivityCheck(bool (*anythingPlaying)());
// Something starts or goes on playing: a resting sound output starts again. Any thread.
void WakeSoundOutput();

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxAnswer { Ok, Yes, No };

// Shows a modal message box and waits for the answer. When no box can be shown at all, nobody
// can answer: the caption, the text, why the box could not open and `unansweredOutcome` (what
// the caller does next) go to standard error, and the answer is No (Ok for an OK box). Any thread.
MessageBoxAnswer ShowMessageBox(std::string_view caption, std::string_view text,
                                MessageBoxButtons buttons, std::string_view unansweredOutcome);

struct DisplayMode {
    std::uint16_t width = 0;
    std::uint16_t height = 0;

    bool operator==(const DisplayMode&) const = default;
};

// The display's full-screen modes in the order the display reports them; empty when it
// reports none.
std::vector<DisplayMode> ListFullScreenModes();

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The largest window, in pixels, the window system can show: a page that needs a larger one
// cannot be shown. Any thread.
WindowSize LargestWindowSize();

// The window's caption and its icon (32-bit 0xAARRGGBB pixels, row after row).
void SetWindowCaption(const char* caption);
void SetWindowIcon(const std::uint32_t* pixels, int width, int height);

// The pixels of the window. Rows are `pitchPixels` 32-bit words apart; a pixel's red, green and
// blue lie where the masks say.
struct FrameBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitchPixels = 0;
    std::uint32_t redMask = 0xFF0000;
    std::uint32_t greenMask = 0x00FF00;
    std::uint32_t blueMask = 0x0000FF;
};

// Makes the window show a frame of the given size and returns that frame to draw into, or
// nullptr when the mode cannot be set. In a window (no `fullScreenMode`) the window takes the
// frame's size and the player cannot make it smaller; coming back from full screen to a frame of
// the size it had before, the window gets back its earlier size and place. In full screen the
// display takes the mode and shows the frame enlarged by the largest whole factor that fits,
// centred on black. The first call shows the window.
FrameBuffer* SetVideoMode(int frameWidth, int frameHeight,
                          std::optional<DisplayMode> fullScreenMode);

// Shows what was drawn into the frame buffer: one to one, or enlarged by the largest whole factor
// that fits a larger window (square pixels, centred on black), or shrunk to fit a smaller one.
void PresentFrame();

// A rectangle of the frame buffer, in its pixels.
struct FrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Shows only these parts of the frame buffer, where the rest is unchanged since the last
// present; the whole frame when the window cannot take parts (a new or a resized window).
void PresentFrameParts(std::span<const FrameRect> parts);

// Makes a 32 x 32 two-colour pointer from a data and a mask plane (4 bytes a row, leftmost
// pixel in the top bit) and its hot spot, and makes it the window's pointer.
bool SetPointerImage(const std::uint8_t* data, const std::uint8_t* mask, int width, int height,
                     int hotX, int hotY);
void FreePointerImage();

// 1 shows, 0 hides, -1 only asks; returns whether the pointer is shown afterwards.
int ShowPointer(int toggle);

// 1 grabs input, 0 releases it, -1 only asks; returns whether input is grabbed afterwards.
int GrabInput(int mode);

struct MouseState {
    int x = 0;
    int y = 0;
    std::uint32_t buttons = 0;
};
MouseState ReadMouseState();

// True while the window has the keyboard focus and is not minimized.
bool WindowHasFocus();

// MediaKey: a media key was pressed; the runtime presses and then releases `keyEventCode`.
// FullScreenEnded: the system took the window out of full screen by itself, or refused to show
// it full screen (the browser's Escape, or a browser without full screen).
// The system's input method: CompositionStart, then CompositionChange with the whole text being
// composed, its caret and target clause, then CompositionEnd (committed or cancelled);
// CommittedText is text the input method typed without a key-down of its own (accents typed
// with dead keys usually arrive with the next key's key-down, already composed). DeadKey: a dead
// key's accent (`unicode`, one of DeadKeyAccents) that waits for the next character, where the
// system left the composing to the runtime.
enum class EventType {
    Quit,
    Expose,
    KeyDown,
    KeyUp,
    MediaKey,
    MouseMotion,
    MouseButtonDown,
    MouseButtonUp,
    CompositionStart,
    CompositionChange,
    CompositionEnd,
    CommittedText,
    DeadKey,
    FullScreenEnded
};

// The spacing accents a DeadKey event carries: grave, acute, circumflex, tilde, diaeresis and
// ring above.
inline constexpr char16_t DeadGrave = 0x0060;
inline constexpr char16_t DeadAcute = 0x00B4;
inline constexpr char16_t DeadCircumflex = 0x005E;
inline constexpr char16_t DeadTilde = 0x007E;
inline constexpr char16_t DeadDiaeresis = 0x00A8;
inline constexpr char16_t DeadRingAbove = 0x02DA;
inline constexpr char16_t DeadKeyAccents[] = {DeadGrave, DeadAcute,     DeadCircumflex,
                                              DeadTilde, DeadDiaeresis, DeadRingAbove};

struct Event {
    EventType type = EventType::Expose;
    int keySymbol = 0;             // key events: the legacy key symbol
    std::uint32_t unicode = 0;     // key-down: the character the press types, 0 for none
    std::int32_t keyEventCode = 0; // media key: the two-byte code it stands for
    int x = 0;                     // mouse events: position in frame pixels
    int y = 0;
    int motionX = 0; // mouse motion: relative motion
    int motionY = 0;
    std::uint32_t buttons = 0; // mouse motion: button state, bit (button - 1)
    int button = 0;            // mouse buttons: 1 left, 2 middle, 3 right
    std::u16string text;       // composition change and committed text: UTF-16
    int caret = 0;             // composition change, in UTF-16 units: the caret,
    int clauseStart = 0;       // the target clause's start
    int clauseLength = 0;      // and its length (0: no target clause)
};

// Takes the next pending event; false when the queue is empty.
bool PollEvent(Event& event);

// Waits until an event is queued (PollEvent then takes it) or `timeoutMs` has passed; true when
// one is queued. The main thread sleeps here between its passes instead of sleeping blindly.
bool WaitForEvent(std::uint32_t timeoutMs);

// Queues an expose event, so the next poll sees activity and a main thread waiting in
// WaitForEvent wakes at once. Any thread.
void PushExposeEvent();

// Queues a text-editing event (UTF-8 text, cursor and selection length in characters; an
// empty text ends the composition) or a text event, as the window system sends them for an input
// method. The scripted runner stands in for an input method with them. Any thread.
void PushTextEditingEvent(std::string_view text, int start, int length);
void PushTextInputEvent(std::string_view text);

// Puts events back in front of the queue: the next polls take them first, in this order.
void RepostEvents(const std::vector<Event>& events);

} // namespace platform
