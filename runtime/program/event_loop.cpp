#include "runtime/program/event_loop.h"

#include <algorithm>

#include "inputmethod/input_method.h"
#include "platform/platform.h"
#include "runtime/core/run_state.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/refresh/pointer.h"
#include "runtime/display/refresh/refresh.h"
#include "runtime/display/refresh/window_geometry.h"
#include "runtime/input/keys/key_repeat.h"
#include "runtime/input/keys/key_translation.h"
#include "runtime/input/keys/lock_sync.h"
#include "runtime/inputmethod/input_method_pass.h"
#include "runtime/inputmethod/window_hook.h"
#include "runtime/program/program_thread.h"
#include "runtime/sound/audio_start.h"
#include "runtime/sound/files/sound_playback.h"
#include "runtime/sound/files/sound_state.h"
#include "runtime/sound/tones/tone_queue.h"
#include "runtime/values/clock.h"

namespace runtime {

namespace {

// The relative motion a video mode set causes is not the player's: the refresh arms
// MotionSkipCount, and motion events are recorded without it while the count lasts.
void RecordMouseMotion(const platform::Event& event) {
    MouseRecord record{static_cast<std::uint16_t>(event.x), static_cast<std::uint16_t>(event.y),
                       event.buttons, static_cast<std::int16_t>(event.motionX),
                       static_cast<std::int16_t>(event.motionY)};
    if (MotionSkipCount > 0) {
        --MotionSkipCount;
        record.motionX = 0;
        record.motionY = 0;
    }
    AppendMouseRecord(record);
    record.motionX = 0;
    record.motionY = 0;
    AppendMouseRecord(record);
}

void RecordMouseButton(const platform::Event& event, bool down) {
    // The button state has one bit for each of buttons 1 to 32.
    if (event.button < 1 || event.button > 32) {
        return;
    }
    std::uint32_t buttons = MouseRing.records[MouseRing.writeIndex].buttons;
    const std::uint32_t bit = 1u << (event.button - 1);
    buttons = down ? (buttons | bit) : (buttons & ~bit);
    AppendMouseRecord(
        {static_cast<std::uint16_t>(event.x), static_cast<std::uint16_t>(event.y), buttons, 0, 0});
}

// The loop's pace. Paced passes come every 16 ms and keep the tick counter current; every second
// one repaints the window, about 30 times a second, which is also the clock of the cursor and of
// blinking characters. The passes between the repaints are let go by while they have nothing of
// their own to do. Between passes the loop waits on the event queue, so a key reaches the key
// buffer as it arrives. After a key the loop looks for the program's answer every 2 ms for a
// while and shows it at once with an early refresh.
constexpr std::uint32_t PassIntervalMs = 16;
constexpr std::uint32_t AnswerLookMs = 2;
constexpr std::uint32_t AnswerWatchMs = 100;

struct LoopSchedule {
    std::uint32_t nextPassMs = 0;
    std::uint32_t phaseBit = 0; // paced passes alternate: the refresh comes on phase 1
    bool watchingForAnswer = false;
    std::uint32_t watchUntilMs = 0;
};
LoopSchedule Schedule;

// Whether `time` has come by `nowMs`, across the wrap of the millisecond counter.
bool Reached(std::uint32_t nowMs, std::uint32_t time) {
    return static_cast<std::int32_t>(nowMs - time) >= 0;
}

// What the events of one pass ask for.
struct InputSeen {
    bool windowClosed = false; // shut down
    bool keyPressed = false;   // a key or button reached the program: watch for its answer
    bool exposed = false;      // the program asked for the refresh, or the window was uncovered
};

// A held key repeats only while the window has the input focus.
void FollowFocus() {
    SetKeyRepeat(platform::WindowHasFocus());
}

bool PressDueKeyRepeats() {
    KeyStroke stroke;
    const int due = TakeDueKeyRepeats(platform::TicksMs(), stroke);
    for (int repeat = 0; repeat < due; ++repeat) {
        TranslateKeyDown(stroke.symbol, stroke.unicode);
    }
    return due > 0;
}

void DispatchWindowEvents(InputSeen& seen) {
    platform::Event event;
    while (platform::PollEvent(event)) {
        switch (event.type) {
        case platform::EventType::Quit:
            if (CloseIntercept == 1) {
                CloseRequests.fetch_or(1);
                break;
            }
            seen.windowClosed = true;
            return;
        case platform::EventType::MouseMotion:
            RecordMouseMotion(event);
            break;
        case platform::EventType::MouseButtonDown:
        case platform::EventType::MouseButtonUp:
            RecordMouseButton(event, event.type == platform::EventType::MouseButtonDown);
            seen.keyPressed = true;
            break;
        case platform::EventType::KeyDown:
            if (!inputmethod::AdmitKeyEvent(event)) {
                break;
            }
            TranslateKeyDown(event.keySymbol, event.unicode);
            NoteKeyDown({event.keySymbol, event.unicode}, platform::TicksMs());
            seen.keyPressed = true;
            break;
        case platform::EventType::KeyUp:
            if (!inputmethod::AdmitKeyEvent(event)) {
                break;
            }
            TranslateKeyUp(event.keySymbol);
            NoteKeyUp(event.keySymbol);
            break;
        case platform::EventType::MediaKey:
            PressKey(event.keyEventCode);
            ReleaseKey(event.keyEventCode);
            seen.keyPressed = true;
            break;
        case platform::EventType::CompositionStart:
        case platform::EventType::CompositionChange:
        case platform::EventType::CompositionEnd:
        case platform::EventType::CommittedText:
        case platform::EventType::DeadKey:
            inputmethod::WindowHook(event);
            break;
        case platform::EventType::Expose:
            seen.exposed = true;
            break;
        case platform::EventType::FullScreenEnded:
            NoteFullScreenEnded();
            break;
        }
    }
}

// Whether the paced pass between two refresh passes has work of its own: a queued tone to start,
// a play limit to watch, input-method events (one a pass), a last automatic refresh asked for.
// Keys, key repeats and window events wake the loop by themselves, and every pass handles input.
bool InputPaceNeeded() {
    return ToneQueue.readPosition != ToneQueue.writePosition || StreamSound.limitArmed != 0 ||
           InputMethod_GetEventNumber() > 0 || AutoDisplay == -1;
}

// What the wait before a pass found.
struct WaitOutcome {
    bool pacedPass = false;    // the next paced pass has come
    bool eventsQueued = false; // the event queue may hold events: poll it
};

// Waits on the event queue until the next paced pass, the held key's next repeat or, while the
// program answers a key, the next look at the page.
WaitOutcome WaitForWork() {
    WaitOutcome outcome;
    // The paced pass before a refresh pass is let go by when it has nothing of its own to do:
    // an idle program then wakes the loop about 30 times a second rather than 60.
    const bool skipInputPass = Schedule.phaseBit == 1 && !InputPaceNeeded();
    const std::uint32_t wakeMs = Schedule.nextPassMs + (skipInputPass ? PassIntervalMs : 0);
    std::uint32_t nowMs = platform::TicksMs();
    if (Reached(nowMs, wakeMs)) {
        outcome.eventsQueued = true;
    } else {
        std::uint32_t waitMs = std::min(wakeMs - nowMs, MsUntilKeyRepeat(nowMs));
        if (Schedule.watchingForAnswer) {
            waitMs = std::min(waitMs, AnswerLookMs);
        }
        // An idle pass, woken by its time alone, spares itself a second look at the queue.
        outcome.eventsQueued = platform::WaitForEvent(waitMs);
        nowMs = platform::TicksMs();
    }
    if (!Reached(nowMs, wakeMs)) {
        return outcome;
    }
    if (skipInputPass) {
        Schedule.phaseBit ^= 1;
        Schedule.nextPassMs += PassIntervalMs;
    }
    outcome.pacedPass = true;
    Schedule.nextPassMs += PassIntervalMs;
    // A late pass (a slow refresh, a busy machine) sets the pace afresh rather than making up
    // the missed passes in a burst.
    if (Reached(nowMs, Schedule.nextPassMs)) {
        Schedule.nextPassMs = nowMs + PassIntervalMs;
    }
    return outcome;
}

// Focus and key repeat, lock keys, the window's events, due repeats and the sound limit.
InputSeen HandleInput(bool eventsQueued) {
    InputSeen seen;
    FollowFocus();
    inputmethod::InputMethodPass();
    SynchroniseLockKeys(platform::ReadLockState());
    if (eventsQueued) {
        DispatchWindowEvents(seen);
    }
    if (seen.windowClosed) {
        return seen;
    }
    seen.keyPressed = PressDueKeyRepeats() || seen.keyPressed;
    CheckSoundLimit();
    return seen;
}

// While the program answers a key, every pass looks at the page.
bool WatchingForAnswer(const InputSeen& seen) {
    const std::uint32_t nowMs = platform::TicksMs();
    if (seen.keyPressed) {
        Schedule.watchingForAnswer = true;
        Schedule.watchUntilMs = nowMs + AnswerWatchMs;
    } else if (Schedule.watchingForAnswer && Reached(nowMs, Schedule.watchUntilMs)) {
        Schedule.watchingForAnswer = false;
    }
    return Schedule.watchingForAnswer;
}

// The paced refresh on every second paced pass; otherwise an early one when the page may have
// changed. Only paced passes move the cursor and blink clock.
void RefreshWhenDue(bool pacedPass, const InputSeen& seen) {
    const bool watching = WatchingForAnswer(seen);
    if (pacedPass) {
        Schedule.phaseBit ^= 1;
    }
    if (AutoDisplay == 0) {
        return;
    }
    if (pacedPass && Schedule.phaseBit == 1) {
        RefreshDisplay(RefreshPace::Paced);
    } else if (seen.exposed || watching) {
        RefreshDisplay(RefreshPace::Early);
    }
}

// How long shutdown waits for the program thread to reach its next check, so that a closed
// window ends the program within about a second whatever the program is doing.
constexpr std::uint32_t ProgramStopLimitMs = 700;
void ShutDown() {
    RaiseStopRequest();
    if (!JoinWorkerThreads(ProgramStopLimitMs)) {
        // The program thread is inside a long operation or a dialog and would keep the
        // program alive: end the process without it.
        platform::EndProcessNow(0);
    }
    platform::ShowPointer(0);
    platform::FreePointerImage();
    if (AudioMayHoldTheExit()) {
        // Closing the device at exit would wait for its thread, which may never come back, or
        // tear down the sound system under a thread still opening it.
        platform::EndProcessNow(0);
    }
}

} // namespace

bool EventLoopPass() {
    const WaitOutcome waited = WaitForWork();
    UpdateClock(platform::TicksMs());
    AdvanceToneQueue();
    if (ProgramEnded != 0) {
        return false;
    }
    const InputSeen seen = HandleInput(waited.eventsQueued);
    if (seen.windowClosed) {
        return false;
    }
    RefreshWhenDue(waited.pacedPass, seen);
    return true;
}

int EventLoop() {
    Schedule = LoopSchedule{};
    Schedule.nextPassMs = platform::TicksMs();
    while (EventLoopPass()) {
    }
    ShutDown();
    return 0;
}

} // namespace runtime
