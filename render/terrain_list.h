// The map's ground as a list ready to draw: one item per cell record in drawing order, and one
// slot per distinct tile image with its textures, pinned in the texture cache. Built once per
// map, theater, cache generation and palette, then reused every frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/texture_cache.h"
#include "assets/map.h"
#include "assets/pal.h"
#include "assets/theater.h"

namespace qv7engine {

// One cell record, placed; at the same position as its record in MapIndex::order.
struct TerrainItem {
  int32_t x = 0;  // the cell box's top-left corner, without camera
  int32_t y = 0;
  uint16_t tile_w = 0;
  uint16_t tile_h = 0;
  int16_t extra_dx = 0;  // of the extra image, from the tile image's corner
  int16_t extra_dy = 0;
  uint16_t extra_w = 0;  // 0 without an extra image
  uint16_t extra_h = 0;
  int32_t slot = -1;  // -1: nothing to draw
  int16_t cell_x = 0;
  int16_t cell_y = 0;
  uint8_t level = 0;
};

// One distinct (tile, sub-tile, level palette) and its textures, owned by the cache.
struct TerrainSlot {
  int32_t tile = 0;
  uint8_t sub_tile = 0;
  int32_t level_pal = -1;  // index into g_level_pals, -1 for none
  SDL_Texture* texture = nullptr;
  SDL_Texture* extra = nullptr;
};

struct TerrainList {
  // Identity of what it was built for; compared, never followed.
  const qv7assets::MapFile* map = nullptr;
  std::size_t count = 0;
  const qv7assets::MapCell* base = nullptr;
  const Theater* theater = nullptr;
  uint64_t generation = 0;   // of the texture cache
  uint64_t palette_key = 0;  // tile palette hash ^ g_level_sum

  std::vector<TerrainItem> items;
  std::vector<TerrainSlot> slots;
  // How far every item reaches above (pad_top <= 0) and below its cell box's top.
  int32_t pad_top = 0;
  int32_t pad_bottom = 30;
  int32_t fallbacks = 0;
  // Every slot's tile texture has been asked for since the list was built.
  bool textures_made = false;
};

// Cells drawn with the fallback tile in the last list build.
extern int32_t g_terrain_fallbacks;
// List builds so far; a change tells a caller that the list was rebuilt.
extern uint64_t g_terrain_builds;

// The list of `map`, rebuilt when the map, its records, the theater, the cache's generation,
// the tile palette or the level palettes changed. Extra textures are made while it is built.
TerrainList& terrain_list(TextureCache& cache, const qv7assets::MapFile& map, Theater& theater,
                          const qv7assets::Palette& palette);

// The slot's tile image and its extra image, made and pinned on first use; null when the
// template cannot be had or the image is empty.
SDL_Texture* slot_texture(TextureCache& cache, Theater& theater, const qv7assets::Palette& palette,
                          TerrainSlot& slot);
SDL_Texture* extra_texture(TextureCache& cache, Theater& theater, const qv7assets::Palette& palette,
                           TerrainSlot& slot);

// Builds the list and every slot's tile texture ahead of the first frame.
void prewarm_terrain(TextureCache& cache, const qv7assets::MapFile& map, Theater& theater,
                     const qv7assets::Palette& palette);

int32_t terrain_fallback_cells();

// Forgets the kept list (tests; a freed map or theater).
void reset_terrain_list();

}  // namespace qv7engine
