// The per-height-level palettes the map's lighting lends the ground, and the hash that tells
// one set of palettes from another in texture keys.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/pal.h"

namespace qv7engine {

// Borrowed from the caller (one palette per height level, index 0 for level 0), or null.
extern const std::vector<qv7assets::Palette>* g_level_pals;
// The combined hash of g_level_pals; 0 when there are none.
extern uint64_t g_level_sum;

// A 64-bit hash of the palette's 256 colours, FNV-1a over whole colours (red in the low byte).
uint64_t terrain_palette_hash(const qv7assets::Palette& pal);

// Installs the level palettes (a null or empty vector clears them). The caller keeps the vector
// alive while it is installed and clears it before freeing it.
void set_terrain_level_palettes(const std::vector<qv7assets::Palette>* pals);

}  // namespace qv7engine
