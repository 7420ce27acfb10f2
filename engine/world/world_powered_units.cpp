// Units that run only while a building of their house powers them: without power they stop
// and freeze, and a hovering one spins down and sinks when it is left over water.
#include <cmath>

#include "assets/fetch_line.h"
#include "engine/world/abilities.h"
#include "engine/world/production.h"
#include "engine/world/world.h"
#include "engine/world/world_loco.h"

namespace qv7engine {
namespace {

constexpr int kHoverLoco = 2;

bool powered_unit_live(const Unit& u) { return u.alive && u.w6.type_w6.powered_unit; }

// Whether a working building of the unit's house powers it and the house has the power for it.
bool unit_has_power(const World& w, const Unit& u) {
  const auto& types = w.building_types();
  const int house = u.house;
  const bool blackout = house >= 0 && house < w.house_count() &&
                        static_cast<std::size_t>(house) < w.blackout_frames_.size() &&
                        w.blackout_frames_[static_cast<std::size_t>(house)] > 0;
  for (const Building& b : w.buildings_) {
    if (!b.alive || b.state != kBuildingComplete || b.house != house || b.powered_down) continue;
    if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
    if (types[static_cast<std::size_t>(b.type)].powers_unit_image != u.type_name) continue;
    const PowerTotals totals = power_totals(w.buildings_, types, house);
    if (totals.drain <= (blackout ? 0 : totals.output)) return true;
  }
  return false;
}

void stop_in_place(Unit& u) {
  u.path.clear();
  u.path_step = 0;
  u.target_unit = -1;
  u.target_building = -1;
  u.attack_ordered = false;
}

// One frame of spinning down: a turn of power_spin 256ths, then one frame less to go.
void spin_step(Unit& u) {
  u.body_facing = std::fmod(power_spin(u) * 256.0 + u.body_facing + 65536.0, 65536.0);
  power_spin(u) += power_spin(u) >= 1 ? -1 : 1;
}

void sink_if_over_water(World& w, int unit) {
  Unit& u = w.units_[static_cast<std::size_t>(unit)];
  if (u.on_deck != 0 || !w.cell_is_water(u.cell_x, u.cell_y)) return;
  u.air_naval.curtain_frames = 0;
  // It sinks: its whole strength at once, without a killer.
  w.an_damage_unit(unit, u.strength, -1, -1);
}

}  // namespace

void World::w6_step_powered_units() {
  // Only units alive are powered units in play: the passes visit the live ones.
  bool any = false;
  live_units_.for_each(
      units_, [](const Unit* u) { qv7assets::fetch_line(&u->w6.type_w6.powered_unit); },
      [&](std::size_t k) { any = any || powered_unit_live(units_[k]); });
  if (!any) return;
  live_units_.for_each(units_, [&](std::size_t i) {
    Unit& u = units_[i];
    if (!powered_unit_live(u) || u.death_clock >= 0) return;
    const bool hovering = unit_loco_kind(u) == kHoverLoco && u.carrier < 0;
    if (unit_has_power(*this, u)) {
      unpowered(u) = false;
      if (!u.ability_bound) u.frozen = false;
      // Power back in mid-spin: the spin runs out, but the unit no longer sinks at its end.
      if (hovering && power_spin(u) != 0) {
        spin_step(u);
      } else {
        power_spin(u) = 0;
      }
      return;
    }
    if (!hovering) {
      if (!unpowered(u)) stop_in_place(u);
      unpowered(u) = true;
      if (!u.ability_bound) u.frozen = true;
      power_spin(u) = 0;
      return;
    }
    if (!unpowered(u)) {
      stop_in_place(u);
      const int s = combat_rng_.random(20, 30);
      const int r = combat_rng_.random(0, 99);
      power_spin(u) = r > 49 ? s : -s;
      unpowered(u) = true;
    }
    if (!u.ability_bound) u.frozen = true;
    if (power_spin(u) != 0) {
      spin_step(u);
      if (power_spin(u) != 0) return;
    }
    sink_if_over_water(*this, static_cast<int>(i));
  });
}

}  // namespace qv7engine
