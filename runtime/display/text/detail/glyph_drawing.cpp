/*
 * Draws one character at the destination's cursor, measures characters and texts, and converts
 * characters to UTF-16 units. DrawGlyph is the entry for drawing: a text image gets a code and
 * attribute cell, a pixel image gets a glyph, either from the built-in bitmaps or rendered through
 * the TrueType library. Glyph pixels pass through a plotting helper that applies the print mode
 * and drops those past the right or bottom edge. Drawing and measuring share one RenderedGlyph
 * buffer, so each successful rendering replaces the last, and a caller must finish with it before
 * asking for another width.
 */
#include "runtime/display/text/detail/glyph_drawing.h"

#include <algorithm>
#include <vector>

#include "runtime/core/errors.h"
#include "runtime/display/drawing/pixels.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/fonts/glyphs.h"
#include "runtime/display/fonts/truetype_glyph.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/selections.h"

namespace runtime {

namespace {

constexpr std::uint32_t BlinkBit = 16;
constexpr std::int32_t BuiltInCharacterWidth = 8;
constexpr std::uint32_t FullCoverage = 255;

// Reused between characters so that printing does not allocate.
GlyphImage RenderedGlyph;
// Backs the pointer that CodesToUtf16 returns. A later call may reallocate or overwrite it, so the
// pointer must not be kept.
std::vector<std::uint16_t> Utf16Buffer;

// Gives the single UTF-16 unit the renderer takes. A code point above 0xFFFF loses its high bits,
// so 0x1F600 becomes 0xF600; other fonts use the low byte as a code page 437 index, which keeps
// the lookup within 256 entries.
std::uint16_t Utf16Unit(std::int32_t font, std::uint32_t code) {
    if (IsUnicodeFont(font)) {
        return static_cast<std::uint16_t>(code);
    }
    return Cp437ToUnicode[code & 0xFF];
}

std::uint32_t Alpha(std::uint32_t colour) {
    return colour >> 24;
}

// A colour between the background (coverage 0) and the foreground (255), alpha included, each
// channel rounded to the nearest integer.
std::uint32_t Mix(std::uint32_t background, std::uint32_t foreground, std::uint32_t coverage) {
    std::uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t under = (background >> shift) & 0xFF;
        const std::uint32_t over = (foreground >> shift) & 0xFF;
        // Adding half the divisor before dividing is what rounds. With under 0, over 1 and
        // coverage 200 the sum is 200 + 127 = 327, giving 1, where plain division would give 0.
        const std::uint32_t channel =
            (under * (FullCoverage - coverage) + over * coverage + FullCoverage / 2) / FullCoverage;
        mixed |= channel << shift;
    }
    return mixed;
}

// Tests only the right and bottom edges: DrawGlyph has already returned for a negative cell
// origin, so x and y are never below 0 here.
void PlotByPrintMode(ImageSurface& image, std::int32_t x, std::int32_t y, bool ink) {
    if (x >= image.width || y >= image.height) {
        return; // a cell hanging over the image's edge
    }
    switch (image.printMode) {
    case PrintInkOnly:
        if (ink) {
            PlotPixel(image, x, y, image.foreground);
        }
        break;
    case PrintBackgroundOnly:
        if (!ink) {
            PlotPixel(image, x, y, image.background);
        }
        break;
    default:
        PlotPixel(image, x, y, ink ? image.foreground : image.background);
        break;
    }
}

void PlotCoverage(ImageSurface& image, std::int32_t x, std::int32_t y, std::uint32_t coverage) {
    if (x >= image.width || y >= image.height) {
        return;
    }
    const std::uint32_t foreground = image.foreground;
    const std::uint32_t background = image.background;
    switch (image.printMode) {
    case PrintInkOnly:
        if (coverage > 0) {
            // Scales the foreground's own alpha by the coverage. The + 1 lets full coverage keep
            // it exactly: alpha 255 gives 256 * 255 / 256 = 255, and alpha 128 gives 129 * 255 /
            // 256 = 128. The pixel then blends with what the image already holds.
            const std::uint32_t alpha = ((Alpha(foreground) + 1) * coverage) / 256;
            PlotPixel(image, x, y, (foreground & 0xFFFFFF) | alpha << 24);
        }
        break;
    case PrintBackgroundOnly:
        // The mirror of ink only: the less ink covers a pixel, the more background it gets, and a
        // fully covered pixel is left untouched.
        if (coverage < FullCoverage) {
            const std::uint32_t alpha = ((Alpha(background) + 1) * (FullCoverage - coverage)) / 256;
            PlotPixel(image, x, y, (background & 0xFFFFFF) | alpha << 24);
        }
        break;
    default:
        PlotPixel(image, x, y, Mix(background, foreground, coverage));
        break;
    }
}

void DrawBuiltInGlyph(ImageSurface& image, std::int32_t x0, std::int32_t y0, std::uint8_t code) {
    const std::uint8_t* glyph = BuiltInGlyph(image.font, code);
    const std::int32_t rows = FontHeights[image.font];
    // Fonts 9, 15 and 17 are the 8-pixel glyphs drawn twice as wide.
    const std::int32_t widthFactor = FontWidths[image.font] / BuiltInGlyphWidth;
    const std::int32_t cellWidth = FontWidths[image.font];
    for (std::int32_t y = 0; y < rows; ++y) {
        const std::uint8_t* row = glyph + y * BuiltInGlyphWidth;
        for (std::int32_t x = 0; x < cellWidth; ++x) {
            // Dividing the column repeats source pixels: with a factor of 2, cell columns 0 and 1
            // both read glyph column 0, and columns 14 and 15 read column 7.
            PlotByPrintMode(image, x0 + x, y0 + y, row[x / widthFactor] != 0);
        }
    }
}

// Chooses all-or-nothing ink over coverage. One-byte pixels hold no separate channels to mix, so
// they must be solid; the image or the font can also ask for it.
bool DrawsSolid(const ImageSurface& image) {
    return image.bytesPerPixel == 1 || image.noBlend != 0 ||
           (FontFlags[image.font] & FontDontBlend) != 0;
}

void DrawTrueTypeGlyph(ImageSurface& image, std::int32_t x0, std::int32_t y0, std::uint32_t code) {
    const bool solid = DrawsSolid(image);
    void* font = FontHandles[image.font];
    const std::uint16_t unit = Utf16Unit(image.font, code);
    const bool rendered = solid ? RenderTrueTypeCharacter(font, unit, RenderedGlyph)
                                : RenderTrueTypeCoverage(font, unit, RenderedGlyph);
    if (!rendered) {
        return; // skipped: the cursor still advances
    }
    // A width of 0 marks a proportional font, whose cell is as wide as this character's rendering.
    const std::int32_t width =
        FontWidths[image.font] > 0 ? FontWidths[image.font] : RenderedGlyph.width;
    const std::int32_t rows = FontHeights[image.font];
    for (std::int32_t y = 0; y < rows; ++y) {
        // The rendering's top row is left out of the cell.
        const std::int32_t imageRow = y + 1;
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t value = 0;
            // Cell pixels outside the rendering count as no ink instead of being skipped, so modes
            // that write the background still fill the whole cell.
            if (x < RenderedGlyph.width && imageRow < RenderedGlyph.height) {
                value = RenderedGlyph.ink[static_cast<std::size_t>(imageRow) * RenderedGlyph.width +
                                          static_cast<std::size_t>(x)];
            }
            if (solid) {
                PlotByPrintMode(image, x0 + x, y0 + y, value != 0);
            } else {
                PlotCoverage(image, x0 + x, y0 + y, value);
            }
        }
    }
}

