/*
 * Precomputes two tables for alpha blending, one for the resulting channel and one for the
 * resulting alpha. BuildBlendTables allocates and fills private storage first and only then
 * publishes the two read-only pointers, so a non-null BlendTable means that both tables are
 * complete. ResetBlendTables withdraws the pointers before it frees the storage.
 */
#include "runtime/display/pages/blend_tables.h"

#include <cmath>
#include <memory>
#include <new>

namespace runtime {

namespace {

constexpr std::size_t BlendTableSize = 256 * 256 * 256;
constexpr std::size_t AlphaTableSize = 256 * 256;

std::unique_ptr<std::uint8_t[]> BlendStorage;
std::unique_ptr<std::uint8_t[]> AlphaStorage;

// Rounds to the nearest integer, ties to even: the default rounding of the processor.
std::uint8_t RoundToByte(float value) {
    return static_cast<std::uint8_t>(std::nearbyint(value));
}

// The sums are kept in single precision on purpose: the tables must match, bit for bit, what
// the images of existing programs were drawn with.
void FillBlendTable(std::uint8_t* table) {
    for (int alpha = 0; alpha < 256; ++alpha) {
        const float weight = static_cast<float>(alpha) / 255.0f;
        const float rest = 1.0f - weight;
        for (int source = 0; source < 256; ++source) {
            // Alpha picks a 64 KiB block and source a 256-byte row in it. Alpha 128, source 200
            // over destination 100 gives about 100.39 + 49.80 = 150.20, stored as 150.
            std::uint8_t* row = table + (alpha << 16) + (source << 8);
            const float sourcePart = weight * static_cast<float>(source);
            for (int destination = 0; destination < 256; ++destination) {
                row[destination] = RoundToByte(sourcePart + rest * static_cast<float>(destination));
            }
        }
    }
}

void FillAlphaTable(std::uint8_t* table) {
    for (int over = 0; over < 256; ++over) {
        const float overRest = 1.0f - static_cast<float>(over) / 255.0f;
        for (int under = 0; under < 256; ++under) {
            const float underRest = 1.0f - static_cast<float>(under) / 255.0f;
            // What still shows through both layers is the product of their rests: 128 over 128
            // leaves about 0.498 * 0.498 = 0.248, so the alpha is 191.75, stored as 192.
            table[(over << 8) + under] = RoundToByte((1.0f - overRest * underRest) * 255.0f);
        }
    }
}

} // namespace

const std::uint8_t* BlendTable = nullptr;
const std::uint8_t* AlphaTable = nullptr;

bool BuildBlendTables() {
    if (BlendTable != nullptr) {
        return true;
    }
    std::unique_ptr<std::uint8_t[]> blend(new (std::nothrow) std::uint8_t[BlendTableSize]);
    std::unique_ptr<std::uint8_t[]> alpha(new (std::nothrow) std::uint8_t[AlphaTableSize]);
    // When only one allocation succeeds, its local owner frees it on return, and a later call can
    // try again.
    if (blend == nullptr || alpha == nullptr) {
        return false;
    }
    FillBlendTable(blend.get());
    FillAlphaTable(alpha.get());
    BlendStorage = std::move(blend);
    AlphaStorage = std::move(alpha);
    BlendTable = BlendStorage.get();
    AlphaTable = AlphaStorage.get();
    return true;
}

void ResetBlendTables() {
    BlendTable = nullptr;
    AlphaTable = nullptr;
    BlendStorage.reset();
    AlphaStorage.reset();
}

} // namespace runtime
