// Text output at the destination's cursor: characters with the control characters of a PC
// console, wrapping at the right edge and scrolling the text view at its bottom. A print
// statement is NewLineIfNoRoom, PrintText of its text and, without a closing semicolon,
// PrintText of the empty string with a new line. Program thread only.
#pragma once

#include <cstdint>

#include "runtime/values/string_value.h"

namespace runtime {

// The PC console's control characters. Text output acts on all of them but the backspace, which
// it prints as a glyph; line input edits with the bell, backspace, tab and carriage return and
// ignores the others.
inline constexpr std::uint8_t BellCharacter = 7;
inline constexpr std::uint8_t BackspaceCharacter = 8;
inline constexpr std::uint8_t TabCharacter = 9;
inline constexpr std::uint8_t LineFeedCharacter = 10;
inline constexpr std::uint8_t HomeCharacter = 11;
inline constexpr std::uint8_t FormFeedCharacter = 12;
inline constexpr std::uint8_t CarriageReturnCharacter = 13;
inline constexpr std::uint8_t CursorRightCharacter = 28;
inline constexpr std::uint8_t CursorLeftCharacter = 29;
inline constexpr std::uint8_t CursorUpCharacter = 30;
inline constexpr std::uint8_t CursorDownCharacter = 31;

// How long the bell holds the program.
inline constexpr std::uint32_t BellDelayMs = 250;

// Sounds the bell's tone. The sound layer, which sits above the display, installs it at
// start-up; without one the bell only waits.
using BellToneHook = void (*)();
void SetBellToneHook(BellToneHook hook);

// Writes the text at the cursor; with newline 1 a new line follows.
void PrintText(const StringValue* text, std::int32_t newline);

// PrintText's work on plain bytes, run even while an error is pending (the label line's
// printing must not depend on the program's errors).
void PrintBytes(const std::uint8_t* bytes, std::uint32_t length, std::int32_t newline);

// Starts a new line when the text would not fit in the rest of the current line.
void NewLineIfNoRoom(const StringValue* text);

// Moves the cursor to column 1 of the next row, scrolling the text view at its bottom.
void NewLine();

} // namespace runtime
