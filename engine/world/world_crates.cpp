// The crates' frame: units driving onto crates collect them, old crates give way to new ones;
// and crates laid on purpose by map triggers and cheats.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/crate.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

bool crate_reached_age(std::uint64_t now, const Crate& c) {
  // A negative lifetime (from a negative regeneration time) has always been reached.
  if (c.lifetime_frames < 0) return true;
  return now - c.placed_frame >= static_cast<std::uint64_t>(c.lifetime_frames);
}

}  // namespace

void World::step_crates() {
  if (!crates_any_) return;
  // Units a unit crate adds during the loop are visited too: they may land on a fresh crate.
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    if (!u.alive_not_dying() || u.carrier >= 0 || unit_airborne(u)) continue;
    for (std::size_t s = 0; s < crates_.size(); ++s) {
      const Crate& c = crates_[s];
      if (c.cell_x == -1 || c.cell_x != u.cell_x || c.cell_y != u.cell_y) continue;
      collect_crate(static_cast<int>(s), static_cast<int>(i));
      break;
    }
  }
  for (Crate& c : crates_) {
    if (c.cell_x == -1 || !crate_reached_age(vet_frame_, c)) continue;
    c = Crate{};
    place_random_crate();
  }
}

bool World::crate_slot_place(int slot, int x, int y, int powerup) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= crates_.size()) return false;
  if (!crate_cell_valid(x, y)) return false;
  Crate& c = crates_[static_cast<std::size_t>(slot)];
  c.cell_x = x;
  c.cell_y = y;
  c.powerup = powerup;
  c.placed_frame = vet_frame_;
  c.lifetime_frames = crate_lifetime_frames(crate_rng_, crate_rules_.regen);
  return true;
}

bool World::place_crate(int x, int y, int powerup) {
  if (!crates_any_) return false;
  int cx = 0;
  int cy = 0;
  if (!crate_nearby_cell(x, y, cell_is_water(x, y), cx, cy)) return false;
  for (std::size_t s = 0; s < crates_.size(); ++s)
    if (crates_[s].cell_x == -1) return crate_slot_place(static_cast<int>(s), cx, cy, powerup);
  return false;
}

std::vector<CrateEvent> World::take_crate_events() {
  std::vector<CrateEvent> out;
  out.swap(crate_events_);
  return out;
}

}  // namespace qv7engine
