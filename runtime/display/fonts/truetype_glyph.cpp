/*
 * Passes opaque font handles on to the platform's TrueType renderer, so that callers can keep
 * fonts as plain void pointers. A handle comes from OpenTrueTypeFont, serves the measuring,
 * styling and rendering calls, and ends at CloseTrueTypeFont. The three render calls answer a null
 * handle themselves with an empty image; the other calls hand it on as it is.
 */
#include "runtime/display/fonts/truetype_glyph.h"

#include <cstdio>
#include <optional>

#include "platform/files.h"

namespace runtime {

namespace {

// The cast checks nothing: the pointer must be null or one that OpenTrueTypeFont returned.
platform::TrueTypeFont* AsFont(void* font) {
    return static_cast<platform::TrueTypeFont*>(font);
}

bool RenderCharacter(void* font, std::uint16_t codePoint, bool smooth, GlyphImage& image) {
    if (font == nullptr) {
        image.ink.clear(); // keeps the buffer for the next rendering
        image.width = 0;
        image.height = 0;
        return false;
    }
    return platform::RenderTrueTypeCharacter(AsFont(font), codePoint, smooth, image);
}

} // namespace

void* OpenTrueTypeFont(const std::string& path, int pointSize) {
    const std::optional<platform::RegularFile> file = platform::OpenRegularFile(path);
    if (!file) {
        return nullptr;
    }
    return platform::OpenTrueTypeFont(file->stream, pointSize);
}

void CloseTrueTypeFont(void* font) {
    platform::CloseTrueTypeFont(AsFont(font));
}

int TrueTypeLineHeight(void* font) {
    return platform::TrueTypeLineHeight(AsFont(font));
}

void SetTrueTypeStyle(void* font, std::uint32_t style) {
    platform::SetTrueTypeStyle(AsFont(font), style);
}

bool TrueTypeFaceIsFixedWidth(void* font) {
    return platform::TrueTypeFaceIsFixedWidth(AsFont(font));
}

bool RenderTrueTypeCharacter(void* font, std::uint16_t codePoint, GlyphImage& image) {
    return RenderCharacter(font, codePoint, false, image);
}

bool RenderTrueTypeCoverage(void* font, std::uint16_t codePoint, GlyphImage& image) {
    return RenderCharacter(font, codePoint, true, image);
}

bool RenderTrueTypeText(void* font, std::u16string_view text, std::uint32_t foreground,
                        std::uint32_t background, TextImage& image) {
    if (font == nullptr) {
        // Assigning a fresh image leaves nothing of an earlier rendering behind for a caller that
        // reuses the object.
        image = TextImage{};
        return false;
    }
    return platform::RenderTrueTypeText(AsFont(font), text, foreground, background, image);
}

} // namespace runtime
