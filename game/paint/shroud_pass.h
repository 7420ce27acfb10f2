#pragma once
// The shroud and fog passes of the world painter: black over unexplored cells, dark fog over
// explored cells not seen now, with soft edges picked from the eight neighbours.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "app/texture_cache.h"
#include "assets/map.h"
#include "assets/shp.h"
#include "engine/world/world.h"

namespace qv7engine {

// The shroud and fog edge sprites; the presentation sets them, null while it has none.
extern const qv7assets::ShpFile* g_shroud_shp;
extern const qv7assets::ShpFile* g_fog_shp;

namespace pres_shroud {
// By neighbour mask: 255 nothing, 254 the full cover, else the edge frame to draw.
extern const std::array<std::uint8_t, 256> kLut;
inline constexpr std::uint8_t kNone = 255;
inline constexpr std::uint8_t kFull = 254;
}  // namespace pres_shroud

// Bit set for each neighbour of (x, y) that `g_local_house` has not explored (fog false) or
// does not see now (fog true): 0x01 (x+1, y-1), 0x02 (x+1, y), 0x04 (x+1, y+1), 0x08 (x, y+1),
// 0x10 (x-1, y+1), 0x20 (x-1, y), 0x40 (x-1, y-1), 0x80 (x, y-1).
std::uint8_t shroud_mask(const World& world, int x, int y, bool fog);

// The 60 by 30 black diamond, alpha 255 ("shroud:dsolid") or 123 ("shroud:dfog") inside and
// 0 outside, as RGBA bytes.
std::array<std::uint8_t, 60 * 30 * 4> shroud_cover_rgba(std::uint8_t alpha);

// One cell of the shroud pass (fog false, sprite g_shroud_shp) or of the fog pass (fog true,
// sprite g_fog_shp); call it through for_each_visible_cell with a margin of 2.
struct ShroudPass {
  bool fog = false;
  const World* world = nullptr;
  TextureCache* cache = nullptr;
  const qv7assets::ShpFile* sprite = nullptr;  // may be null: no edges
  SDL_Renderer* renderer = nullptr;

  void operator()(const qv7assets::MapCell& cell, int32_t sx, int32_t sy) const;
};

inline constexpr int32_t kShroudPassMargin = 2;

}  // namespace qv7engine
