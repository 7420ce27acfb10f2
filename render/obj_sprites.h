#pragma once
// Single objects put on screen at their anchor: a sprite-drawn unit's frame in its house's
// colours, and a pre-rendered voxel image. Both draw through the texture cache under the
// current object tint and skip objects wholly outside the view.
#include <SDL.h>

#include <string_view>

#include "app/texture_cache.h"
#include "assets/pal.h"
#include "assets/shp.h"
#include "engine/world/iso_project.h"
#include "render/voxel_raster.h"

namespace qv7engine {

struct Unit;

// The unit's frame (its sprite frame index), centred over the sprite's canvas at its anchor, in
// the colours of its house (a disguised unit: its disguise's type and house), palette index 12
// a half-transparent shadow. False when the index is outside the sprite or the frame lies wholly
// outside the view.
bool draw_unit(SDL_Renderer* r, TextureCache& cache, const Unit& u, const qv7assets::ShpFile& shp,
               const qv7assets::Palette& palette, const Camera& cam, int view_w, int view_h);

// The sprite with its hot spot on the anchor of (x, y, level) raised by `lift` pixels, its
// texture cached under `key`. False for an empty sprite, one with fewer pixels
// than its size, or one wholly outside the view.
bool draw_voxel_sprite(SDL_Renderer* r, TextureCache& cache, std::string_view key,
                       const VoxelSprite& sprite, double x, double y, int level, const Camera& cam,
                       int view_w, int view_h, int lift);

}  // namespace qv7engine
