#include "render/house_draw.h"

#include "engine/world/house_colors.h"
#include "engine/world/world.h"

namespace qv7engine {

const World* g_color_world = nullptr;

void set_color_world(const World* world) { g_color_world = world; }

qv7assets::Palette house_draw_palette(const qv7assets::Palette& palette, int house) {
  if (g_color_world) return g_color_world->house_palette(palette, house);
  return pal_for_house(palette, house);
}

int house_draw_key(int house) {
  // Offset by 10 so that a chosen colour never meets the two fixed schemes' keys.
  if (g_color_world && g_color_world->houses_configured_) return g_color_world->house_color(house) + 10;
  return house == 1 ? 1 : 0;
}

}  // namespace qv7engine
