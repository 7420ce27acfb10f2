#pragma once
// The ore pass of the world painter: one ore or gem sprite per visible explored ore cell, its
// frame from the cell's density and its variant from the slope under it or a hash of the cell.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "app/texture_cache.h"
#include "assets/map.h"
#include "assets/pal.h"
#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "game/assets/map_bundle.h"
#include "game/assets/ore_art.h"

namespace qv7engine {

// The map and theater bundle of the frame being painted; the world painter stores it first
// thing each frame. Null when none (the ore variants then come from the cell hash alone).
extern Assets* g_pres_assets;

// The body frame shown for `density` on a sprite of `frame_count` frames: the first half of the
// frames are the body (all of them up to 3), denser cells show the last body frame; -1 for a
// sprite without frames.
int ore_body_frame(int frame_count, int density);

// The sprite variant (0..19) of the ore or gem cell (x, y).
int ore_variant(const OreField& ore, int x, int y);

// "ore:<theater extension>:<gem>:<variant>:<frame>".
std::string ore_tex_key(bool gem, int variant, int frame);

// One cell of the ore pass, bound to what the painter hands it; call it through
// for_each_visible_cell with a margin of 48. `world` may be null (no exploration test).
struct OrePass {
  SDL_Renderer* renderer = nullptr;
  TextureCache* cache = nullptr;
  const OreField* ore = nullptr;
  const World* world = nullptr;
  const OreArt* art = nullptr;
  const qv7assets::Palette* palette = nullptr;
  Camera camera;
  int w = 0;
  int h = 0;

  void operator()(const qv7assets::MapCell& cell, int32_t sx, int32_t sy) const;
};

inline constexpr int32_t kOrePassMargin = 48;

}  // namespace qv7engine
