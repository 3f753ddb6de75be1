// The record of one image: a rectangle of text cells or of pixels with its colours, palette,
// font, text cursor, text view, graphics view and coordinate window. Screen pages and the
// program's own images are all ImageSurface records of the image table.
#pragma once

#include <cstdint>

namespace runtime {

// Bit values of ImageSurface::flags.
inline constexpr std::uint32_t OwnsPalette = 1;  // the palette is freed with the record
inline constexpr std::uint32_t IsScreenPage = 2; // the record is a page of the screen
inline constexpr std::uint32_t OwnsPixels = 4;   // the buffer is freed with the record

// Image kinds that are not legacy screen modes.
inline constexpr int Mode8BitImage = 256;
inline constexpr int ModeTrueColour = 32;

// A record not in use is all zeros.
struct ImageSurface {
    std::uint8_t inUse = 0;
    std::uint8_t isText = 0;        // text image (mode 0): width and height count cells
    std::uint16_t width = 0;        // pixels across; columns for a text image
    std::uint16_t height = 0;       // pixels down; rows for a text image
    std::uint8_t bytesPerPixel = 0; // 1 palette, 2 text cell, 4 true colour
    std::uint8_t bitsPerPixel = 0;  // 1, 2, 4 or 8 palette; 16 text; 32 true colour
    std::uint32_t colourMask = 0;   // (1 << bitsPerPixel) - 1, all ones for 32
    std::uint16_t mode = 0;         // screen mode made for, or 256 / 32
    std::uint32_t foreground = 0;   // palette index, or 0xAARRGGBB for true colour
    std::uint32_t background = 0;
    std::uint32_t drawColour = 0; // colour of the last line, box or circle
    std::int32_t font = 0;
    std::int16_t viewTop = 0; // text view rows, 1-based, inclusive
    std::int16_t viewBottom = 0;
    std::int16_t cursorColumn = 0; // 1-based
    std::int16_t cursorRow = 0;    // 1-based
    std::uint8_t cursorVisible = 0;
    std::uint8_t cursorStart = 0; // cursor start and stop line within the cell
    std::uint8_t cursorStop = 0;
    std::uint8_t* pixels = nullptr; // width x height items of bytesPerPixel, no padding
    std::uint32_t flags = 0;
    std::uint32_t* palette = nullptr; // 256 x 0xAARRGGBB; none for true colour
    std::int32_t transparentColour = 0;
    std::uint8_t noBlend = 0;     // true colour: store pixels without alpha blending
    std::uint8_t wrapPending = 0; // the last column was filled; next character wraps first
    std::uint8_t printMode = 0;   // glyphs on pixel images: 1 ink, 2 background, 3 both
    std::int32_t clipLeft = 0;    // graphics view in pixels, inclusive
    std::int32_t clipTop = 0;
    std::int32_t clipRight = 0;
    std::int32_t clipBottom = 0;
    std::int32_t viewOriginX = 0; // added to drawing coordinates in coordinate modes 1, 2
    std::int32_t viewOriginY = 0;
    float lastX = 0; // last graphics point, in program coordinates
    float lastY = 0;
    std::uint8_t coordinateMode = 0; // 0 pixels, 1 view origin, 2 coordinate window
    float scaleX = 0;
    float scaleY = 0;
    float offsetX = 0;
    float offsetY = 0;
    float windowLeft = 0;
    float windowTop = 0;
    float windowRight = 0;
    float windowBottom = 0;
    double drawAngle = 0;
    double drawScale = 0;
};

} // namespace runtime
