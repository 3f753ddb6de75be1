// The runtime's own key repeat: while it is on, the last key pressed and still held is pressed
// again 500 ms after it went down and then every 30 ms. Time is passed in, so the logic runs
// without a clock. Main thread only.
#pragma once

#include <cstdint>
#include <limits>

namespace runtime {

inline constexpr std::uint32_t KeyRepeatDelayMs = 500;
inline constexpr std::uint32_t KeyRepeatIntervalMs = 30;

// A key-down as the event loop saw it.
struct KeyStroke {
    int symbol = 0;
    std::uint32_t unicode = 0;
};

// Switches repeat on or off (with the window's focus); switching it off forgets the held key.
void SetKeyRepeat(bool on);
bool KeyRepeatEnabled();

// A key went down at nowMs: it becomes the key that repeats (a key without a symbol does not).
void NoteKeyDown(KeyStroke stroke, std::uint32_t nowMs);

// A key went up: if it is the repeating key, its repeat stops.
void NoteKeyUp(int symbol);

// How many repeats of the held key are due by nowMs (each one a new press of `stroke`);
// those repeats count as done.
int TakeDueKeyRepeats(std::uint32_t nowMs, KeyStroke& stroke);

// Milliseconds from nowMs until the held key's next repeat is due (0 when one is due now);
// NoKeyRepeatDue when no key repeats. The event loop wakes for it.
inline constexpr std::uint32_t NoKeyRepeatDue = std::numeric_limits<std::uint32_t>::max();
std::uint32_t MsUntilKeyRepeat(std::uint32_t nowMs);

// Repeat off, no key held.
void ResetKeyRepeat();

} // namespace runtime
