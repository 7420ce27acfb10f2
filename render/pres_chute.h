#pragma once
// The parachute over a falling unit: one frame of its animation at the unit's map place.
#include <SDL.h>

#include "app/texture_cache.h"
#include "engine/world/iso_project.h"
#include "render/pres_fx.h"

namespace qv7engine {

// Draws frame `frame` of `type` for an object of house `house` at map position (x, y) in cells,
// `height` levels up, in a w by h area; in the house's alternate palette when the type asks for
// one. Nothing without a live effects layer (g_fx).
void pres_chute_blit(SDL_Renderer* r, TextureCache& cache, const FxAnimType& type, int frame,
                     double x, double y, int height, int house, const Camera& cam, int w, int h);

}  // namespace qv7engine
