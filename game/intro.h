// The routines of the game's introduction and its centred texts.
#pragma once

#include <cstdint>

#include "runtime/values/string_value.h"

namespace game {

// Writes `text` on `row` of the 80-column text screen, centred (ties to the even column).
void CentreText(std::int16_t& row, runtime::StringValue* text);

// A literal text centred on a row, as the game's screens write it.
void CentreLiteral(std::int16_t row, const char* text);

// The title while its sting plays, then the story under a running border of stars until a key
// is pressed; the key is consumed.
void StoryScreen();

// The running border of stars round the story, until a key is read.
void StarBorderWait();

} // namespace game
