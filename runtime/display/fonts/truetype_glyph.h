// The display's TrueType fonts on the platform's renderer (platform/truetype.h): fonts opened
// from the files a program names, as regular files only, held as the font table's handles
// (FontHandles), and rendered for the font loader, the glyph drawing and the text pages. A
// handle that holds no font renders nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/truetype.h"

namespace runtime {

using platform::GlyphImage;
using platform::InitTrueType;
using platform::QuitTrueType;
using platform::TextImage;

// Opens a font file at a point size; nullptr when it is no regular file or no font.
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

// Renders UTF-16 text smoothed, the foreground on the background (both 0x00RRGGBB). Returns
// false, with an empty image, when there is nothing to render (an empty text) or it cannot be.
bool RenderTrueTypeText(void* font, std::u16string_view text, std::uint32_t foreground,
                        std::uint32_t background, TextImage& image);

} // namespace runtime
