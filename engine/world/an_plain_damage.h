// Plain damage of the air and naval layer: a hit on one unit or one building without armour,
// and the radius blast of a rocket. The World does not carry these helpers of its own yet;
// until it does, the layer's rockets and sonic waves deal their damage through these.
#pragma once

#include <array>
#include <cstdint>

namespace qv7engine {

class World;

inline constexpr int kAnArmorClasses = 11;

// Nothing for a dead or dying unit, a damage of 0 or less, or a unit under the iron curtain.
// At 0 strength the unit starts dying, credited to `killer`; an infantry death of -1 keeps the
// unit's own.
void an_plain_damage_unit(World& w, int unit, int damage, int killer, int inf_death);
// Nothing for a dead or dying building, a damage of 0 or less, or an invulnerable one.
void an_plain_damage_building(World& w, int building, int damage);

struct AnBlast {
  int house = -1;
  double x = 0, y = 0;  // cells
  int damage = 0;
  double cell_spread = 0;
  double percent_at_max = 1.0;
  std::array<std::int32_t, kAnArmorClasses> verses{};
  bool hit_flyers = false;
  bool spare_own = false;
  int height = 0;  // leptons above the ground
  int wall_flags = 0;
  int inf_death = -1;
};

// Damage falling off from the centre to `percent_at_max` at the spread's reach, on units,
// wall overlays and buildings.
void an_radius_damage(World& w, const AnBlast& blast);

}  // namespace qv7engine
