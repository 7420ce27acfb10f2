#pragma once
// One building of the World on screen: the sprite and frame its state, damage, garrison, gate
// and wall neighbours call for, its shadow, its body in the owner's colours and the art
// animations around it, or its rubble or collapse while it dies.
#include <SDL.h>

#include <vector>

#include "app/texture_cache.h"
#include "engine/world/building.h"
#include "engine/world/iso_project.h"
#include "game/assets/building_assets.h"

namespace qv7engine {

// The sprite a building is drawn with and its frame; `letter` is 'b' for the build-up sprite and
// 'm' for the main one.
struct BuildingSprite {
  const qv7assets::ShpFile* shp = nullptr;
  int frame = 0;
  char letter = 'm';
};

// Whether a dying or dead building shows rubble: the effects layer runs, the building was not
// sold, its type (inside the tables) leaves rubble and its art holds the rubble frame. The World
// keeps no flag for rubble cleared away; a sold building has none.
bool building_leaves_rubble(const Building& b, const BuildingAssets& assets);

// Damaged: a strength above 0 and health at or under strength x `damage_ratio`.
bool building_damaged(const Building& b, double damage_ratio);

// The sprite and frame of a building that is not dying, whose type has art with a main sprite.
// The frame may lie outside the sprite; such a frame is not drawn.
BuildingSprite building_draw_sprite(const Building& b, const BuildingAssets& assets,
                                    double damage_ratio, const std::vector<Building>* all);

// Draws `b` with its foundation's origin on a cell of height `level`, counting it damaged at or
// under `damage_ratio` of its strength, culled against a w by h area. `all`, the World's
// buildings, lets a wall segment find its neighbours; without it walls keep their plain frame.
void draw_building(SDL_Renderer* r, TextureCache& cache, const Building& b,
                   const BuildingAssets& assets, int level, double damage_ratio, const Camera& cam,
                   int w, int h, const std::vector<Building>* all);

// Whether QV7_POS_DBG was set when first asked; read once per process.
bool building_pos_debug();
// Forgets the switch so that the next draw reads the environment again. For tests.
void reset_building_pos_debug();

}  // namespace qv7engine
