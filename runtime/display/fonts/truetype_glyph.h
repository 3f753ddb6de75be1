// The runtime's only use of the TrueType library: opening fonts for the font loader, their
// metrics, and rendering characters of fonts opened here (FontHandles). Kept in one file so that
// the rest of the display never sees the library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// A rendered character: one byte a pixel, rows of `width` bytes. Solid renderings hold 0 for no
// ink and nonzero for ink; smoothed ones hold the coverage, 0 to 255.
struct GlyphImage {
    std::vector<std::uint8_t> ink;
    int width = 0;
    int height = 0;
};

// Starts and stops the TrueType library; InitTrueType returns false when it cannot start.
bool InitTrueType();
void QuitTrueType();

// Opens a font file at a point size; nullptr when it cannot be opened.
void* OpenTrueTypeFont(const std::string& path, int pointSize);
void CloseTrueTypeFont(void* font);
// The font's line height in pixels.
int TrueTypeLineHeight(void* font);
// Bold 1, italic 2, underline 4.
void SetTrueTypeStyle(void* font, std::uint32_t style);
bool TrueTypeFaceIsFixedWidth(void* font);

// Renders one character of an opened font into `image`, reusing its buffer: solid (no
// smoothing) or smoothed to coverage values. Returns false, with an empty image, when the font
// cannot render it.
bool RenderTrueTypeCharacter(void* font, std::uint16_t codePoint, GlyphImage& image);
bool RenderTrueTypeCoverage(void* font, std::uint16_t codePoint, GlyphImage& image);

// A rendered text: 0x00RRGGBB pixels, rows of `width`.
struct TextImage {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
};

// Renders UTF-16 text smoothed, the foreground on the background (both 0x00RRGGBB). Returns
// false, with an empty image, when there is nothing to render (an empty text) or it cannot be.
bool RenderTrueTypeText(void* font, std::u16string_view text, std::uint32_t foreground,
                        std::uint32_t background, TextImage& image);

} // namespace runtime
