// Playing one of the game's sound files to its end.
#pragma once

#include "runtime/values/string_value.h"

namespace game {

// Opens the file, plays it and returns when it has finished (at once when it cannot be opened).
void PlayAndWait(runtime::StringValue* fileName);

} // namespace game
