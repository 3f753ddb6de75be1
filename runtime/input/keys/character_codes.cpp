/*
 * Maps code points to key codes by trying a series of ranges in order, and converts text between
 * unit widths one unit at a time. Both directions of the code page 437 mapping rest on the same
 * table, Cp437ToUnicode: ConvertCharacters indexes it and FindCp437Code searches it.
 */
#include "runtime/input/keys/character_codes.h"

#include <cstring>

#include "runtime/display/fonts/glyphs.h"
#include "runtime/input/keys/key_event_codes.h"

namespace runtime {

namespace {

constexpr std::uint32_t FullWidthFirst = 0xFF01;
constexpr std::uint32_t FullWidthLast = 0xFF5E;
constexpr std::uint32_t FullWidthOffset = 0xFF01 - '!'; // 65248
constexpr std::uint32_t IdeographicSpace = 0x3000;

// The raw unit: a code page 437 byte, or a 16- or 32-bit code unit.
std::uint32_t ReadUnit(const std::uint8_t* bytes, int width) {
    // Any width other than 1 or 2 is read as 4 bytes. The wider units are copied with memcpy, so
    // the text needs no alignment, and are in the machine's own byte order.
    if (width == 1) {
        return bytes[0];
    }
    if (width == 2) {
        std::uint16_t unit = 0;
        std::memcpy(&unit, bytes, sizeof unit);
        return unit;
    }
    std::uint32_t unit = 0;
    std::memcpy(&unit, bytes, sizeof unit);
    return unit;
}

void WriteUnit(std::uint8_t* bytes, int width, std::uint32_t value) {
    if (width == 2) {
        const auto unit = static_cast<std::uint16_t>(value);
        std::memcpy(bytes, &unit, sizeof unit);
    } else {
        std::memcpy(bytes, &value, sizeof value);
    }
}

} // namespace

std::uint8_t FindCp437Code(std::uint32_t codePoint) {
    for (int code = 0; code < 256; ++code) {
        if (Cp437ToUnicode[code] == codePoint) {
            return static_cast<std::uint8_t>(code);
        }
    }
    // 0 also is the code of the table's first entry, so a caller must deal with code point 0
    // itself.
    return 0;
}

std::int32_t CharacterKeyCode(std::uint32_t codePoint) {
    // Taken before the table search, so code point 0 never reaches it and a 0 from the search can
    // only mean that nothing was found.
    if (codePoint < 128) {
        return static_cast<std::int32_t>(codePoint);
    }
    if (const std::uint8_t code = FindCp437Code(codePoint); code != 0) {
        return code;
    }
    if (codePoint >= FullWidthFirst && codePoint <= FullWidthLast) {
        // For example, U+FF21 is 65313, and 65313 - 65248 = 65, the letter A.
        return static_cast<std::int32_t>(codePoint - FullWidthOffset);
    }
    if (codePoint == IdeographicSpace) {
        return ' ';
    }
    return CodeUnicodeBase + static_cast<std::int32_t>(codePoint);
}

std::size_t ConvertCharacters(int sourceWidth, const void* source, std::size_t sourceBytes,
                              int targetWidth, void* target) {
    const auto* from = static_cast<const std::uint8_t*>(source);
    auto* to = static_cast<std::uint8_t*>(target);
    // Trailing bytes that do not make up a whole unit are dropped: 5 bytes of 2-byte units count
    // as 2 units.
    const std::size_t units = sourceBytes / static_cast<std::size_t>(sourceWidth);
    std::size_t written = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t unit = ReadUnit(from + i * sourceWidth, sourceWidth);
        if (unit == 0) {
            break;
        }
        WriteUnit(to + written, targetWidth, sourceWidth == 1 ? Cp437ToUnicode[unit] : unit);
        written += static_cast<std::size_t>(targetWidth);
    }
    // Written even for empty text. Two 1-byte characters converted to 2-byte units return 4 and
    // occupy 6 bytes of the target.
    WriteUnit(to + written, targetWidth, 0);
    return written;
}

} // namespace runtime
