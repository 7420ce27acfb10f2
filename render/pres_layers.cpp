#include "render/pres_layers.h"

#include <cmath>

namespace qv7engine {

std::vector<PresSinker> g_pres_sinkers;
std::map<std::int32_t, PresChute> g_chutes;
PresEffects* g_fx3 = nullptr;

// The presentation's effects layer draws its own projectiles; the plain one leaves them to
// the sprite painter.
bool PresEffects::draw_projectile(SDL_Renderer*, TextureCache&, const World&, const Projectile&,
                                  int, int, int, int, int) {
  return false;
}

// A level (104 leptons) lifts a point 15 pixels, as the ground's levels do.
SDL_Point PresEffects::to_screen(const Camera& cam, double x, double y, double z) const {
  const double cx = x / 256.0, cy = y / 256.0;
  return {static_cast<int>(std::lround((cx - cy) * 30)) + cam.x + 30,
          static_cast<int>(std::lround((cx + cy) * 15 - z * 15.0 / 104.0)) + cam.y + 15};
}

void PresEffects::draw(SDL_Renderer*, TextureCache&, const Camera&, int, int) {}

}  // namespace qv7engine
