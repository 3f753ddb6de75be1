// SDL2's key, text and text-editing events as the runtime's events, in order.
//
// A key-down is paired with the text SDL sends for the same press, so that its character comes
// from the keyboard layout (and the input method) as the system applies it. Usually the text
// comes right behind the key-down; with a desktop input method it can come later, or even before
// the key-down. A key-down of a key that types (a printable key without Ctrl) whose text is not
// right behind therefore waits, up to TextWaitMs, for a text to pair with; one whose text came
// just before it (and already went out as committed text) is dropped. Either way every typed
// character goes out once. Text that pairs with no key-down is committed text. A key-down that
// does not type (SDL knows no character for it) whose text is one of DeadKeyAccents, outside a
// composition, is a dead key the system left to the program: a DeadKey event.
//
// Text-editing events become the composition's start, changes and end; committed text during a
// composition ends it.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::sdl {

// How long a key-down waits for its text, and a text for its key-down.
inline constexpr std::uint32_t TextWaitMs = 100;

// Takes in one SDL event (other kinds are ignored). The caller keeps ownership of an extended
// editing event's text.
void AdaptEvent(const SDL_Event& sdlEvent);

// SDL's queue is empty: no text is right behind the last key-down.
void NothingMoreQueued();

// The next event ready to go out at `nowMs` (SDL's tick count); false when none is. Until
// NothingMoreQueued follows the last event taken in, waits count only to that event's time: a
// key-down's text still in SDL's queue pairs with it however late it is read.
bool TakeAdaptedEvent(Event& event, std::uint32_t nowMs);

// Milliseconds until TakeAdaptedEvent has an event ready at the earliest: 0 when one is ready
// now, NoAdaptedEvent when none waits at all.
inline constexpr std::uint32_t NoAdaptedEvent = UINT32_MAX;
std::uint32_t MsUntilAdaptedEvent(std::uint32_t nowMs);

// Code points as UTF-16.
std::u16string ToUtf16(const std::vector<std::uint32_t>& codePoints);

// Forgets waiting events, the composition and the symbols of keys held down.
void ResetEventAdapter();

} // namespace platform::sdl
