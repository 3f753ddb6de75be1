#include "runtime/program/event_loop.h"

#include "inputmethod/input_method_pass.h"
#include "inputmethod/window_hook.h"
#include "platform/platform.h"
#include "runtime/core/run_state.h"
#include "runtime/display/pointer.h"
#include "runtime/display/refresh.h"
#include "runtime/display/refresh_handshake.h"
#include "runtime/input/key_repeat.h"
#include "runtime/input/key_translation.h"
#include "runtime/input/lock_sync.h"
#include "runtime/program/program_thread.h"
#include "runtime/sound/sound_playback.h"
#include "runtime/sound/tone_queue.h"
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

// Which kind of pass comes next: refresh passes and input passes alternate.
std::uint32_t PhaseBit = 0;

// A held key repeats only while the window has the input focus.
void FollowFocus() {
    SetKeyRepeat(platform::WindowHasFocus());
}

void PressDueKeyRepeats() {
    KeyStroke stroke;
    for (int due = TakeDueKeyRepeats(platform::TicksMs(), stroke); due > 0; --due) {
        TranslateKeyDown(stroke.symbol, stroke.unicode);
    }
}

// Returns false when the window was closed and the program must shut down.
bool DispatchWindowEvents() {
    platform::Event event;
    while (platform::PollEvent(event)) {
        switch (event.type) {
        case platform::EventType::Quit:
            if (CloseIntercept == 1) {
                CloseRequests.fetch_or(1);
                break;
            }
            return false;
        case platform::EventType::MouseMotion:
            RecordMouseMotion(event);
            break;
        case platform::EventType::MouseButtonDown:
        case platform::EventType::MouseButtonUp:
            RecordMouseButton(event, event.type == platform::EventType::MouseButtonDown);
            break;
        case platform::EventType::KeyDown:
            if (!inputmethod::AdmitKeyEvent(event)) {
                break;
            }
            TranslateKeyDown(event.keySymbol, event.unicode);
            NoteKeyDown({event.keySymbol, event.unicode}, platform::TicksMs());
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
            break;
        case platform::EventType::CompositionStart:
        case platform::EventType::CompositionChange:
        case platform::EventType::CompositionEnd:
        case platform::EventType::CommittedText:
            inputmethod::WindowHook(event);
            break;
        case platform::EventType::Expose:
            break;
        }
    }
    return true;
}

// How long shutdown waits for the program thread to reach its next check, so that a closed
// window ends the program within about a second whatever the program is doing.
constexpr std::uint32_t ProgramStopLimitMs = 700;

void ShutDown() {
    StopRequest = 1;
    EventPending = 1;
    if (!JoinWorkerThreads(ProgramStopLimitMs)) {
        // The program thread is inside a long operation or a dialog and would keep the
        // program alive: end the process without it.
        platform::EndProcessNow(0);
    }
    platform::ShowPointer(0);
    platform::FreePointerImage();
}

} // namespace

bool EventLoopPass() {
    UpdateClock(platform::TicksMs());
    AdvanceToneQueue();
    platform::SleepMs(15);
    platform::SleepMs(1);
    if (ProgramEnded != 0) {
        return false;
    }
    PhaseBit ^= 1;
    if (PhaseBit == 1) {
        if (AutoDisplay != 0) {
            RefreshDisplay();
        }
        return true;
    }
    FollowFocus();
    inputmethod::InputMethodPass();
    SynchroniseLockKeys(platform::ReadLockState());
    if (!DispatchWindowEvents()) {
        return false;
    }
    PressDueKeyRepeats();
    CheckSoundLimit();
    return true;
}

int EventLoop() {
    EventLoopRunning = 1;
    while (EventLoopPass()) {
    }
    ShutDown();
    return 0;
}

} // namespace runtime
