/*
 * Turns the game's print and cursor steps into runtime calls; the other print functions all end in
 * PrintNoBreak for a string value.
 */
#include "game/printing.h"

#include "runtime/display/text/text_cursor.h"
#include "runtime/display/text/text_output.h"
#include "runtime/values/string_store.h"

namespace game {

using runtime::StringValue;

void PrintNoBreak(StringValue* text) {
    // The copy is not a temporary, so it must be freed here by hand.
    StringValue* fresh = runtime::AssignString(runtime::NewString(0, false), text);
    runtime::NewLineIfNoRoom(fresh);
    runtime::PrintText(fresh, 0);
    runtime::FreeString(fresh);
}

void PrintWithBreak(StringValue* text) {
    PrintNoBreak(text);
    // The second argument, 1, asks for the line break; the empty text adds no characters.
    runtime::PrintText(runtime::PermanentEmptyString(), 1);
}

void PrintNoBreak(const char* text) {
    PrintNoBreak(runtime::StringFromText(text));
}

void PrintWithBreak(const char* text) {
    PrintWithBreak(runtime::StringFromText(text));
}

void MoveCursor(std::int32_t row, std::int32_t column) {
    runtime::SetCursorPosition(row, column, 0, 0, 0,
                               runtime::CursorRowGiven | runtime::CursorColumnGiven);
}

} // namespace game
