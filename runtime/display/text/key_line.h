// The function-key label line on the last row of screen page 0: twelve slots with the key
// numbers and their labels. The line is drawn when shown and redrawn after a mode change, a
// clear or a label change. Program thread only.
#pragma once

#include <cstdint>

#include "runtime/values/string_value.h"

namespace runtime {

// 1 while the program wants the line shown.
extern std::int32_t KeyLineShown;
// The shown state last acted on.
extern std::int32_t KeyLineDrawn;
// The line must be redrawn (if shown): set by a mode change, a clear and a label change.
extern std::int32_t KeyLineDirty;
// 1 while the line prints its labels: text output then prints control characters as glyphs.
extern std::int32_t KeyLinePrinting;

inline constexpr std::uint32_t LongestKeyLabel = 15;

// Show or hide the line, then RefreshKeyLine. Run even while an error is pending.
void ShowKeyLine();
void HideKeyLine();

// Draws or erases the line when it is dirty or its shown state changed.
void RefreshKeyLine();

// Stores the label of key 1 to 10, 30 or 31 (keys 11 and 12 of the line) and redraws the line.
// Raises 5 for another key or a label of 16 bytes or more.
void SetKeyLabel(std::int32_t key, const StringValue* text);

// Clears the labels and the line's state.
void ResetKeyLine();

} // namespace runtime
