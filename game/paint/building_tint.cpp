/*
 * Folds height light, iron curtain and flash, in that order, into one brightness. Each step works
 * on the result of the one before, so the flash reacts to a building that already glows. If no
 * step applies, the result is empty rather than a plain tint.
 */
#include "game/paint/building_tint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/world/world.h"
#include "game/paint/unit_painter.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "render/pres_view.h"

namespace qv7engine {

namespace {

constexpr long kPlain = 1000;
constexpr long kFlashStep = 500;
// Above this product the iron curtain's glow saturates at full white.
constexpr long kIronSaturates = 511999;

int dressing_level(int x, int y) {
  const qv7assets::MapFile* map = g_map_dressing ? g_map_dressing->map_ : nullptr;
  const qv7assets::MapCell* c = map ? map->at(x, y) : nullptr;
  return c ? c->level : 0;
}

}  // namespace

std::optional<ObjTint> building_obj_tint(const World& world, const Building& b, int index) {
  if (g_state_world != &world) return std::nullopt;
  long light = kPlain;
  bool tinted = false;
  if (g_light && g_map_dressing && g_map_dressing->map_ && g_light->active_) {
    const double rel = g_light->object_rel(dressing_level(b.cell_x, b.cell_y));
    if (std::fabs(rel - 1.0) > 0.001) {
      light = std::lround(rel * 1000);
      tinted = true;
    }
  }
  if (const long t = b.invulnerable_frames; t > 0) {
    const long f = pres_iron_f256(std::max(0L, long(g_iron_frames) - t), t);
    // The factor counts in 256ths: from plain light, 384 gives 1500, while 512 gives a product of
    // 512000 and saturates.
    light = light * f > kIronSaturates ? 2 * kPlain : light * f / 256;
    tinted = true;
  }
  if (auto it = g_flash_buildings.find(index); it != g_flash_buildings.end()) {
    const std::int64_t d = it->second - painter_frame(world);
    // Bit 1 of the frames left makes the blink: 6, 7, 3 and 2 flash, 5, 4 and 1 do not.
    if (d > 0 && (d & 2)) {
      // Bright light is lowered so the flash stays within white: 1600 becomes 1100, 1500 becomes
      // 2000.
      light = light > 3 * kFlashStep ? light - kFlashStep : light + kFlashStep;
      tinted = true;
    }
  }
  if (!tinted) return std::nullopt;
  return light_tint(light);
}

}  // namespace qv7engine
