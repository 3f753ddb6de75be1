/*
 * Stores colours into an image's pixel buffer, choosing by the image's format and the colour's
 * alpha between a masked palette byte, a plain 32-bit store and a blend with the pixel beneath.
 * PlotPixel and FillRect do no clipping and index the buffer directly; PlotPixelClipped and
 * FillBox bring coordinates into the graphics view first and then hand over to them. Both writers
 * share the same blend, so a filled area matches the same pixels plotted singly.
 * DrawingDestination supplies the image and turns away text images before a statement gets this
 * far.
 */
#include "runtime/display/drawing/pixels.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/core/errors.h"
#include "runtime/display/drawing/coordinates.h"
#include "runtime/display/pages/blend_tables.h"
#include "runtime/display/pages/selections.h"

namespace runtime {

namespace {

constexpr std::uint32_t Opaque = 255;
// Clearing the low bit of each channel leaves room for the carry of the channel below, so three
// averages fit in one addition. The mask also drops the alpha byte, which is looked up separately.
// For channels 0xFF and 0x01 the result is (0xFE + 0x00) / 2 = 0x7F.
constexpr std::uint32_t ChannelsWithoutLowBits = 0xFEFEFE;

// Counts pixels, not bytes, so true-colour callers must add it to a 32-bit pointer. Widening
// before the multiplication keeps a large image from overflowing 32 bits; a negative coordinate
// would wrap to a huge offset.
std::size_t PixelOffset(const ImageSurface& image, std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x);
}

std::uint32_t* TrueColourAt(ImageSurface& image, std::int32_t x, std::int32_t y) {
    // True-colour buffers come from the allocator, aligned for whole 32-bit pixels.
    return reinterpret_cast<std::uint32_t*>(image.pixels) + PixelOffset(image, x, y);
}

bool IsHalfAlpha(std::uint32_t alpha) {
    return alpha == 127 || alpha == 128;
}

// Alpha 127 and 128 are an even mix: the average of each channel with its lowest bits dropped.
std::uint32_t BlendHalf(std::uint32_t colour, std::uint32_t under) {
    const std::uint32_t alpha = colour >> 24;
    const std::uint32_t channels =
        ((colour & ChannelsWithoutLowBits) + (under & ChannelsWithoutLowBits)) / 2;
    return static_cast<std::uint32_t>(AlphaTable[(alpha << 8) | (under >> 24)]) << 24 | channels;
}

std::uint32_t BlendByTable(std::uint32_t colour, std::uint32_t under) {
    const std::uint32_t alpha = colour >> 24;
    // Each alpha has its own 65536-byte slice of the table, indexed by source and then destination
    // channel. Alpha 64, source 200 and destination 100 read entry 64 * 65536 + 200 * 256 + 100 =
    // 4245604.
    const std::uint8_t* byAlpha = BlendTable + (alpha << 16);
    std::uint32_t result = static_cast<std::uint32_t>(AlphaTable[((under >> 24) << 8) | alpha])
                           << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t source = (colour >> shift) & 0xFF;
        const std::uint32_t destination = (under >> shift) & 0xFF;
        result |= static_cast<std::uint32_t>(byAlpha[(source << 8) | destination]) << shift;
    }
    return result;
}

// The blend of a colour whose alpha is neither 0 nor 255 over one pixel.
std::uint32_t BlendPartial(std::uint32_t colour, std::uint32_t under) {
    return IsHalfAlpha(colour >> 24) ? BlendHalf(colour, under) : BlendByTable(colour, under);
}

} // namespace

