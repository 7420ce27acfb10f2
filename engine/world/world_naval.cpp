// The naval frame: which units stand on water and which amphibious ones float, submarines
// diving again after they fired and the houses whose sensors find them, the countdown of
// iron-curtain and chrono-shift frames, and naval yards mending the ships beside them.
#include <algorithm>
#include <cstdint>

#include "engine/world/abilities.h"
#include "engine/world/building.h"
#include "engine/world/om.h"
#include "engine/world/repair_sell.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// One bit per house in the 32-bit detected_by mask.
constexpr int kMaxDetectHouses = 32;

bool cell_marked(const std::vector<std::uint8_t>& g, const World& w, int x, int y) {
  if (!w.on_map(x, y)) return false;
  // Cells are stored row by row. The size test makes a grid that is empty or too short read as
  // unmarked instead of reading past its end.
  const std::size_t i =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) + static_cast<std::size_t>(x);
  return i < g.size() && g[i] != 0;
}

// A house outside 0 to 31 gives an empty mask, which also avoids a shift by a negative or too
// large amount.
std::uint32_t house_bit(int house) {
  return house >= 0 && house < kMaxDetectHouses ? 1u << static_cast<unsigned>(house) : 0u;
}


// The larger of the x and y gaps between a cell and a foundation rectangle.
int foundation_gap(const Building& b, int x, int y) {
  // The far edge is inclusive: a foundation at x 10 with width 3 covers 10 to 12, so x 12 gives 0
  // and x 14 gives 2.
  const int gx =
      x < b.cell_x ? b.cell_x - x : (x > b.cell_x + b.width - 1 ? x - (b.cell_x + b.width - 1) : 0);
  const int gy = y < b.cell_y ? b.cell_y - y
                              : (y > b.cell_y + b.height - 1 ? y - (b.cell_y + b.height - 1) : 0);
  // Taking the larger gap makes a diagonal neighbour count as 1, the same as a straight one.
  return std::max(gx, gy);
}

}  // namespace

// Works in passes: every unit's submerged state is brought up to date first, since the detection
// pass reads it, and repairs come last.
void World::an_step_naval(double) {
  for (Unit& u : units_) {
    if (!u.alive) continue;
    AnUnit& a = u.air_naval;
    const bool up = u.flier && u.altitude > 0;
    // A unit in the air or on a bridge deck is not on water, even when the cell beneath it is.
    a.on_water = !up && u.on_deck == 0 && an_victim_naval_cell(u.cell_x, u.cell_y);
    if (u.naval) {
      a.on_water_target = true;
    } else if (u.move_class == 2) {
      // An amphibious unit floats only where the cell is open to ships and closed to land
      // movement, so a cell marked in both grids counts as land.
      a.on_water_target = cell_marked(water_passable_, *this, u.cell_x, u.cell_y) &&
                          !cell_marked(passable_, *this, u.cell_x, u.cell_y);
    }
    if (a.an_type.underwater && a.an_type.cloakable) {
      if (!u.alive_not_dying()) {
        a.submerged = false;
      } else {
        // The delay is loaded and counted down in the same frame. With a delay of 10, the frame of
        // the shot leaves 9, and the unit dives again on the tenth frame counted from the shot.
        if (u.fire_timer >= kFiredThisFrame && u.w6.type_w6.decloak_to_fire)
          a.surface_frames = an_.params.cloak_delay_frames;
        if (a.surface_frames > 0) --a.surface_frames;
        a.submerged = a.surface_frames <= 0;
      }
    }
    if (a.curtain_frames > 0) --a.curtain_frames;
    // The unit is released only on the frame the count reaches zero, so a unit frozen for another
    // reason is not thawed every frame. One without power stays frozen.
    if (a.warp_frames > 0 && --a.warp_frames == 0 && !unit_unpowered(u)) u.frozen = false;
  }
  for (Building& b : buildings_)
    if (b.invulnerable_frames > 0) --b.invulnerable_frames;

  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    // Cleared before the test, so a unit that has surfaced or left play keeps no old detection.
    u.air_naval.detected_by = 0;
    if (!u.air_naval.submerged || !unit_free_in_play(u)) continue;
    // The owner's bit is set from the start, so a house always detects its own submarines.
    std::uint32_t seen = house_bit(u.house);
    for (std::size_t k = 0; k < units_.size(); ++k) {
      const Unit& s = units_[k];
      if (k == i || !s.air_naval.an_type.sensors || !unit_free_in_play(s)) continue;
      if (s.house < 0 || s.house >= kMaxDetectHouses) continue;
      const double dx = s.pos_x - u.pos_x;
      const double dy = s.pos_y - u.pos_y;
      if (om::sqrt(dx * dx + dy * dy) <= s.air_naval.an_type.sensors_sight)
        seen |= house_bit(s.house);
    }
    u.air_naval.detected_by = seen;
  }

  an_step_naval_repair();
}

void World::an_step_naval_repair() {
  if (an_.naval_repair_types.empty()) return;
  // At least 1, because the frame number is divided by it on the next line.
  const std::int32_t interval = std::max(1, an_.params.repair_rate_frames);
  if (an_.frame % interval != 0) return;
  const std::int32_t step =
      repair_rules_.repair_step >= 1 ? repair_rules_.repair_step : an_.params.repair_step;
  for (const Building& b : buildings_) {
    if (!b.alive || b.state != kBuildingComplete || b.type < 0 ||
        static_cast<std::size_t>(b.type) >= an_.naval_repair_types.size() ||
        an_.naval_repair_types[static_cast<std::size_t>(b.type)] == 0)
      continue;
    if (b.house < 0 || b.house >= house_count()) continue;
    for (Unit& u : units_) {
      if (!u.naval || u.house != b.house || !unit_free_in_play(u) || u.strength >= u.max_strength)
        continue;
      // Ships still under way or engaging a unit are passed over.
      if (u.path_step < static_cast<std::int64_t>(u.path.size()) || u.target_unit >= 0) continue;
      if (foundation_gap(b, u.cell_x, u.cell_y) > 1) continue;
      const std::int32_t worth = u.tgt.tgt_type.cost > 0 ? u.tgt.tgt_type.cost : u.max_strength;
      const std::int32_t cost =
          repair_step_cost(worth, u.max_strength, step, repair_rules_.repair_percent);
      // The balance is read again for each ship, because earlier ships may have spent from it. A
      // ship that costs too much is skipped, and a cheaper one later in the list can still be
      // mended.
      const double account = credits(b.house);
      if (account < cost) continue;
      set_wallet(b.house, account - cost);
      // Added in 64 bits and capped: 295 of 300 with a step of 10 ends at 300, at the price of a
      // full step.
      u.strength = static_cast<std::int32_t>(
          std::min<std::int64_t>(std::int64_t{u.strength} + step, u.max_strength));
    }
  }
}

}  // namespace qv7engine
