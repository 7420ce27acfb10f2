#include "render/pres_map.h"

namespace qv7engine {

// The presentation's dressing loads the sprites and draws the objects; the plain one has none.
std::shared_ptr<const qv7assets::ShpFile> PresMap::art_shp(const std::string&) { return nullptr; }

void PresMap::draw(SDL_Renderer*, TextureCache&, const World&, const Obj&, const Camera&, int,
                   int) {}

void PresMap::draw_ground(SDL_Renderer*, TextureCache&, const World&, const Camera&, int, int) {}

}  // namespace qv7engine
