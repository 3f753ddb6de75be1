/*
 * Tracks one held key and the time its next repeat is due, all in `Repeat`. NoteKeyDown sets the
 * deadline, TakeDueKeyRepeats moves it forward as repeats are handed out, and MsUntilKeyRepeat
 * tells how long the caller may sleep.
 */
#include "runtime/input/keys/key_repeat.h"

namespace runtime {

namespace {

struct KeyRepeatState {
    bool on = false;
    bool keyHeld = false;
    KeyStroke key;
    std::uint32_t nextRepeatMs = 0;
};

KeyRepeatState Repeat;

// Whether `time` has come by `nowMs`, across the wrap of the millisecond counter.
bool Reached(std::uint32_t nowMs, std::uint32_t time) {
    // The unsigned difference read as signed stays right across the wrap while the two times are
    // less than 2^31 ms apart: now 0xFFFFFFFF against time 5 gives -6, not yet reached.
    return static_cast<std::int32_t>(nowMs - time) >= 0;
}

} // namespace

void SetKeyRepeat(bool on) {
    Repeat.on = on;
    if (!on) {
        Repeat.keyHeld = false;
    }
}

bool KeyRepeatEnabled() {
    return Repeat.on;
}

void NoteKeyDown(KeyStroke stroke, std::uint32_t nowMs) {
    // A press without a symbol leaves an already repeating key as it was.
    if (!Repeat.on || stroke.symbol == 0) {
        return;
    }
    Repeat.keyHeld = true;
    Repeat.key = stroke;
    Repeat.nextRepeatMs = nowMs + KeyRepeatDelayMs;
}

void NoteKeyUp(int symbol) {
    if (Repeat.keyHeld && Repeat.key.symbol == symbol) {
        Repeat.keyHeld = false;
    }
}

int TakeDueKeyRepeats(std::uint32_t nowMs, KeyStroke& stroke) {
    int due = 0;
    while (Repeat.keyHeld && Reached(nowMs, Repeat.nextRepeatMs)) {
        ++due;
        // Stepping from the old deadline, not from nowMs, lets a late call catch up: a key down at
        // 1000 and polled at 1565 yields 3 repeats (1500, 1530, 1560), with 1590 next.
        Repeat.nextRepeatMs += KeyRepeatIntervalMs;
    }
    stroke = Repeat.key;
    return due;
}

std::uint32_t MsUntilKeyRepeat(std::uint32_t nowMs) {
    if (!Repeat.keyHeld) {
        return NoKeyRepeatDue;
    }
    return Reached(nowMs, Repeat.nextRepeatMs) ? 0 : Repeat.nextRepeatMs - nowMs;
}

void ResetKeyRepeat() {
    Repeat = KeyRepeatState{};
}

} // namespace runtime
