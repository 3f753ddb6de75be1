/*
 * Carries out a program's image requests on top of the image table: creating, copying, freeing and
 * selecting images, and changing their palette, font, blending and colours. Programs see an image
 * as its negated table index, and ResolveImage turns such a handle, or a screen page number, back
 * into an index. Requests that change something or make an image do nothing while an error is
 * pending, and that test comes before ResolveImage, which can itself make a page. The selections
 * keep an index together with its record's address, so they are moved away before a selected image
 * is freed.
 */
#include "runtime/display/pages/images.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "runtime/core/errors.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/palettes.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/pages/selections.h"

namespace runtime {

namespace {

constexpr std::int32_t NoImage = -1; // the handle of a creation that ran out of memory
// Records store their sides in 16 bits, so a side of 65536 would wrap to 0.
constexpr std::int32_t LargestSide = 65535;

void Select(Selection& selection, std::int32_t index) {
    selection.Set(index, &ImageRecord(index));
}

bool FontExists(std::int32_t font) {
    if (IsBuiltInFont(font)) {
        return true;
    }
    // The range tests come first so that FontHandles is never indexed outside its bounds. Font 20,
    // neither built in nor in the TrueType range, does not exist.
    return font >= FirstTrueTypeFont && font < FontCount && FontHandles[font] != nullptr;
}

} // namespace

std::int32_t CreateImage(std::int32_t width, std::int32_t height, std::int32_t mode,
                         bool modeGiven) {
    if (ErrorPending()) {
        return 0;
    }
    if (width < 1 || height < 1 || width > LargestSide || height > LargestSide ||
        (modeGiven && FindImageKind(mode) == nullptr)) {
        RaiseError(IllegalFunctionCall);
        return 0;
    }
    const ImageSurface* destination = DestinationImage.Get();
    const std::int32_t index = NewImage(width, height, modeGiven ? mode : destination->mode);
    if (index == 0) {
        return NoImage;
    }
    if (!modeGiven) {
        ImageSurface& record = ImageRecord(index);
        if (destination->palette != nullptr && record.palette != nullptr) {
            std::copy_n(destination->palette, PaletteEntries, record.palette);
        }
        // The text view is worked out again from the new image's own height instead of being
        // copied, and the cursor goes home.
        ApplyFont(destination->font, record);
        record.foreground = destination->foreground;
        record.background = destination->background;
        record.transparentColour = destination->transparentColour;
        record.noBlend = destination->noBlend;
        record.printMode = destination->printMode;
    }
    return -index;
}

std::int32_t CopyImage(std::int64_t image, bool given) {
    if (ErrorPending()) {
        return 0;
    }
    const std::int32_t from = ResolveImage(image, given);
    if (from == 0) {
        return 0;
    }
    const std::int32_t index = AllocateImageRecord();
    if (index == 0) {
        return NoImage;
    }
    const ImageSurface& original = ImageRecord(from);
    ImageSurface& copy = ImageRecord(index);
    // This also copies the original's buffer and palette pointers. Both are replaced before any
    // discard, which would otherwise free the original's memory through the ownership bits set
    // here.
    copy = original;
    copy.flags = (original.flags & ~(IsScreenPage | OwnsPalette)) | OwnsPixels;
    const std::size_t bytes =
        std::size_t{original.width} * original.height * original.bytesPerPixel;
    copy.pixels = new (std::nothrow) std::uint8_t[bytes];
    copy.palette = nullptr;
    if (original.palette != nullptr) {
        copy.palette = new (std::nothrow) std::uint32_t[PaletteEntries];
        copy.flags |= OwnsPalette;
    }
    // Either pointer may be null here; the discard copes, since deleting a null array does
    // nothing. A true-colour original has no palette, so a null one is no failure then.
    if (copy.pixels == nullptr || (original.palette != nullptr && copy.palette == nullptr)) {
        DiscardImageRecord(index);
        return NoImage;
    }
    std::memcpy(copy.pixels, original.pixels, bytes);
    if (copy.palette != nullptr) {
        std::copy_n(original.palette, PaletteEntries, copy.palette);
    }
    return -index;
}

void FreeImage(std::int64_t handle, bool given) {
    if (ErrorPending()) {
        return;
    }
    // A page number is refused before ResolveImage sees it, or the call would make a missing page
    // only to reject it.
    if (given && handle >= 0) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    const std::int32_t index = ResolveImage(handle, given);
    if (index == 0) {
        return;
    }
    if ((ImageRecord(index).flags & IsScreenPage) != 0) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    const std::int32_t visible = DisplayImage.index;
    if (DestinationImage.index == index) {
        // The discard zeroes the record, so a selection still on it would describe an image with
        // no size or pixels.
        Select(DestinationImage, visible);
    }
    if (SourceImage.index == index) {
        Select(SourceImage, visible);
    }
    DiscardImageRecord(index);
}

void SetSourceImage(std::int64_t image) {
    if (ErrorPending()) {
        return;
    }
    const std::int32_t index = ResolveImage(image, true);
    if (index != 0) {
        Select(SourceImage, index);
    }
}

void SetDestinationImage(std::int64_t image) {
    if (ErrorPending()) {
        return;
    }
    const std::int32_t index = ResolveImage(image, true);
    if (index != 0) {
        Select(DestinationImage, index);
    }
}

// A screen page is also reported as its negated table index, not its page number; ResolveImage
// accepts that as a handle for the same record.
std::int32_t GetSourceImage() {
    return -SourceImage.index;
}

std::int32_t GetDestinationImage() {
    return -DestinationImage.index;
}

std::int32_t GetDisplayImage() {
    return -DisplayImage.index;
}

void SetPaletteEntry(std::int32_t entry, std::uint32_t colour, std::int64_t image, bool given) {
    if (ErrorPending()) {
        return;
    }
    if (entry < 0 || entry >= PaletteEntries) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    const std::int32_t index = ResolveImage(image, given);
    if (index == 0) {
        return;
    }
    ImageSurface& record = ImageRecord(index);
    if (record.palette == nullptr) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    // Pages made by EnsurePage share the palette of page 0, so a change made through one of them
    // shows on all that share it.
    record.palette[entry] = colour;
}

void SetFont(std::int32_t font, std::int64_t image, bool given) {
    if (ErrorPending()) {
        return;
    }
    // The font is checked before the image is resolved, so a bad font number makes no page on
    // demand.
    if (!FontExists(font)) {
        RaiseError(InvalidHandle);
        return;
    }
    const std::int32_t index = ResolveImage(image, given);
    if (index == 0) {
        return;
    }
    ImageSurface& record = ImageRecord(index);
    // A proportional font has no cell width, which a grid of text cells needs. FontExists has
    // already kept the index within the table.
    if (record.isText != 0 && (FontFlags[font] & FontMonospace) == 0) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    if (record.isText == 0 || (record.flags & IsScreenPage) == 0) {
        ApplyFont(font, record);
        return;
    }
    // Every page of a text screen shares one cell size; the refresh must not draw half of them.
    const bool paused = PauseRefresh();
    FrameValid = 0;
    for (const std::int32_t page : PageTable) {
        if (page != 0) {
            // Only the font number changes here; unlike ApplyFont, this leaves each page's cursor
            // and text view where they were. Entries of 0 are pages not made yet, which take page
            // 0's font when they are.
            ImageRecord(page).font = font;
        }
    }
    ResumeRefresh(paused);
}

namespace {

// Sets noBlend on a true-colour image; other images raise 5 only when `othersRaise`.
void SetNoBlend(std::int64_t image, bool given, std::uint8_t noBlend, bool othersRaise) {
    if (ErrorPending()) {
        return;
    }
    const std::int32_t index = ResolveImage(image, given);
    if (index == 0) {
        return;
    }
    ImageSurface& record = ImageRecord(index);
    if (record.mode == ModeTrueColour) {
        record.noBlend = noBlend;
    } else if (othersRaise) {
        RaiseError(IllegalFunctionCall);
    }
}

} // namespace

void EnableBlend(std::int64_t image, bool given) {
    SetNoBlend(image, given, 0, true);
}

void DisableBlend(std::int64_t image, bool given) {
    // Unlike EnableBlend, this passes over palette and text images without raising an error.
    SetNoBlend(image, given, 1, false);
}

void ResetColours() {
    if (ErrorPending()) {
        return;
    }
    ImageSurface& destination = *DestinationImage.Get();
    const ImageKind* kind = FindImageKind(destination.mode);
    if (kind == nullptr) {
        return;
    }
    // The defaults come from the image's mode, so mode 13 goes back to 15 on 0; the palette itself
    // is left alone.
    destination.foreground = kind->foreground;
    destination.background = kind->background;
    destination.drawColour = destination.foreground;
}

} // namespace runtime
