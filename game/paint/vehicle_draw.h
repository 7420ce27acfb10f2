#pragma once
// One voxel vehicle of the World on screen: its shadow, its hull at the unit's facing in the
// owner's colours (lifted in flight, lowered while it sinks, tilted on a slope, or the spawner's
// empty hull), its turret and barrel, and, when no presentation runs, its death explosion and a
// plain muzzle flash. The unit painter settles tint and art before the call. Main thread.
#include <SDL.h>

#include <cstdint>

#include "app/texture_cache.h"
#include "engine/world/iso_project.h"
#include "game/assets/vehicle_assets.h"
#include "render/voxel_raster.h"

namespace qv7engine {

struct Unit;

// Published by the painter before each call: the unit's index in the World (-1 for a copy
// drawn in its place) and how many pixels a sinking hull has gone down (0 normally).
extern std::int32_t g_draw_unit_idx;
extern std::int32_t g_sink_drop_px;

// The unit state the vehicle drawing reads beyond the plain fields of the Unit.
struct VehicleMarks {
  bool pitched = false;
  double pitch = 0;  // radians
  bool shadowless = false;
  bool sinking = false;
  bool crashing = false;
  std::int32_t spawn_capacity = 0;
  std::int32_t spawns_aboard = 0;
  std::int32_t charge = 0;
  std::int32_t charge_max = 0;
  bool weapon_switch = false;
  std::int32_t weapon_index = 0;
};

// The marks as the World's unit holds them.
VehicleMarks vehicle_marks(const Unit& u);

void draw_vehicle_unit(SDL_Renderer* r, TextureCache& cache, const Unit& u,
                       const VehicleAssets& va, const Camera& cam, int view_w, int view_h);
// As above with the marks given.
void draw_vehicle_unit(SDL_Renderer* r, TextureCache& cache, const Unit& u, const VehicleMarks& m,
                       const VehicleAssets& va, const Camera& cam, int view_w, int view_h);

// The jumpjet's up-and-down sway in pixels at this presentation tick, from its rules section
// (read once per section while the rules are set); 0 without rules.
int pres_jumpjet_wobble_px(int index, const Unit& u);

// Which turret a multi-turret type shows: 0 the standard one, k >= 1 extra turret k.
int pres_turret_index(const Unit& u, const VehicleAssets& va);
int pres_turret_index(const Unit& u, const VehicleMarks& m, const VehicleAssets& va);

// Extra turret k (1..number of extra turrets) at turret facing index `facing` and animation
// frame `frame`, in house `owner`'s colours, rendered once for the process.
const VoxelSprite& vxl_alt_turret(const VehicleAssets& va, int k, int owner, int facing,
                                  int frame);

// Whether the barrel goes under the turret at this turret facing: it points away from the view.
bool barrel_before_turret(double turret_facing);

// Forgets the pitched, alternate-hull and extra-turret poses and the rules read per section.
// For tests.
void reset_vehicle_draw_caches();

}  // namespace qv7engine
