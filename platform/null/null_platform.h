// Controls of the in-memory platform that unit tests link instead of the window system. The
// frame buffer is a plain array, events come from a queue the test fills, message boxes answer
// what the test set, time is the real clock plus what tests moved it on by (or that alone), and
// the mixer plays nothing but keeps time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::null {

struct MessageBoxRecord {
    std::string caption;
    std::string text;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
};

struct TextEventRecord {
    std::string text;
    int start = 0;
    int length = 0;
    bool editing = false; // a text-editing event, else a text event
};

// What the null platform has seen and will answer; Reset puts it back to its start.
struct State {
    std::vector<std::uint32_t> frame; // the window's pixels
    FrameBuffer frameBuffer;
    bool fullScreen = false;
    DisplayMode displayMode; // of the last video mode set in full screen
    int videoModeSets = 0;
    int presentedFrames = 0;
    std::vector<FrameRect> presentedParts; // of the last present
    std::vector<DisplayMode> displayModes;
    WindowSize largestWindow{16384, 16384};
    LockState lockState;
    MessageBoxAnswer nextAnswer = MessageBoxAnswer::Yes;
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<bool> lineInputChanges;     // what SetLineInputActive was told, in turn
    bool (*soundActivityCheck)() = nullptr; // what SetSoundActivityCheck was given
    std::vector<Event> events;              // taken from the front by PollEvent
    int exposeEventsPushed = 0;
    std::vector<TextEventRecord> pushedTextEvents;
    bool hasFocus = true;
    bool pointerShown = true;
    bool inputGrabbed = false;
    MouseState mouse;
    std::string caption;
    std::string executableDirectory;
};

State& Get();
void Reset();

// Calls of WakeSoundOutput since the last Reset, from any thread.
int SoundOutputWakes();

// Moves TicksMs on at once, for good (Reset leaves it): what the runtime times sees that much
// more time pass, and so does the mixer (platform/audio.h), whose plays run on TicksMs.
void AdvanceClock(std::uint32_t milliseconds);

// While held, TicksMs stands still but for AdvanceClock, so that a test sees exact times: a
// sound of N ms ends when the clock is moved on by N ms, and not before. Not held at the start.
void HoldClock(bool held);

// A stalled output (platform::SoundOutputStalled): while it stalls, plays stand still. A device
// opened afresh runs.
void StallSoundOutput(bool stalled);

} // namespace platform::null