void DrawCell(ImageSurface& image, std::uint32_t code) {
    if (image.cursorRow < 1 || image.cursorRow > image.height || image.cursorColumn < 1 ||
        image.cursorColumn > image.width) {
        return;
    }
    // Each cell takes two bytes, the code and then the attribute, and the cursor counts from 1. On
    // an 80-column image, row 2, column 3 is byte (80 + 2) * 2 = 164.
    const std::size_t cell =
        (static_cast<std::size_t>(image.cursorRow - 1) * image.width + image.cursorColumn - 1) * 2;
    image.pixels[cell] = static_cast<std::uint8_t>(code);
    image.pixels[cell + 1] = CellAttribute(image.foreground, image.background);
}

} // namespace

std::uint8_t CellAttribute(std::uint32_t foreground, std::uint32_t background) {
    // Foreground 30 (blink plus 14) on background 1 gives 128 | 16 | 14 = 0x9E. Background bits
    // above the low three are dropped so they cannot reach the blink bit.
    return static_cast<std::uint8_t>(((foreground & BlinkBit) << 3) | ((background & 7) << 4) |
                                     (foreground & 15));
}

bool IsUnicodeFont(std::int32_t font) {
    return font >= 0 && font < FontCount && (FontFlags[font] & FontUnicode) != 0;
}

