// Asking the player for a random-number seed through a line input. Program thread only.
#pragma once

#include <cstdint>

namespace runtime {

// Prints "Random-number seed (-32768 to 32767)? " and reads a 16-bit integer. Start-up installs
// it as the random numbers' seed prompt.
std::int16_t AskPlayerForSeed();

} // namespace runtime
