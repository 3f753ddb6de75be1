// In-memory images for drawing tests: the game's 320 x 200 four-colour screen and small
// true-colour images, made by hand and set as the destination.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/errors.h"
#include "runtime/display/drawing/pixels.h"
#include "runtime/display/pages/image_surface.h"
#include "runtime/display/pages/selections.h"

namespace runtime {

using Pixel = std::pair<std::int32_t, std::int32_t>; // x, y

struct TestImage {
    std::vector<std::uint32_t> storage; // whole words, so true-colour pixels are aligned
    ImageSurface record;

    TestImage(std::uint16_t width, std::uint16_t height, std::uint8_t bytesPerPixel,
              std::uint16_t mode)
        : storage(std::size_t{width} * height) {
        record.inUse = 1;
        record.width = width;
        record.height = height;
        record.bytesPerPixel = bytesPerPixel;
        record.bitsPerPixel = bytesPerPixel == 1 ? 2 : 32;
        record.colourMask = bytesPerPixel == 1 ? 3 : 0xFFFFFFFF;
        record.mode = mode;
        record.foreground = bytesPerPixel == 1 ? 3 : 0xFFFFFFFF;
        record.pixels = reinterpret_cast<std::uint8_t*>(storage.data());
        record.clipRight = width - 1;
        record.clipBottom = height - 1;
    }
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    std::uint32_t At(std::int32_t x, std::int32_t y) const {
        return ReadPixel(record, x, y);
    }
    // Every pixel that is not 0, by row and then column.
    std::vector<Pixel> Lit() const {
        std::vector<Pixel> lit;
        for (std::int32_t y = 0; y < record.height; ++y) {
            for (std::int32_t x = 0; x < record.width; ++x) {
                if (At(x, y) != 0) {
                    lit.emplace_back(x, y);
                }
            }
        }
        return lit;
    }
};

// A 320 x 200 mode 1 screen (two bits a pixel) as the destination, no error pending.
class DrawingTest : public ::testing::Test {
protected:
    TestImage screen{320, 200, 1, 1};

    void SetUp() override {
        PendingError = 0;
        DestinationImage.Set(1, &screen.record);
    }
    void TearDown() override {
        DestinationImage.Clear();
        PendingError = 0;
    }
};

} // namespace runtime
