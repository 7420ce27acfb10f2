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
#include "engine/world/projectile.h"
#include "render/iso_project.h"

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

struct FxAnimType;
class PresFx;

// An animation playing on the ground at a point in leptons, `age` ticks old.
struct PresGroundAnim {
  const FxAnimType* type = nullptr;
  double x = 0, y = 0, z = 0;
  std::int32_t age = 0;
};

// A sparkle over an ore cell; it waits `delay` ticks before it starts.
struct PresTwinkle {
  std::int32_t x = 0, y = 0;
  std::int32_t age = 0;
  std::int32_t delay = 0;
};

// The effects layer as far as the world painter and the projectile layer ask it.
class PresEffects {
 public:
  virtual ~PresEffects() = default;
  // True when it drew the projectile at anchor x with its ground and air y.
  virtual bool draw_projectile(SDL_Renderer* r, TextureCache& cache, const World& world,
                               const Projectile& p, int x, int ground_y, int air_y, int w, int h);
  // The screen point of (x, y, z) in leptons, z up from level 0.
  virtual SDL_Point to_screen(const Camera& cam, double x, double y, double z) const;
  // Draws the live particles, particle systems, line trails and debris.
  virtual void draw(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h);

  PresFx* fx = nullptr;  // the animation layer the effects draw through
  std::vector<PresGroundAnim> ground_anims;
  const FxAnimType* twinkle_type = nullptr;
  std::vector<PresTwinkle> twinkles;
  const World* world = nullptr;  // the World the twinkles belong to
};

extern std::vector<PresSinker> g_pres_sinkers;
extern std::map<std::int32_t, PresChute> g_chutes;  // by unit index
// Null when no effects layer runs.
extern PresEffects* g_fx3;

}  // namespace qv7engine
