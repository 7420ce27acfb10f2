#pragma once
// The footprint of the structure being placed, under the cursor, cell by cell: legal cells and
// blocked ones told apart, with the game's placement sprite or, without it, coloured diamonds.
#include <SDL.h>

#include <optional>
#include <vector>

#include "app/texture_cache.h"
#include "engine/world/building_placement.h"
#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/map_bundle.h"
#include "game/interface/ingame_input.h"

namespace qv7engine {

inline constexpr SDL_Color kPlaceFree{0, 220, 0, 160};
inline constexpr SDL_Color kPlaceBlocked{220, 0, 0, 160};

// Nothing unless the type being placed is one of `buildings`. Without `check` the placement
// test runs for the local house. `assets` is not const: the theater reads its tiles on demand.
void draw_placement_cursor(SDL_Renderer* r, TextureCache& cache, const World& world,
                           const BuildingAssets& buildings, const PainterInput& input, Assets& assets,
                           Camera camera, int view_w, int view_h,
                           const std::optional<PlacementCheck>& check = std::nullopt);

// The sprite part of the cursor: one frame of "place" per footprint cell. False, having drawn
// nothing, without g_fx or when the sprite is missing or has no frames.
bool pres_draw_place_grid(SDL_Renderer* r, TextureCache& cache, Assets& assets,
                          const std::vector<Cellxy>& cells, const PlacementCheck& check,
                          Camera camera, int view_w, int view_h);

// The ramp value of a map cell's tile image (byte 42 of its header); 0 when the cell, the tile
// or the image is missing.
int place_cell_ramp(Assets& assets, int x, int y);

// Forgets the placement sprite, so that the next cursor loads (and logs) it again. For tests.
void reset_place_grid();

}  // namespace qv7engine
