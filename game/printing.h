// The game's two ways of printing a text, each one statement: with no line break (a fresh copy
// of the text is made room for, printed and freed) and with a line break after it; and where.
#pragma once

#include <cstdint>

#include "runtime/values/string_value.h"

namespace game {

void PrintNoBreak(runtime::StringValue* text);
void PrintWithBreak(runtime::StringValue* text);

// Literal texts as the game prints them.
void PrintNoBreak(const char* text);
void PrintWithBreak(const char* text);

// The cursor to a row and column (both 1-based).
void MoveCursor(std::int32_t row, std::int32_t column);

} // namespace game
