// The table of every image the runtime knows: screen pages and the program's own images. Records
// live in chunks that never move, so a record's address stays valid while the table grows (the
// refresh on the main thread holds the display record while the program thread makes images).
// Released indices are reused last in, first out; the used count never shrinks. The page table
// maps screen page numbers to table indices.
//
// Everything here runs on the program thread (and at start-up); only the selections are read by
// the refresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/display/pages/image_surface.h"

namespace runtime {

inline constexpr std::int32_t ImageTableGrowth = 4096;

// Critical errors (the program ends): no memory for more image records, or for the list of
// released ones.
inline constexpr std::int32_t ImageTableOutOfMemoryError = 502;
inline constexpr std::int32_t ImageFreeListOutOfMemoryError = 503;

// Settings an image kind (a screen mode, or 256 and 32) starts with.
struct ImageKind {
    int mode;
    std::uint8_t bitsPerPixel;
    std::uint8_t bytesPerPixel;
    std::int32_t font;
    std::uint32_t foreground;
    std::uint32_t background;
};

// The kind of a mode number, or nullptr for a number that names no kind (3 to 6, above 13 but
// 32 and 256).
const ImageKind* FindImageKind(int mode);

// Screen page number -> table index; 0 = the page has not been made. Starts with one entry.
extern std::vector<std::int32_t> PageTable;

// The record at a table index below ImageTableUsedCount().
ImageSurface& ImageRecord(std::int32_t index);

// Indices handed out so far (never-used indices start here).
std::int32_t ImageTableUsedCount();

// Whether a table index names a record in use.
bool IsImageInUse(std::int64_t index);

// Takes a zeroed record (the last released one first) and marks it in use. Growing the table
// past its memory raises critical error 502 and gives 0.
std::int32_t AllocateImageRecord();

// Zeroes the record and puts its index on the free list; indices beyond the table or of records
// not in use are ignored. Growing the free list past its memory raises critical error 503.
void ReleaseImageRecord(std::int32_t index);

// Frees the record's buffer and palette when it owns them, then releases it.
void DiscardImageRecord(std::int32_t index);

// Makes a record of the mode's kind over the given pixel memory (nullptr: none yet) with its
// own default palette. Returns the index, or 0 for a size below 1, an unknown mode or no memory.
std::int32_t InitImageRecord(std::uint8_t* memory, int width, int height, int mode);

// InitImageRecord with a buffer of its own: zero pixels, or text cells of a space in light grey
// on black. Returns 0 (and makes nothing) when memory runs out.
std::int32_t NewImage(int width, int height, int mode);

// Puts an image's colours, font, cursor, text view, palette and the size-dependent graphics
// fields back to its kind's defaults and clears its buffer; keeps its buffer, size and mode.
void ResetImageRecord(std::int32_t index);

// A blank text cell: a space, light grey on black, as new text pages are filled.
inline constexpr std::uint8_t BlankCharacter = 0x20;
inline constexpr std::uint8_t BlankAttribute = 0x07;

// Fills `count` text cells from `cells` with spaces in the given attribute.
void FillTextCells(std::uint8_t* cells, std::size_t count, std::uint8_t attribute = BlankAttribute);

// Sets the font and homes the cursor and text view.
void ApplyFont(std::int32_t font, ImageSurface& record);

// Rows of the image's text grid: its height for a text image, else its height in font cells.
int TextGridRows(const ImageSurface& record);

// Columns of the image's text grid: its width for a text image, else its width in font cells,
// or in pixels for a proportional font.
int TextGridColumns(const ImageSurface& record);

// The table index of screen page n, making the page (page 0's size, mode and font, sharing its
// palette) when it does not exist yet. Returns 0 when there is no screen or when memory runs
// out (critical error 502 raised).
std::int32_t EnsurePage(std::int32_t page);

// The table index an image argument names: the destination when not given, table index -image
// for a negative value (raises 258 and gives 0 unless in range and in use), else screen page
// `image` made on demand.
std::int32_t ResolveImage(std::int64_t image, bool given);

// Frees every image and puts the table, the free list, the page table and the selections back
// to start-up: records 0 and 1 reserved, so the first image made is index 2.
void ResetImageTable();

} // namespace runtime
