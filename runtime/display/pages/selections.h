// The three current images: the destination (written by text output and drawing), the source
// (read by image copies) and the display (the visible page, read by the refresh). Each names an
// image table index and its record; records never move, so the pointers stay valid until the
// record is released. Writer: the program thread (and start-up). The refresh on the main thread
// reads the display.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/display/pages/image_surface.h"

namespace runtime {

struct Selection {
    std::atomic<std::int32_t> index{0};
    std::atomic<ImageSurface*> record{nullptr};

    void Set(std::int32_t tableIndex, ImageSurface* image) {
        record.store(image, std::memory_order_release);
        index.store(tableIndex, std::memory_order_release);
    }
    void Clear() {
        Set(0, nullptr);
    }
    ImageSurface* Get() const {
        return record.load(std::memory_order_acquire);
    }
};

extern Selection DestinationImage;
extern Selection SourceImage;
extern Selection DisplayImage;

} // namespace runtime
