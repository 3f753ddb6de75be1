/*
 * Resolves image arguments to table records, copies one record's pixels over another's and reads
 * single pixels of the selected source. A copy looks up both images and compares their shapes
 * before it writes, so a refusal leaves the target's pixels as they were. It does nothing while an
 * error is pending.
 */
#include "runtime/display/pages/page_copies.h"

#include <climits>
#include <cstring>

#include "runtime/core/errors.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/selections.h"

namespace runtime {

namespace {

// The table index of a page number or image handle; 0 (with an error raised) when it names
// nothing.
std::int32_t ImageIndex(std::int64_t image) {
    std::int32_t index = 0;
    if (image >= 0 && image <= INT32_MAX) {
        index = EnsurePage(static_cast<std::int32_t>(image));
    } else if (image < 0 && image >= -std::int64_t{INT32_MAX} && IsImageInUse(-image)) {
        // INT32_MIN is left out by the bound above, because its negation would not fit the 32-bit
        // index.
        index = static_cast<std::int32_t>(-image);
    }
    // An error already raised by the lookup is kept instead of being replaced.
    if (index == 0 && !ErrorPending()) {
        RaiseError(IllegalFunctionCall);
    }
    return index;
}

// Counts pixels or cells, not bytes: in an 80-wide text image (3, 2) gives 163, which the caller
// turns into byte 326.
std::size_t PixelOffset(const ImageSurface& image, std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x);
}

} // namespace

void CopyPageContents(std::int64_t from, std::int64_t to) {
    if (ErrorPending()) {
        return;
    }
    const std::int32_t fromIndex = ImageIndex(from);
    // A bad `from` skips the second lookup, so no page is made for `to`.
    const std::int32_t toIndex = fromIndex == 0 ? 0 : ImageIndex(to);
    if (toIndex == 0 || fromIndex == toIndex) {
        return;
    }
    const ImageSurface& source = ImageRecord(fromIndex);
    ImageSurface& target = ImageRecord(toIndex);
    // A source with mask 15 is refused by a target with mask 3, while the reverse passes.
    if (source.bytesPerPixel != target.bytesPerPixel || source.width != target.width ||
        source.height != target.height ||
        (source.bytesPerPixel == 1 && target.colourMask < source.colourMask)) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    // Only the pixels are copied; the target keeps its own palette.
    std::memmove(target.pixels, source.pixels,
                 std::size_t{source.width} * source.height * source.bytesPerPixel);
}

std::uint32_t ReadSourcePixel(std::int32_t x, std::int32_t y) {
    const ImageSurface& image = *SourceImage.Get();
    const std::size_t offset = PixelOffset(image, x, y);
    switch (image.bytesPerPixel) {
    case 1:
        return image.pixels[offset] & image.colourMask;
    case 2: {
        std::uint16_t cell = 0;
        std::memcpy(&cell, image.pixels + offset * 2, sizeof cell);
        return cell;
    }
    default: {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, image.pixels + offset * 4, sizeof pixel);
        return pixel;
    }
    }
}

} // namespace runtime
