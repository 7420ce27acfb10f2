// The in-game observer of the World. For now it holds what the value lookups read: the base
// palette of the house colours and the rules INI; the observation passes join it later.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "assets/ini.h"
#include "assets/pal.h"
#include "engine/world/world.h"

namespace qv7engine {

class Presentation {
 public:
  // Opaque magenta without a base palette, else entry 24 of the house's remapped palette;
  // packed red, green, blue, alpha from the most significant byte down.
  uint32_t house_color(const World& world, int house) const;

  // Height level of the map cell nearest to (x, y) in cells; 0 off the map.
  int level_at(const World& world, double x, double y) const;

  // A [General] key of the rules, else the [AudioVisual] one, cleaned and cut at its first
  // comma.
  std::string gen_s(std::string_view key) const;

  const qv7assets::Palette* palette_ = nullptr;  // base palette of the house colours
  const qv7assets::Ini* rules_ini_ = nullptr;
};

// Packs a colour as house_color returns it.
constexpr uint32_t pres_rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
}

}  // namespace qv7engine
