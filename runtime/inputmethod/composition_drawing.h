// Drawing the text being composed onto the composition overlay: normal text black on white,
// the target clause white on black, and a caret. Main thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/display/refresh/composition_overlay.h"

namespace inputmethod {

inline constexpr std::uint32_t OverlayBlack = 0x000000;
inline constexpr std::uint32_t OverlayWhite = 0xFFFFFF;

// Draws the first queued input-method event's composition (a change event: text, caret and
// target clause) from pixel column x, in runs cut at the clause; the caret goes into the run
// that holds it (a caret at a run's end belongs to that run).
void DrawComposition(runtime::OverlayImage& overlay, void* font, int x);

// Draws one run of text from pixel column x with the caret before UTF-16 index `caret` (-1 for
// none), sets OverlayWidth to where the run ends and returns the run's width.
int DrawCompositionSegment(runtime::OverlayImage& overlay, void* font, std::u16string_view text,
                           int x, std::uint32_t foreground, std::uint32_t background, int caret);

// Draws the caret, black on white, at pixel column x and returns its width.
int DrawCaret(runtime::OverlayImage& overlay, void* font, int x);

} // namespace inputmethod
