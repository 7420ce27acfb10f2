// Disguises: putting one on and taking it off, and the units that disguise themselves when
// they stand still and lose the disguise when they move, ride or meet an enemy soldier.
#include "engine/world/abilities.h"
#include "engine/world/veterancy.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

constexpr int kRevealScanPeriod = 8;

// An enemy soldier in one of the eight cells around the unit sees through its disguise.
bool enemy_soldier_adjacent(const World& w, const Unit& u) {
  for (const Unit& o : w.units_) {
    if (!ability_in_play(o) || !ability_counts_as_infantry(o) || o.house == u.house) continue;
    if (w.houses_configured_ && w.are_allied(o.house, u.house)) continue;
    const int dx = o.cell_x - u.cell_x;
    const int dy = o.cell_y - u.cell_y;
    if ((dx != 0 || dy != 0) && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) return true;
  }
  return false;
}

}  // namespace

void World::set_disguise(int unit, const std::string& type, int house) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.disguised = true;
  u.disguise_name = type;
  u.disguise_house = house;
  capture_any_ = true;
}

void World::clear_disguise(int unit) {
  if (valid_unit(unit)) units_[static_cast<std::size_t>(unit)].disguised = false;
}

void World::step_disguises() {
  const bool scan = ability_frame_ % kRevealScanPeriod == 0;
  live_units_.for_each(units_, [&](std::size_t k) {
    Unit& u = units_[k];
    if (!u.alive_not_dying() || !u.disguise_when_still) return;
    if (fake_blink_frames(u) > 0) --fake_blink_frames(u);
    if (reveal_frames(u) > 0) --reveal_frames(u);
    const bool firing = u.rearm > 0;
    const bool just_fired = firing && !u.w7.was_firing;
    u.w7.was_firing = firing;
    if (ability_moving(u) || u.carrier >= 0) {
      still_frames(u) = 0;
      u.disguised = false;
      return;
    }
    if (u.disguised && just_fired)
      fake_blink_frames(u) = vet_any_ && is_elite(u.vet.veterancy)
                                 ? u.w7.type_w7.elite_blink_time
                                 : u.w7.type_w7.primary_blink_time;
    if (scan && u.disguised && enemy_soldier_adjacent(*this, u)) {
      u.disguised = false;
      fake_blink_frames(u) = 0;
      reveal_frames(u) = infantry_blink_disguise_;
      return;
    }
    ++still_frames(u);
    if (u.disguised || reveal_frames(u) > 0) return;
    u.disguised = true;
    u.disguise_name = u.type_name;
    u.disguise_house = u.house;
    capture_any_ = true;
  });
}

}  // namespace qv7engine
