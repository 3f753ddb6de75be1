// The blending tables of true-colour drawing: a colour of alpha a over a pixel costs two table
// look-ups a channel instead of a multiplication and a division. Built once, before the first
// true-colour image is made; palette-only programs never pay for the 16 MiB.
#pragma once

#include <cstdint>

namespace runtime {

// BlendTable[(a << 16) | (source << 8) | destination]: the channel after a source channel of
// alpha a is put over a destination channel. Null until BuildBlendTables has run.
extern const std::uint8_t* BlendTable;

// AlphaTable[(i << 8) | j]: the alpha of a pixel of alpha j after a colour of alpha i is put
// over it. Null until BuildBlendTables has run.
extern const std::uint8_t* AlphaTable;

// Allocates and fills both tables; later calls do nothing. Returns false when the memory could
// not be had (the tables stay null). Program thread only.
bool BuildBlendTables();

// Frees the tables: back to the start-up state.
void ResetBlendTables();

} // namespace runtime
