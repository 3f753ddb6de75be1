/*
 * Wraps SDL_ttf so that callers receive a character as plain bytes in a GlyphImage and never
 * handle an SDL surface.
 */
#include "runtime/display/truetype_glyph.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>

namespace runtime {

bool InitTrueType() {
    // TTF_Init returns 0 on success and counts its calls, so each success needs its own
    // QuitTrueType.
    return TTF_Init() == 0;
}

void QuitTrueType() {
    TTF_Quit();
}

bool RenderTrueTypeCharacter(void* font, std::uint16_t codePoint, GlyphImage& image) {
    // Emptied first so that both failure returns leave an empty image; clear keeps the buffer's
    // capacity for reuse.
    image.width = 0;
    image.height = 0;
    image.ink.clear();
    if (font == nullptr) {
        return false;
    }
    const Uint16 text[2] = {codePoint, 0};
    SDL_Surface* rendered =
        TTF_RenderUNICODE_Solid(static_cast<TTF_Font*>(font), text, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        return false;
    }
    // Solid rendering gives 8-bit pixels: index 0 is the background, anything else ink.
    image.width = rendered->w;
    image.height = rendered->h;
    image.ink.resize(static_cast<std::size_t>(image.width) *
                     static_cast<std::size_t>(image.height));
    SDL_LockSurface(rendered);
    const auto* pixels = static_cast<const std::uint8_t*>(rendered->pixels);
    for (int y = 0; y < image.height; ++y) {
        // Surface rows may be padded, so they are copied one by one: with width 5 and pitch 8, row
        // 2 is read at byte 16 and written at 10.
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * rendered->pitch;
        std::copy_n(row, image.width,
                    image.ink.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
    }
    SDL_UnlockSurface(rendered);
    SDL_FreeSurface(rendered);
    return true;
}

} // namespace runtime
