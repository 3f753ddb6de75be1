/*
 * Answers the platform calls out of memory: nearly every call reads or writes the one State behind
 * Get(), which a test fills beforehand and inspects afterwards. Calls that would change the screen
 * or the pointer leave records or counts there. Time works differently: TicksMs adds the tests'
 * advances to the real clock or to the moment it was held at. The clock's values and the count of
 * wakes are atomics beside State, as other threads use them.
 */
#include "platform/null/null_platform.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <pthread.h>

namespace platform {

namespace null {

namespace {
// Kept out of State also because an atomic cannot be assigned, and Reset assigns a whole State.
std::atomic<int> Wakes{0};
std::atomic<std::uint32_t> ClockAdvanceMs{0};
// The real clock's milliseconds when HoldClock held it; HeldAtMs is read only while ClockHeld.
std::atomic<bool> ClockHeld{false};
std::atomic<std::uint32_t> HeldAtMs{0};
} // namespace

State& Get() {
    static State state;
    return state;
}

// Assigns into the same object, so references from Get() stay good, but the frame is emptied and
// its pixel pointer is null until the next SetVideoMode. A held clock stays held.
void Reset() {
    Get() = State{};
    Wakes.store(0);
}

int SoundOutputWakes() {
    return Wakes.load();
}

void AdvanceClock(std::uint32_t milliseconds) {
    ClockAdvanceMs.fetch_add(milliseconds);
}

} // namespace null

namespace {

const auto StartTime = std::chrono::steady_clock::now();

// The cast keeps the low 32 bits, so the count wraps; unsigned differences between two readings
// stay right across the wrap.
std::uint32_t RealMs() {
    const auto elapsed = std::chrono::steady_clock::now() - StartTime;
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace

namespace null {

void HoldClock(bool held) {
    // Stored before the flag, so a thread that sees the clock held also finds the new time. Held
    // at 5000 and advanced by 200, TicksMs gives 5200; let go when the real clock is at 5030, it
    // jumps to 5230.
    HeldAtMs.store(RealMs());
    ClockHeld.store(held);
}

} // namespace null

bool Init(std::string&) {
    return true;
}

void ReportStartFailure(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

void Shutdown() {}

std::string ExecutableDirectory() {
    return null::Get().executableDirectory;
}

std::uint32_t TicksMs() {
    const std::uint32_t realMs = null::ClockHeld.load() ? null::HeldAtMs.load() : RealMs();
    return realMs + null::ClockAdvanceMs.load();
}

void SleepMs(std::uint32_t milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

void NameCurrentThread(const char* name) {
    pthread_setname_np(pthread_self(), name);
}

bool RunWithin(std::function<void()> work, std::uint32_t) {
    // Nothing in memory hangs.
    work();
    return true;
}

void EndProcessNow(int exitCode) {
    // _Exit runs no exit handlers, so buffered output has to be written out first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

LockState ReadLockState() {
    return null::Get().lockState;
}

void SetLineInputActive(bool active) {
    null::Get().lineInputChanges.push_back(active);
}

void SetSoundActivityCheck(bool (*anythingPlaying)()) {
    null::Get().soundActivityCheck = anythingPlaying;
}

void WakeSoundOutput() {
    null::Wakes.fetch_add(1);
}

MessageBoxAnswer ShowMessageBox(std::string_view caption, std::string_view text,
                                MessageBoxButtons buttons, std::string_view) {
    null::Get().messageBoxes.push_back({std::string(caption), std::string(text), buttons});
    // The set answer is not used up: each later YesNo box gets it too, until a test or Reset
    // changes it.
    return buttons == MessageBoxButtons::Ok ? MessageBoxAnswer::Ok : null::Get().nextAnswer;
}

std::vector<DisplayMode> ListFullScreenModes() {
    return null::Get().displayModes;
}

WindowSize LargestWindowSize() {
    return null::Get().largestWindow;
}

void SetWindowCaption(const char* caption) {
    null::Get().caption = caption;
}

void SetWindowIcon(const std::uint32_t*, int, int) {}

FrameBuffer* SetVideoMode(int width, int height, std::optional<DisplayMode> fullScreenMode) {
    null::State& state = null::Get();
    // Clears the pixels even when the size stays the same. The storage may move, so the pixel
    // pointer is taken anew below, and one kept from an earlier call must not be used.
    state.frame.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    state.frameBuffer.pixels = state.frame.data();
    state.frameBuffer.width = width;
    state.frameBuffer.height = height;
    state.frameBuffer.pitchPixels = width;
    state.fullScreen = fullScreenMode.has_value();
    // Setting a windowed mode puts this back to 0 x 0.
    state.displayMode = fullScreenMode.value_or(DisplayMode{});
    ++state.videoModeSets;
    return &state.frameBuffer;
}

void PresentFrame() {
    null::State& state = null::Get();
    ++state.presentedFrames;
    state.presentedParts.assign(1, {0, 0, state.frameBuffer.width, state.frameBuffer.height});
}

void PresentFrameParts(std::span<const FrameRect> parts) {
    ++null::Get().presentedFrames;
    // Replaces the parts of the present before; an empty list still counts as a present.
    null::Get().presentedParts.assign(parts.begin(), parts.end());
}

bool SetPointerImage(const std::uint8_t*, const std::uint8_t*, int, int, int, int) {
    return true;
}

void FreePointerImage() {}

int ShowPointer(int toggle) {
    if (toggle >= 0) {
        null::Get().pointerShown = toggle != 0;
    }
    return null::Get().pointerShown ? 1 : 0;
}

int GrabInput(int mode) {
    if (mode >= 0) {
        null::Get().inputGrabbed = mode != 0;
    }
    return null::Get().inputGrabbed ? 1 : 0;
}

MouseState ReadMouseState() {
    return null::Get().mouse;
}

bool WindowHasFocus() {
    return null::Get().hasFocus;
}

bool PollEvent(Event& event) {
    std::vector<Event>& events = null::Get().events;
    if (events.empty()) {
        return false;
    }
    event = events.front();
    events.erase(events.begin());
    return true;
}

bool WaitForEvent(std::uint32_t timeoutMs) {
    if (null::Get().events.empty()) {
        // Sleeps the whole timeout in real time, even while the clock is held; an event queued
        // meanwhile does not cut it short.
        SleepMs(timeoutMs);
    }
    return !null::Get().events.empty();
}

void PushExposeEvent() {
    // Only counted: nothing enters the queue, so PollEvent does not return it.
    ++null::Get().exposeEventsPushed;
}

void PushTextEditingEvent(std::string_view text, int start, int length) {
    null::Get().pushedTextEvents.push_back({std::string(text), start, length, true});
}

void PushTextInputEvent(std::string_view text) {
    null::Get().pushedTextEvents.push_back({std::string(text), 0, 0, false});
}

void RepostEvents(const std::vector<Event>& events) {
    std::vector<Event>& queue = null::Get().events;
    // With C waiting, reposting A and B gives A, B, C. The argument must not be the queue itself,
    // as a vector cannot insert from its own range.
    queue.insert(queue.begin(), events.begin(), events.end());
}

} // namespace platform
