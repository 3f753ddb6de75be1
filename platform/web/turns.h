// The turns the program's threads take on the page's one thread (web_threads.cpp), as the main
// thread's waits give them (web_system.cpp).
#pragma once

#include <cstdint>

namespace platform::web {

// Gives every thread that can go on one turn: each runs until it sleeps or waits again. Main
// thread.
void GiveTurns();

// Milliseconds until a thread can go on: 0 when one can now, NoTimeLimit when none waits for a
// time or a change.
std::uint32_t MsUntilNextTurn();

} // namespace platform::web
