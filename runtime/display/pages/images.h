// The program's images and the current selections: making, copying and freeing images, choosing
// which image is drawn into and copied from, and an image's palette, font and blending. Image
// arguments are ImageHandles (negative) or screen page numbers (0 and up, made on demand); an
// image argument not given means the destination.
#pragma once

#include <cstdint>

namespace runtime {

// A new image of the given size; without a mode it takes the destination's mode, palette, font,
// colours, transparent colour, blending and print mode. Raises 5 for a size below 1 (or beyond
// 65535) or an unknown mode. Returns -1 when memory runs out.
std::int32_t CreateImage(std::int32_t width, std::int32_t height, std::int32_t mode,
                         bool modeGiven);

// A new image duplicating the given one (pixels and palette copied; never a screen page).
// Returns -1 when memory runs out.
std::int32_t CopyImage(std::int64_t image, bool given);

// Frees a program image (not a screen page). A freed destination or source falls back to the
// visible page.
void FreeImage(std::int64_t handle, bool given);

void SetSourceImage(std::int64_t image);
void SetDestinationImage(std::int64_t image);

// The negative table index of each selection; answered even while an error is pending.
std::int32_t GetSourceImage();
std::int32_t GetDestinationImage();
std::int32_t GetDisplayImage();

// Stores a raw 0xAARRGGBB colour in palette entry 0 to 255. Page 0's palette is shared by the
// pages made on demand.
void SetPaletteEntry(std::int32_t entry, std::uint32_t colour, std::int64_t image, bool given);

// Sets an image's font: 8, 9, 14, 15, 16, 17 or a loaded TrueType font (else 258); text images
// take monospace fonts only (else 5). On a text screen every page takes the font and keeps its
// cursor and view.
void SetFont(std::int32_t font, std::int64_t image, bool given);

// Alpha blending of a true-colour image on (EnableBlend raises 5 for other images) or off.
void EnableBlend(std::int64_t image, bool given);
void DisableBlend(std::int64_t image, bool given);

// The destination's foreground, background and draw colour back to its kind's defaults.
void ResetColours();

} // namespace runtime