void DrawGlyph(std::uint32_t code) {
    ImageSurface* image = DestinationImage.Get();
    if (image == nullptr || image->pixels == nullptr) {
        return;
    }
    if (image->isText != 0) {
        DrawCell(*image, code);
        return;
    }
    const std::int32_t cellWidth = FontWidths[image->font];
    // With a proportional font there are no fixed cells, so the cursor column counts pixels:
    // column 11 starts at x = 10. The row still counts in font heights.
    const std::int32_t x0 =
        cellWidth > 0 ? (image->cursorColumn - 1) * cellWidth : image->cursorColumn - 1;
    const std::int32_t y0 = (image->cursorRow - 1) * FontHeights[image->font];
    if (x0 < 0 || y0 < 0) {
        return;
    }
    if (image->font < FirstTrueTypeFont) {
        DrawBuiltInGlyph(*image, x0, y0, static_cast<std::uint8_t>(code));
    } else {
        DrawTrueTypeGlyph(*image, x0, y0, IsUnicodeFont(image->font) ? code : code & 0xFF);
    }
}

std::int32_t FontGlyphWidth(std::int32_t font, std::uint32_t code) {
    if (FontWidths[font] > 0) {
        return FontWidths[font];
    }
    // Proportional width is found by actually rendering the character, which overwrites
    // RenderedGlyph. Fixed-width fonts return above without that cost.
    if (!RenderTrueTypeCharacter(FontHandles[font], Utf16Unit(font, code), RenderedGlyph)) {
        return 0;
    }
    return RenderedGlyph.width;
}

std::int32_t GlyphWidth(std::uint32_t code) {
    const ImageSurface* image = DestinationImage.Get();
    return image == nullptr ? 0 : FontGlyphWidth(image->font, code);
}

std::int32_t TextPixelWidth(const StringValue* text, std::int64_t image, bool given) {
    if (ErrorPending()) {
        return 0;
    }
    const std::int32_t index = ResolveImage(image, given);
    if (index == 0) {
        return 0;
    }
    const ImageSurface& record = ImageRecord(index);
    if (record.isText != 0) {
        RaiseError(IllegalFunctionCall);
        return 0;
    }
    if (text == nullptr || text->length == 0) {
        return 0;
    }
    if (record.font < FirstTrueTypeFont) {
        return static_cast<std::int32_t>(text->length) * BuiltInCharacterWidth;
    }
    const std::uint32_t step = IsUnicodeFont(record.font) ? 4 : 1;
    std::int32_t width = 0;
    // Stops before an incomplete code at the end: 10 bytes in a 4-byte font measure as two
    // characters, and the last two bytes are ignored.
    for (std::uint32_t at = 0; at + step <= text->length; at += step) {
        std::uint32_t code = text->bytes[at];
        if (step == 4) {
            code |= std::uint32_t{text->bytes[at + 1]} << 8 |
                    std::uint32_t{text->bytes[at + 2]} << 16 |
                    std::uint32_t{text->bytes[at + 3]} << 24;
        }
        const std::int32_t glyphWidth = FontGlyphWidth(record.font, code);
        // One character without a width makes the whole result 0, not the sum so far, so a caller
        // never gets a partial width.
        if (glyphWidth == 0) {
            return 0;
        }
        width += glyphWidth;
    }
    return width;
}

const std::uint16_t* CodesToUtf16(std::int32_t font, const std::uint8_t* codes,
                                  std::uint32_t count) {
    const bool unicode = IsUnicodeFont(font);
    // Grows but never shrinks, so repeated calls soon stop allocating. The extra unit holds the
    // terminator.
    Utf16Buffer.resize(std::max<std::size_t>(Utf16Buffer.size(), std::size_t{count} + 1));
    for (std::uint32_t i = 0; i < count; ++i) {
        // A code point's low 16 bits are its first two bytes (little-endian).
        Utf16Buffer[i] = unicode ? static_cast<std::uint16_t>(codes[i * 4] | codes[i * 4 + 1] << 8)
                                 : Cp437ToUnicode[codes[i]];
    }
    // Written at count, not at the buffer's end, because the buffer may still be longer from an
    // earlier call.
    Utf16Buffer[count] = 0;
    return Utf16Buffer.data();
}

} // namespace runtime
