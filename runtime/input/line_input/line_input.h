// Line input: the player types and edits a line on the destination image, every keystroke is
// tested against the variables the text goes into (InputTargets), and the values are in those
// variables when Enter ends the input. Program thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace runtime {

// Longest line that can be typed.
inline constexpr std::size_t LongestInputLine = 255;

// Critical errors: no memory for the two copies of the page the input redraws from.
inline constexpr std::int32_t InputSnapshotOutOfMemory = 516;
inline constexpr std::int32_t InputScratchOutOfMemory = 517;

// Reads a line into InputTargets entries 1 to `count` (raises 5 for a count outside 1 to 255);
// with `newlineAfter` 1 the cursor moves to a new line at the end. The caller has printed the
// prompt. Returns at once, leaving the input unfinished, when StopRequest is raised: the caller
// must then stop the program thread.
void InputLine(std::int32_t count, std::int32_t newlineAfter);

} // namespace runtime
