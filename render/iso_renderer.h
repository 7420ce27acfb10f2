// The map's ground on screen: every cell's tile image and the part of a cliff or slope that
// rises above it, back to front, only where the camera looks, with the local player's shroud
// and fog applied.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "app/texture_cache.h"
#include "assets/map.h"
#include "assets/pal.h"
#include "assets/theater.h"
#include "engine/world/iso_project.h"
#include "render/terrain_index.h"
#include "render/terrain_list.h"
#include "render/terrain_palettes.h"

namespace qv7engine {

class World;

// Draws the ground of `map` into a view_w by view_h view; returns the number of tile images
// drawn. With a World that keeps shroud, cells `house` has not explored are left out, and with
// fog of war as well, cells it does not see now are darkened by half. Leaves the renderer's
// draw blend mode at blending when it darkened a cell.
int32_t draw_terrain(SDL_Renderer* renderer, TextureCache& cache, const qv7assets::MapFile& map,
                     Theater& theater, const qv7assets::Palette& palette, Camera camera, int32_t view_w,
                     int32_t view_h, const World* world, int32_t house);

// Forgets the kept depth order and ground list and the level palettes (tests; a freed match).
void reset_terrain_caches();

}  // namespace qv7engine
