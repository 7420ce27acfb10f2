/*
 * Defines the painter's two globals and a render_world that accepts the full argument list and
 * returns without drawing.
 */
#include "game/world_painter.h"

namespace qv7engine {

std::int32_t g_terrain_drawn = 0;
std::vector<std::uint8_t> g_demo_selection;

void render_world(SDL_Renderer*, TextureCache&, Assets&, UnitAssets&, const World&, const Camera&,
                  int, int, const Input*, const std::vector<VehicleAssets>*,
                  const BuildingAssets*, const OreArt*) {}

}  // namespace qv7engine
