// The legacy screen modes: replacing the screen (its pages, size, depth, palette and font) and
// choosing the active and visible pages. A mode change stops the refresh while the old pages
// are freed and the new ones made.
#pragma once

#include <cstdint>

namespace runtime {

// Bit values of SetScreenMode's `passed` mask.
inline constexpr std::uint32_t ModePassed = 1;
inline constexpr std::uint32_t ColourSwitchPassed = 2;
inline constexpr std::uint32_t ActivePagePassed = 4;
inline constexpr std::uint32_t VisiblePagePassed = 8;

// Screen state words; program thread only.
// Page 0 is a program image that the program made the screen (a negative mode).
extern std::int32_t ScreenIsImage;
// 1 while the screen is still the one made at start-up.
extern std::int32_t ScreenUntouched;
// Text-size requests for the next mode 0 set; -1 = none.
extern std::int32_t RequestedColumns;
extern std::int32_t RequestedRows;
extern std::int32_t RequestedFont;
// Page number last made active; 0 after every mode change.
extern std::int32_t LastActivePage;

// Sets a screen mode (0, 1, 2, 7 to 13; a negative mode makes that image the screen) and/or the
// active and visible pages. The colour switch is accepted and has no effect. Raises 5 for a mode
// that does not exist or a negative page, 258 for a bad image.
void SetScreenMode(std::int32_t mode, std::int32_t colourSwitch, std::int32_t activePage,
                   std::int32_t visiblePage, std::uint32_t passed);

// Puts the screen state words back to start-up (the image table has its own reset).
void ResetScreenState();

} // namespace runtime
