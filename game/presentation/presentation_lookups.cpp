/*
 * Small lookups for the presentation code that give a neutral value when the palette, map or rules
 * are not there.
 */
#include <cmath>

#include "assets/map.h"
#include "render/pres_log.h"
#include "game/presentation/presentation.h"

namespace qv7engine {

// Magenta stands in when no palette is set.
uint32_t Presentation::house_color(const World& world, int house) const {
  if (!palette_) return pres_rgba(255, 0, 255, 255);
  const qv7assets::Palette remapped = world.house_palette(*palette_, house);
  const qv7assets::Palette::Color c = remapped[24];
  return pres_rgba(c.r, c.g, c.b, 255);
}

// Rounds to the nearest cell; a position off the map is level 0.
int Presentation::level_at(const World& world, double x, double y) const {
  if (!world.map_) return 0;
  const qv7assets::MapCell* cell = world.map_->at(int(std::lround(x)), int(std::lround(y)));
  return cell ? cell->level : 0;
}

// General takes precedence over AudioVisual, and only the first item of a comma list is returned.
std::string Presentation::gen_s(std::string_view key) const {
  if (!rules_ini_) return {};
  std::string value = pres_clean(rules_ini_->get("General", key));
  if (value.empty()) value = pres_clean(rules_ini_->get("AudioVisual", key));
  const size_t comma = value.find(',');
  if (comma != std::string::npos) value = pres_clean(value.substr(0, comma));
  return value;
}

}  // namespace qv7engine
