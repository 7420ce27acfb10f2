#pragma once
// The presentation state the hull, parachute and projectile layers read and keep: the hulls
// still sinking, the parachute of each dropping unit, and the effects layer that draws
// projectiles with their trails. Main thread.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "engine/world/iso_project.h"
#include "engine/world/projectile.h"
#include "render/pres_effects.h"

namespace qv7engine {

class World;

// A ship's hull going down, drawn until the presentation drops it.
struct PresSinker {
  std::int32_t unit = -1;
  std::int64_t start_tick = 0;
  double x = 0, y = 0;  // cells
  std::int32_t level = 0;
  double facing = 0;
  double turret_facing = 0;
  std::int32_t owner = 0;
  std::string image;
};

// The parachute over one unit: when it opened and when the unit landed (-1 while unset).
struct PresChute {
  std::int32_t start_tick = -1;
  std::int32_t landing_tick = -1;
  double x = 0, y = 0;  // cells
  std::int32_t level = 0;
  std::int32_t owner = 0;
};

extern std::vector<PresSinker> g_pres_sinkers;
extern std::map<std::int32_t, PresChute> g_chutes;  // by unit index
// Null when no effects layer runs.
extern PresEffects* g_fx3;

}  // namespace qv7engine
