#include "render/pres_turrets.h"

namespace qv7engine {

PresTurrets* g_turrets = nullptr;

// The presentation's turret layer keeps the turret art; the plain one has none.
void PresTurrets::draw(SDL_Renderer*, TextureCache&, const World&, const Building&,
                       const std::string&, int, const Camera&, int, int) {}

}  // namespace qv7engine
