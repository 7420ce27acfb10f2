// Power of a house and the switch of its consumers, construction yards, the per-frame record
// of who has won or lost, and resignation.
#include "engine/world/world.h"

namespace qv7engine {

// A blackout takes away the output but leaves the drain. Output equal to drain is enough: 100
// against 100 is not low, and a house with no drain is not low even in a blackout.
bool World::house_low_power(int house) const {
  PowerTotals t = power_totals(buildings_, building_types(), house);
  if (house >= 0 && static_cast<std::size_t>(house) < blackout_frames_.size() &&
      blackout_frames_[static_cast<std::size_t>(house)] > 0)
    t.output = 0;
  return t.output < t.drain;
}

// A negative mode toggles, 0 switches off and any other value switches on. True is returned only
// when the state really changed.
bool World::set_building_power(int building, int mode) {
  if (!valid_building(building)) return false;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!b.alive || b.state == kBuildingDestroyed) return false;
  const auto& types = building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return false;
  // Only types with negative power, the consumers, can be switched; producers and types with zero
  // power are refused.
  if (types[static_cast<std::size_t>(b.type)].power >= 0) return false;
  const bool off = mode < 0 ? !b.powered_down : mode == 0;
  if (off == b.powered_down) return false;
  b.powered_down = off;
  return true;
}

bool World::econ_conyard_alive(int house) const {
  const auto& types = building_types();
  for (const Building& b : buildings_) {
    // A yard still under construction does not count.
    if (!b.alive || b.state != kBuildingComplete || b.house != house) continue;
    if (b.type >= 0 && static_cast<std::size_t>(b.type) < types.size() &&
        types[static_cast<std::size_t>(b.type)].construction_yard)
      return true;
  }
  return false;
}

void World::step_house_outcomes() {
  if (!victory_enabled_) return;
  const int n = house_count();
  if (house_outcome_.size() < static_cast<std::size_t>(n))
    house_outcome_.resize(static_cast<std::size_t>(n), 0);
  if (victory_cheered_.size() < static_cast<std::size_t>(n))
    victory_cheered_.resize(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const std::size_t h = static_cast<std::size_t>(i);
    const bool passive = h < passive_houses_.size() && passive_houses_[h] != 0;
    const bool winner = game_over_ && house_combatant(i) && !house_defeated(i) && !passive;
    // An outcome is 0 while undecided, -1 for a loss and 1 for a win, and once set it is not
    // rewritten. An undecided house skips the cheering below.
    if (house_outcome_[h] == 0) {
      if (house_defeated(i)) {
        house_outcome_[h] = -1;
      } else if (winner) {
        house_outcome_[h] = 1;
      } else {
        continue;
      }
    }
    // Each human house cheers once, and only while it still qualifies as a winner. The test
    // against 64 comes before the shift, because shifting a 64-bit value by its width or more is
    // undefined.
    if (victory_cheered_[h] != 0 || i >= 64 || ((human_mask_ >> i) & 1u) == 0 || !winner)
      continue;
    for (Unit& u : units_)
      if (u.house == i && u.alive_not_dying() && !u.vehicle) u.anim.cheer_request = true;
    victory_cheered_[h] = 1;
  }
}

// Marks the house as defeated, then kills its living units without a killer and destroys its
// standing buildings. An unknown house number is ignored.
void World::resign_house(int house) {
  const int n = house_count();
  if (house < 0 || house >= n) return;
  if (house_defeated_.size() < static_cast<std::size_t>(n))
    house_defeated_.resize(static_cast<std::size_t>(n), 0);
  house_defeated_[static_cast<std::size_t>(house)] = 1;
  for (std::size_t i = 0; i < units_.size(); ++i)
    if (units_[i].house == house && units_[i].alive_not_dying())
      ability_kill_unit(static_cast<int>(i), -1);
  for (Building& b : buildings_) {
    // Buildings already gone are passed over, so none is killed twice.
    if (b.house != house || !b.alive || b.state == kBuildingDestroyed) continue;
    b.strength = 0;
    kill_building(b);
  }
}

}  // namespace qv7engine
