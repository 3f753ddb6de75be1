// The TrueType renderer: fonts opened at a point size, their metrics, and characters and texts
// rendered into images of our own. One backend, on SDL_ttf, for every edition; unit tests render
// real fonts through it too. Rendering belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace platform {

// An opened font at its point size.
struct TrueTypeFont;

// A rendered character: one byte a pixel, rows of `width` bytes. Solid renderings hold 0 for no
// ink and nonzero for ink; smoothed ones hold the coverage, 0 to 255.
struct GlyphImage {
    std::vector<std::uint8_t> ink;
    int width = 0;
    int height = 0;
};

// A rendered text: 0x00RRGGBB pixels, rows of `width`.
struct TextImage {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
};

// Starts and stops the renderer; InitTrueType returns false when it cannot start.
bool InitTrueType();
void QuitTrueType();

// Opens the font in `file` at a point size. Takes the file, which is closed with the font, or at
// once when nullptr is returned: no font the renderer reads.
TrueTypeFont* OpenTrueTypeFont(std::FILE* file, int pointSize);
// Closing nullptr does nothing.
void CloseTrueTypeFont(TrueTypeFont* font);
// The font's line height in pixels.
int TrueTypeLineHeight(TrueTypeFont* font);
// Bold 1, italic 2, underline 4.
void SetTrueTypeStyle(TrueTypeFont* font, std::uint32_t style);
bool TrueTypeFaceIsFixedWidth(TrueTypeFont* font);

// Renders one character into `image`, reusing its buffer: solid (no smoothing, `smooth` false)
// or smoothed to coverage values. False, with an empty image, when the font cannot render it or
// the rendering would not fit in memory.
bool RenderTrueTypeCharacter(TrueTypeFont* font, std::uint16_t codePoint, bool smooth,
                             GlyphImage& image);

// Renders UTF-16 text smoothed, the foreground on the background (both 0x00RRGGBB). False, with
// an empty image, when there is nothing to render (an empty text) or it cannot be.
bool RenderTrueTypeText(TrueTypeFont* font, std::u16string_view text, std::uint32_t foreground,
                        std::uint32_t background, TextImage& image);

} // namespace platform
