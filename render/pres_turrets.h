#pragma once
// The turrets the presentation draws over defensive structures (a turret and barrel turned to
// the structure's target). The presentation owns the live layer and publishes it in g_turrets;
// the world painter skips turrets while it is null.
#include <SDL.h>

#include <string>

#include "app/texture_cache.h"
#include "engine/world/building.h"
#include "engine/world/iso_project.h"

namespace qv7engine {

class World;

class PresTurrets {
 public:
  virtual ~PresTurrets() = default;
  // Draws the turret and barrel of `b`, of type `type_id`, standing on a cell of `level`.
  virtual void draw(SDL_Renderer* r, TextureCache& cache, const World& world, const Building& b,
                    const std::string& type_id, int level, const Camera& cam, int w, int h);
};

// Null when no presentation runs. Main thread.
extern PresTurrets* g_turrets;

}  // namespace qv7engine
