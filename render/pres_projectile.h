#pragma once
// A flying projectile drawn with the sprite of its weapon's projectile, turned to its flight.
#include <SDL.h>

#include "app/texture_cache.h"
#include "engine/world/projectile.h"
#include "engine/world/world.h"

namespace qv7engine {

// The sprite frame of a projectile that rotates, from its velocity (leptons per logic frame) on
// screen: 0 flying straight up the screen, counting clockwise over `frame_count` frames.
int projectile_facing_frame(double vx, double vy, double vz, int frame_count);

// Draws the projectile's sprite centred on its screen point (x, y), culled against a w by h
// area; false when nothing was drawn (no presentation, launcher, weapon, image or sprite), and
// the caller then draws its own mark.
bool pres_draw_projectile(SDL_Renderer* r, TextureCache& cache, const World& world,
                          const Projectile& p, int x, int y, int w, int h);

}  // namespace qv7engine
