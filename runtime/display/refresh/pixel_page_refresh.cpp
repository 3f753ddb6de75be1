// Drawing of pixel pages. Palette pages are compared with a shadow of their bytes and palette
// and skipped whole when nothing changed; true-colour pages are copied at every pass.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/refresh/detail/page_drawing.h"

namespace runtime {

// clang-format off
const std::uint32_t Mode10BlinkColours[18] = {
    0x000000, 0x000000, 0x000000, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0x000000, 0x808080, 0xFFFFFF, 0x000000, 0x808080, 0xFFFFFF, 0x000000, 0x808080, 0xFFFFFF,
};
// clang-format on

namespace detail {

namespace {

constexpr int PaletteSize = 256;
constexpr int Mode10BlinkingEntries = 4;
constexpr std::uint32_t Mode10LastAttribute = 8;

struct PixelShadow {
    std::vector<std::uint8_t> bytes; // the page's bytes as last drawn
    std::array<std::uint32_t, PaletteSize> palette{};
    std::vector<std::uint32_t> rowColours; // one page row, reused
};

PixelShadow shadow;

// Mode 10's first four entries blink, switching every 512 ms, by the attribute values that
// entries 4 to 7 hold.
void SetMode10BlinkColours(ImageSurface& page, std::uint32_t ticksMs) {
    const std::uint32_t phase = (ticksMs & 512) != 0 ? 1 : 0;
    for (int entry = 0; entry < Mode10BlinkingEntries; ++entry) {
        const std::uint32_t attribute = page.palette[Mode10BlinkingEntries + entry];
        if (attribute <= Mode10LastAttribute) {
            page.palette[entry] = Mode10BlinkColours[phase * 9 + attribute];
        }
    }
}

std::vector<std::uint32_t>& RowBuffer(int width) {
    if (shadow.rowColours.size() != static_cast<std::size_t>(width)) {
        shadow.rowColours.assign(static_cast<std::size_t>(width), 0);
    }
    return shadow.rowColours;
}

} // namespace

bool DrawPalettePage(ImageSurface& page, const FrameCanvas& canvas, std::uint32_t ticksMs) {
    if (page.pixels == nullptr || page.palette == nullptr) {
        return false;
    }
    if (page.mode == 10) {
        SetMode10BlinkColours(page, ticksMs);
    }
    const std::size_t byteCount = std::size_t{page.width} * page.height;
    const int colourCount = 1 << std::min<int>(page.bitsPerPixel, 8);
    if (shadow.bytes.size() == byteCount && FrameValid != 0 &&
        std::equal(shadow.bytes.begin(), shadow.bytes.end(), page.pixels) &&
        std::equal(page.palette, page.palette + colourCount, shadow.palette.begin())) {
        return false;
    }
    shadow.bytes.assign(page.pixels, page.pixels + byteCount);
    std::copy_n(page.palette, colourCount, shadow.palette.begin());
    std::vector<std::uint32_t>& colours = RowBuffer(page.width);
    for (int row = 0; row < page.height; ++row) {
        const std::uint8_t* bytes = shadow.bytes.data() + std::size_t(row) * page.width;
        for (int x = 0; x < page.width; ++x) {
            colours[x] = shadow.palette[bytes[x]];
        }
        PutPageRow(canvas, 0, row, colours.data(), page.width);
    }
    return true;
}

void DrawTrueColourPage(const ImageSurface& page, const FrameCanvas& canvas) {
    if (page.pixels == nullptr) {
        return;
    }
    std::vector<std::uint32_t>& colours = RowBuffer(page.width);
    const std::size_t rowBytes = std::size_t{page.width} * sizeof(std::uint32_t);
    for (int row = 0; row < page.height; ++row) {
        std::memcpy(colours.data(), page.pixels + row * rowBytes, rowBytes);
        PutPageRow(canvas, 0, row, colours.data(), page.width);
    }
}

void ResetPixelShadow() {
    shadow = PixelShadow{};
}

} // namespace detail
} // namespace runtime
