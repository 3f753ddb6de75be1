// The TrueType renderer on SDL_ttf, for every edition.
#include "platform/truetype.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>

namespace platform {

struct TrueTypeFont {
    TTF_Font* font = nullptr;
};

namespace {

TTF_Font* AsFont(TrueTypeFont* font) {
    return font->font;
}

// Makes `buffer` one value a pixel of `rendered`. A rendering too large for the memory left is
// freed and not drawn (false), like a character the font cannot render.
template <typename Value> bool SizeForRendering(std::vector<Value>& buffer, SDL_Surface* rendered) {
    try {
        buffer.resize(static_cast<std::size_t>(rendered->w) *
                      static_cast<std::size_t>(rendered->h));
    } catch (const std::bad_alloc&) {
        SDL_FreeSurface(rendered);
        return false;
    }
    return true;
}

// Both renderings are white on black: only the 8-bit pixel values matter. Solid images use 0
// for the background and other indices for ink; shaded images index a ramp from the
// background (0) to the foreground (255), so the index is the coverage.
bool CopyRendering(SDL_Surface* rendered, GlyphImage& image) {
    if (rendered == nullptr || !SizeForRendering(image.ink, rendered)) {
        return false;
    }
    image.width = rendered->w;
    image.height = rendered->h;
    SDL_LockSurface(rendered);
    const auto* pixels = static_cast<const std::uint8_t*>(rendered->pixels);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * rendered->pitch;
        std::copy_n(row, image.width,
                    image.ink.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
    }
    SDL_UnlockSurface(rendered);
    SDL_FreeSurface(rendered);
    return true;
}

void ClearImage(GlyphImage& image) {
    image.width = 0;
    image.height = 0;
    image.ink.clear();
}

} // namespace

bool InitTrueType() {
    return TTF_Init() == 0;
}

void QuitTrueType() {
    TTF_Quit();
}

TrueTypeFont* OpenTrueTypeFont(std::FILE* file, int pointSize) {
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (source == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    // The library closes the source, also when it cannot open the font.
    TTF_Font* font = TTF_OpenFontRW(source, 1, pointSize);
    if (font == nullptr) {
        return nullptr;
    }
    return new TrueTypeFont{font};
}

void CloseTrueTypeFont(TrueTypeFont* font) {
    if (font == nullptr) {
        return;
    }
    TTF_CloseFont(AsFont(font));
    delete font;
}

int TrueTypeLineHeight(TrueTypeFont* font) {
    return TTF_FontHeight(AsFont(font));
}

void SetTrueTypeStyle(TrueTypeFont* font, std::uint32_t style) {
    TTF_SetFontStyle(AsFont(font), static_cast<int>(style));
}

bool TrueTypeFaceIsFixedWidth(TrueTypeFont* font) {
    return TTF_FontFaceIsFixedWidth(AsFont(font)) != 0;
}

bool RenderTrueTypeCharacter(TrueTypeFont* font, std::uint16_t codePoint, bool smooth,
                             GlyphImage& image) {
    ClearImage(image);
    const Uint16 text[2] = {codePoint, 0};
    constexpr SDL_Color White{255, 255, 255, 255};
    constexpr SDL_Color Black{0, 0, 0, 255};
    return CopyRendering(smooth ? TTF_RenderUNICODE_Shaded(AsFont(font), text, White, Black)
                                : TTF_RenderUNICODE_Solid(AsFont(font), text, White),
                         image);
}

bool RenderTrueTypeText(TrueTypeFont* font, std::u16string_view text, std::uint32_t foreground,
                        std::uint32_t background, TextImage& image) {
    image = TextImage{};
    if (text.empty()) {
        return false;
    }
    const auto colour = [](std::uint32_t rgb) {
        return SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                         static_cast<Uint8>(rgb), 255};
    };
    const std::u16string terminated(text);
    SDL_Surface* rendered =
        TTF_RenderUNICODE_Shaded(AsFont(font), reinterpret_cast<const Uint16*>(terminated.c_str()),
                                 colour(foreground), colour(background));
    if (rendered == nullptr || !SizeForRendering(image.pixels, rendered)) {
        return false;
    }
    // Shaded images are 8-bit with a palette ramp from the background to the foreground.
    image.width = rendered->w;
    image.height = rendered->h;
    const SDL_Palette* palette = rendered->format->palette;
    SDL_LockSurface(rendered);
    const auto* pixels = static_cast<const std::uint8_t*>(rendered->pixels);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * rendered->pitch;
        for (int x = 0; x < image.width; ++x) {
            const SDL_Color& entry = palette->colors[row[x]];
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                std::uint32_t{entry.r} << 16 | std::uint32_t{entry.g} << 8 | entry.b;
        }
    }
    SDL_UnlockSurface(rendered);
    SDL_FreeSurface(rendered);
    return true;
}

} // namespace platform
