/*
 * Keeps image records in fixed-size chunks addressed by a single index, and hands indices out from
 * a free list or, when that is empty, from the end of the used range. NewImage builds on
 * InitImageRecord, which builds on AllocateImageRecord; DiscardImageRecord frees what a record
 * owns and then releases its index. The ownership bits in a record's flags decide who frees a
 * buffer or palette, which lets screen pages share the palette of page 0. ResolveImage turns a
 * program's image argument into an index, making missing pages through EnsurePage.
 */
#include "runtime/display/pages/image_table.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "runtime/core/errors.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/pages/blend_tables.h"
#include "runtime/display/pages/palettes.h"
#include "runtime/display/pages/selections.h"

namespace runtime {

std::vector<std::int32_t> PageTable(1, 0);

namespace {

// Mode, bitsPerPixel, bytesPerPixel, font, foreground, background.
constexpr ImageKind ImageKinds[] = {
    {0,              16, 2, 16, 7,          0         },
    {1,              2,  1, 8,  3,          0         },
    {2,              1,  1, 8,  1,          0         },
    {7,              4,  1, 8,  15,         0         },
    {8,              4,  1, 8,  15,         0         },
    {9,              4,  1, 14, 15,         0         },
    {10,             2,  1, 14, 3,          0         },
    {11,             1,  1, 16, 1,          0         },
    {12,             4,  1, 16, 15,         0         },
    {13,             8,  1, 8,  15,         0         },
    {ModeTrueColour, 32, 4, 16, 0xFFFFFFFF, 0xFF000000},
    {Mode8BitImage,  8,  1, 16, 15,         0         },
};

// Records 0 and 1 are taken at start-up and never handed out, so no image is index 0 (which
// means "none") or 1 (whose handle -1 means "creation failed").
constexpr std::int32_t ReservedRecords = 2;

// Chunks are never moved or freed while the program runs; the chunk directory is fixed so that
// growing the table moves nothing either.
constexpr std::int32_t MaximumChunks = 4096;

// Only chunks below chunkCount are allocated. usedCount is a high-water mark that still counts
// released records; the indices of those wait in the first freeCount entries of freeList.
struct ImageTableState {
    std::unique_ptr<ImageSurface[]> chunks[MaximumChunks];
    std::int32_t chunkCount = 0;
    std::int32_t usedCount = ReservedRecords;
    std::unique_ptr<std::int32_t[]> freeList;
    std::int32_t freeCount = 0;
    std::int32_t freeCapacity = 0;
};

// Never destroyed: the images live until the process exits, and destroying the table at exit
// would only cut the records off from the buffers and palettes they own.
ImageTableState& Table = *new ImageTableState;

bool AddChunk() {
    if (Table.chunkCount == MaximumChunks) {
        return false;
    }
    std::unique_ptr<ImageSurface[]> chunk(new (std::nothrow) ImageSurface[ImageTableGrowth]());
    if (chunk == nullptr) {
        return false;
    }
    Table.chunks[Table.chunkCount++] = std::move(chunk);
    return true;
}

bool GrowFreeList() {
    const std::int32_t capacity = Table.freeCapacity + ImageTableGrowth;
    std::unique_ptr<std::int32_t[]> grown(new (std::nothrow) std::int32_t[capacity]);
    // On failure the old list and its capacity are untouched, so the indices already released stay
    // available.
    if (grown == nullptr) {
        return false;
    }
    std::copy(Table.freeList.get(), Table.freeList.get() + Table.freeCount, grown.get());
    Table.freeList = std::move(grown);
    Table.freeCapacity = capacity;
    return true;
}

std::size_t BufferBytes(const ImageSurface& record) {
    // Widening the first factor makes the whole product size_t: 40000 x 40000 x 4 bytes is 6.4
    // billion, too much for a 32-bit int.
    return std::size_t{record.width} * record.height * record.bytesPerPixel;
}

void ClearBuffer(ImageSurface& record) {
    if (record.pixels == nullptr) {
        return;
    }
    if (record.isText != 0) {
        FillTextCells(record.pixels, std::size_t{record.width} * record.height);
    } else {
        std::memset(record.pixels, 0, BufferBytes(record));
    }
}

// Steps shared by a new record and a reset one: depth, colours, font, cursor and text view.
void ApplyKind(ImageSurface& record, const ImageKind& kind) {
    record.bitsPerPixel = kind.bitsPerPixel;
    record.bytesPerPixel = kind.bytesPerPixel;
    record.font = kind.font;
    record.foreground = kind.foreground;
    record.background = kind.background;
    record.drawColour = kind.foreground;
    record.printMode = 3;
    record.drawAngle = 0;
    record.drawScale = 1.0;
    // This must be settled before ApplyFont runs below, because the text view's height is counted
    // in cells or in pixels depending on isText.
    record.isText = kind.mode == 0 ? 1 : 0;
    if (record.isText != 0) {
        record.cursorVisible = 0;
        record.cursorStart = 4;
        record.cursorStop = 4;
    }
    // Shifting a 32-bit one by 32 is undefined, so that depth gets its mask directly; 4 bits give
    // 15 and 16 bits give 65535.
    record.colourMask = kind.bitsPerPixel > 31 ? 0xFFFFFFFFu : (1u << kind.bitsPerPixel) - 1;
    ApplyFont(kind.font, record);
}

// The graphics fields that follow the image's size; the others start at zero.
void ApplyPixelGeometry(ImageSurface& record) {
    // An image of 320 x 200 starts with its last point at 160, 100 and an inclusive view ending at
    // 319, 199.
    record.lastX = static_cast<float>(record.width / 2);
    record.lastY = static_cast<float>(record.height / 2);
    record.clipRight = record.width - 1;
    record.clipBottom = record.height - 1;
    record.scaleX = 1;
    record.scaleY = 1;
    record.windowRight = static_cast<float>(record.width - 1);
    record.windowBottom = static_cast<float>(record.height - 1);
}

} // namespace

const ImageKind* FindImageKind(int mode) {
    for (const ImageKind& kind : ImageKinds) {
        if (kind.mode == mode) {
            return &kind;
        }
    }
    return nullptr;
}

ImageSurface& ImageRecord(std::int32_t index) {
    // Index 5000 lies in chunk 1 at slot 904. Nothing is checked here, so the chunk must already
    // exist.
    return Table.chunks[index / ImageTableGrowth][index % ImageTableGrowth];
}

std::int32_t ImageTableUsedCount() {
    return Table.usedCount;
}

std::int32_t AllocateImageRecord() {
    std::int32_t index = 0;
    if (Table.freeCount > 0) {
        // A record was zeroed when its index went onto the list, so it needs no clearing now.
        index = Table.freeList[--Table.freeCount];
    } else {
        // At start-up no chunk exists and usedCount is already 2, so the first allocation adds
        // chunk 0 and returns index 2.
        if (Table.usedCount >= Table.chunkCount * ImageTableGrowth && !AddChunk()) {
            RaiseError(ImageTableOutOfMemoryError);
            return 0;
        }
        index = Table.usedCount++;
    }
    ImageRecord(index).inUse = 1;
    return index;
}

bool IsImageInUse(std::int64_t index) {
    // The chunk test matters while the table is empty: indices 0 and 1 are below usedCount then,
    // but there is no chunk to read them from.
    return index >= 0 && index < Table.usedCount && index / ImageTableGrowth < Table.chunkCount &&
           ImageRecord(static_cast<std::int32_t>(index)).inUse != 0;
}

void ReleaseImageRecord(std::int32_t index) {
    if (!IsImageInUse(index)) {
        return;
    }
    // Room on the list is secured before the record is zeroed; if that fails the record stays in
    // use and its index is not lost.
    if (Table.freeCount == Table.freeCapacity && !GrowFreeList()) {
        RaiseError(ImageFreeListOutOfMemoryError);
        return;
    }
    ImageRecord(index) = ImageSurface{};
    Table.freeList[Table.freeCount++] = index;
}

void DiscardImageRecord(std::int32_t index) {
    ImageSurface& record = ImageRecord(index);
    if ((record.flags & OwnsPixels) != 0) {
        delete[] record.pixels;
    }
    if ((record.flags & OwnsPalette) != 0) {
        delete[] record.palette;
    }
    // The pointers and ownership bits go before the release, because a release that fails leaves
    // the record in place and it must not refer to freed memory.
    record.pixels = nullptr;
    record.palette = nullptr;
    record.flags &= ~(OwnsPixels | OwnsPalette);
    ReleaseImageRecord(index);
}

// The record does not own the given memory, since OwnsPixels stays clear; a caller that wants it
// freed with the record sets the bit itself, as NewImage does.
std::int32_t InitImageRecord(std::uint8_t* memory, int width, int height, int mode) {
    const ImageKind* kind = FindImageKind(mode);
    if (width < 1 || height < 1 || kind == nullptr) {
        return 0;
    }
    const std::int32_t index = AllocateImageRecord();
    if (index == 0) {
        return 0;
    }
    ImageSurface& record = ImageRecord(index);
    record.pixels = memory;
    record.width = static_cast<std::uint16_t>(width);
    record.height = static_cast<std::uint16_t>(height);
    record.mode = static_cast<std::uint16_t>(mode);
    // Size comes before kind: ApplyKind ends in ApplyFont, which works out the text view from the
    // record's height.
    ApplyKind(record, *kind);
    if (mode != ModeTrueColour) {
        record.palette = new (std::nothrow) std::uint32_t[PaletteEntries]();
        if (record.palette == nullptr) {
            // A plain release is enough here, as the record owns nothing yet and the pixel memory
            // stays with the caller.
            ReleaseImageRecord(index);
            return 0;
        }
        record.flags |= OwnsPalette;
        LoadDefaultPalette(record);
        record.transparentColour = -1;
    }
    if (record.isText == 0) {
        ApplyPixelGeometry(record);
    }
    return index;
}

std::int32_t NewImage(int width, int height, int mode) {
    // Drawing on a true-colour image blends through the tables: no image without them.
    if (mode == ModeTrueColour && !BuildBlendTables()) {
        return 0;
    }
    const std::int32_t index = InitImageRecord(nullptr, width, height, mode);
    if (index == 0) {
        return 0;
    }
    ImageSurface& record = ImageRecord(index);
    record.pixels = new (std::nothrow) std::uint8_t[BufferBytes(record)];
    if (record.pixels == nullptr) {
        // The palette made by InitImageRecord is already owned by the record, so the discard frees
        // it as well.
        DiscardImageRecord(index);
        return 0;
    }
    record.flags |= OwnsPixels;
    ClearBuffer(record);
    return index;
}

void ResetImageRecord(std::int32_t index) {
    ImageSurface& record = ImageRecord(index);
    const ImageKind* kind = FindImageKind(record.mode);
    if (kind == nullptr) {
        return;
    }
    ApplyKind(record, *kind);
    if (record.mode != ModeTrueColour) {
        LoadDefaultPalette(record);
        record.transparentColour = -1;
    }
    if (record.isText == 0) {
        ApplyPixelGeometry(record);
    }
    ClearBuffer(record);
}

int TextGridRows(const ImageSurface& record) {
    if (record.isText != 0) {
        return record.height;
    }
    // The lower bound of 1 avoids a division by zero for a font number with no height entered.
    return record.height / std::max(FontHeights[record.font], 1);
}

int TextGridColumns(const ImageSurface& record) {
    if (record.isText != 0 || FontWidths[record.font] == 0) {
        return record.width;
    }
    return record.width / FontWidths[record.font];
}

void ApplyFont(std::int32_t font, ImageSurface& record) {
    record.font = font;
    record.cursorColumn = 1;
    record.cursorRow = 1;
    record.viewTop = 1;
    // The bottom row is left out of the view: 200 pixels in 8-pixel cells are 25 rows, so the view
    // ends at 24. An image with a single row keeps that row.
    record.viewBottom = static_cast<std::int16_t>(std::max(TextGridRows(record) - 1, 1));
}

std::int32_t EnsurePage(std::int32_t page) {
    if (PageTable[0] == 0) {
        return 0; // no screen yet: pages take their shape from page 0
    }
    if (static_cast<std::size_t>(page) >= PageTable.size()) {
        try {
            // Page numbers skipped on the way get 0, meaning not made: asking for page 3 first
            // leaves pages 1 and 2 empty until they are asked for.
            PageTable.resize(static_cast<std::size_t>(page) + 1, 0);
        } catch (const std::bad_alloc&) {
            RaiseError(ImageTableOutOfMemoryError);
            return 0;
        }
    }
    if (PageTable[page] != 0) {
        return PageTable[page];
    }
    // This reference survives the allocation in NewImage because chunks never move.
    const ImageSurface& first = ImageRecord(PageTable[0]);
    const std::int32_t index = NewImage(first.width, first.height, first.mode);
    if (index == 0) {
        RaiseError(ImageTableOutOfMemoryError);
        return 0;
    }
    ImageSurface& record = ImageRecord(index);
    if (record.mode != ModeTrueColour) {
        // Pages made on demand follow page 0's palette.
        delete[] record.palette;
        // Without clearing the bit, discarding this page would free the palette that page 0 still
        // owns.
        record.flags &= ~OwnsPalette;
        record.palette = first.palette;
    }
    record.flags |= IsScreenPage;
    ApplyFont(first.font, record);
    PageTable[page] = index;
    return index;
}

std::int32_t ResolveImage(std::int64_t image, bool given) {
    if (!given) {
        return DestinationImage.index;
    }
    if (image >= 0) {
        if (image > INT32_MAX) {
            RaiseError(IllegalFunctionCall);
            return 0;
        }
        return EnsurePage(static_cast<std::int32_t>(image));
    }
    // The lower limit keeps the negated value within 32 bits. Image -5 names index 5, while -1,
    // the handle of a failed creation, names a reserved index that allocation never returns.
    if (image < -std::int64_t{INT32_MAX} || !IsImageInUse(-image)) {
        RaiseError(InvalidHandle);
        return 0;
    }
    return static_cast<std::int32_t>(-image);
}

void ResetImageTable() {
    // The selections hold record addresses, so they are cleared before the records and chunks go
    // away.
    DestinationImage.Clear();
    SourceImage.Clear();
    DisplayImage.Clear();
    for (std::int32_t index = ReservedRecords; index < Table.usedCount; ++index) {
        // Records already released have no ownership bits and are ignored by the release. A shared
        // palette is freed once, through the one page that owns it.
        DiscardImageRecord(index);
    }
    for (std::int32_t chunk = 0; chunk < Table.chunkCount; ++chunk) {
        Table.chunks[chunk].reset();
    }
    Table.chunkCount = 0;
    Table.usedCount = ReservedRecords;
    Table.freeList.reset();
    Table.freeCount = 0;
    Table.freeCapacity = 0;
    // The first block of the free list is set up in advance; if that fails, the next release tries
    // again.
    GrowFreeList();
    PageTable.assign(1, 0);
}

void FillTextCells(std::uint8_t* cells, std::size_t count, std::uint8_t attribute) {
    for (std::size_t i = 0; i < count; ++i) {
        // A cell is two bytes, character then attribute, so an 80 x 25 page takes 2000 cells and
        // 4000 bytes.
        cells[2 * i] = BlankCharacter;
        cells[2 * i + 1] = attribute;
    }
}

} // namespace runtime
