// The TrueType font composition text is drawn with: the first of its candidate files that
// loads, at a cell height of 29 pixels. Tried once, when a composition first needs it. Main
// thread.
#pragma once

#include <string>
#include <vector>

namespace inputmethod {

// The candidates in order: "cyberbit.ttf" in the working directory; then "cyberbit.ttf",
// "arialuni.ttf" and "msmincho.ttf" in the fonts folder under WinDir when it is set, else
// wherever the system's font folders hold them; then a font of the system that covers Chinese.
std::vector<std::string> CompositionFontPaths();

// The opened composition font, loading it on the first call; nullptr when no candidate loads
// (then none is tried again).
void* CompositionFont();

// Whether every candidate failed to load.
bool NoCompositionFont();

// Forgets the font (it stays loaded in its slot) and the failure.
void ResetCompositionFont();

} // namespace inputmethod
