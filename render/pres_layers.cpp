#include "render/pres_layers.h"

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

}  // namespace qv7engine
