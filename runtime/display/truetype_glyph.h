// The runtime's only use of the TrueType library: rendering characters of fonts opened by the
// font loader (FontHandles). Kept in one file so that the rest of the display never sees it.
#pragma once

#include <cstdint>
#include <vector>

namespace runtime {

// A rendered character: one byte a pixel, nonzero meaning ink, rows of `width` bytes.
struct GlyphImage {
    std::vector<std::uint8_t> ink;
    int width = 0;
    int height = 0;
};

// Starts and stops the TrueType library; InitTrueType returns false when it cannot start.
bool InitTrueType();
void QuitTrueType();

// Renders one character of an opened font as a solid (unsmoothed) image into `image`, reusing
// its buffer. Returns false, with an empty image, when the font cannot render it.
bool RenderTrueTypeCharacter(void* font, std::uint16_t codePoint, GlyphImage& image);

} // namespace runtime
