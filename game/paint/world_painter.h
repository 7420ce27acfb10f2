#pragma once
// One frame of the battlefield into the renderer's current target: the ground, ore, dressing,
// ground effects, every building, unit and map object back to front, what flies over them,
// light, shroud and fog, and last the per-unit marks and the drag box. It never changes the
// World; every presentation layer whose pointer is null is left out, so the developer modes
// draw with the same function as the match. Main thread.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/texture_cache.h"
#include "engine/world/iso_project.h"
#include "game/assets/building_assets.h"
#include "game/assets/map_bundle.h"
#include "game/assets/ore_art.h"
#include "game/assets/unit_assets.h"
#include "game/assets/vehicle_assets.h"
#include "game/interface/ingame_input.h"

namespace qv7engine {

class World;

// What draw_terrain returned in the last frame (tile images drawn).
extern std::int32_t g_terrain_drawn;

// Draws one w by h frame. `input` null: selection from g_demo_selection, paths for every
// standing unit, plain health bars, no drag box. `vehicles` null: no voxel art found by image.
// `buildings` null: no buildings or map objects, units in draw order without depth keys.
// `ore` null: no ore pass.
void render_world(SDL_Renderer* r, TextureCache& cache, Assets& assets, UnitAssets& units,
                  const World& world, const Camera& cam, int w, int h, const PainterInput* input,
                  const std::vector<VehicleAssets>* vehicles, const BuildingAssets* buildings,
                  const OreArt* ore);

}  // namespace qv7engine
