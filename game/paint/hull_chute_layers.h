#pragma once
// The three layers the world painter draws right after its depth-sorted objects: hulls of
// ships going down, infantry hanging under parachutes with the chutes over them, and every
// projectile in flight. They read the World and the presentation state; they never change
// the World. Main thread.
#include <SDL.h>

#include <vector>

#include "app/texture_cache.h"
#include "engine/world/iso_project.h"
#include "game/assets/map_bundle.h"
#include "game/assets/unit_assets.h"
#include "game/assets/vehicle_assets.h"

namespace qv7engine {

class World;

// How far a hull that started sinking at `start_tick` has gone down at g_pres_tick: at least 1.
int sink_drop_px(std::int64_t start_tick);

void draw_sinking_hulls(SDL_Renderer* r, TextureCache& cache, const Assets& assets,
                        const UnitAssets& units, const World& world, const Camera& cam, int w,
                        int h, const std::vector<VehicleAssets>* vehicles);

void draw_parachutes(SDL_Renderer* r, TextureCache& cache, const Assets& assets,
                     const UnitAssets& units, const World& world, const Camera& cam, int w, int h,
                     const std::vector<VehicleAssets>* vehicles);

void draw_world_projectiles(SDL_Renderer* r, TextureCache& cache, const Assets& assets,
                            const UnitAssets& units, const World& world, const Camera& cam, int w,
                            int h, const std::vector<VehicleAssets>* vehicles);

}  // namespace qv7engine