void PlotPixel(ImageSurface& image, std::int32_t x, std::int32_t y, std::uint32_t colour) {
    // Palette images ignore alpha: with a mask of 15, colour 20 is stored as 4.
    if (image.bytesPerPixel == 1) {
        image.pixels[PixelOffset(image, x, y)] =
            static_cast<std::uint8_t>(colour & image.colourMask);
        return;
    }
    std::uint32_t* pixel = TrueColourAt(image, x, y);
    const std::uint32_t alpha = colour >> 24;
    // With blending off the whole value is stored, alpha byte included, even when its alpha is 0.
    // Otherwise alpha 0 leaves the pixel untouched.
    if (image.noBlend != 0 || alpha == Opaque) {
        *pixel = colour;
    } else if (alpha != 0) {
        *pixel = BlendPartial(colour, *pixel);
    }
}

void PlotPixelClipped(ImageSurface& image, std::int64_t x, std::int64_t y, std::uint32_t colour) {
    // The comparison is made in 64 bits, before narrowing: x = 4294967301 would otherwise wrap to
    // 5 and appear inside the view.
    if (x < image.clipLeft || x > image.clipRight || y < image.clipTop || y > image.clipBottom) {
        return;
    }
    PlotPixel(image, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), colour);
}

void FillRect(ImageSurface& image, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2, std::uint32_t colour) {
    // Needs x1 <= x2, since a reversed range would wrap to an enormous count.
    const std::size_t count = static_cast<std::size_t>(x2 - x1) + 1;
    if (image.bytesPerPixel == 1) {
        const auto value = static_cast<std::uint8_t>(colour & image.colourMask);
        for (std::int32_t y = y1; y <= y2; ++y) {
            std::memset(image.pixels + PixelOffset(image, x1, y), value, count);
        }
        return;
    }
    const std::uint32_t alpha = colour >> 24;
    if (image.noBlend != 0 || alpha == Opaque) {
        // No pixel depends on what lies beneath, so the first row is filled once and copied to the
        // rows below it.
        std::uint32_t* first = TrueColourAt(image, x1, y1);
        std::fill_n(first, count, colour);
        for (std::int32_t y = y1 + 1; y <= y2; ++y) {
            std::memcpy(TrueColourAt(image, x1, y), first, count * sizeof(std::uint32_t));
        }
        return;
    }
    if (alpha == 0) {
        return;
    }
    for (std::int32_t y = y1; y <= y2; ++y) {
        std::uint32_t* row = TrueColourAt(image, x1, y);
        // Each result depends on the pixel already there, so rows cannot be copied from one
        // another as in the opaque case.
        for (std::size_t i = 0; i < count; ++i) {
            row[i] = BlendPartial(colour, row[i]);
        }
    }
}

void FillBox(ImageSurface& image, float x1, float y1, float x2, float y2, std::uint32_t colour) {
    PixelPoint first = MapPoint(image, x1, y1);
    PixelPoint second = MapPoint(image, x2, y2);
    if (first.x > second.x) {
        std::swap(first.x, second.x);
    }
    if (first.y > second.y) {
        std::swap(first.y, second.y);
    }
    // A box wholly outside must be dropped before clamping. With a view of 0..319, a box over x
    // 400..500 would clamp to 400..319, a reversed range that FillRect cannot take.
    if (second.x < image.clipLeft || first.x > image.clipRight || second.y < image.clipTop ||
        first.y > image.clipBottom) {
        return;
    }
    FillRect(image, std::max(first.x, image.clipLeft), std::max(first.y, image.clipTop),
             std::min(second.x, image.clipRight), std::min(second.y, image.clipBottom), colour);
}

std::uint32_t ReadPixel(const ImageSurface& image, std::int32_t x, std::int32_t y) {
    if (image.bytesPerPixel == 1) {
        return image.pixels[PixelOffset(image, x, y)];
    }
    return reinterpret_cast<const std::uint32_t*>(image.pixels)[PixelOffset(image, x, y)];
}

ImageSurface* DrawingDestination() {
    ImageSurface* image = DestinationImage.Get();
    if (image != nullptr && image->isText != 0) {
        RaiseError(IllegalFunctionCall);
        return nullptr;
    }
    return image;
}

} // namespace runtime
