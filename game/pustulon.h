// The game's main routine.
#pragma once

namespace game {

// Runs the game on the program thread until the program ends.
void PustulonMain();

} // namespace game
