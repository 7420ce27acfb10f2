// The iron curtain, which makes the machines around a cell invulnerable and kills the living,
// and the chronosphere, which moves the units around one cell to around another at once.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/world/group_move.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// The centre, then its neighbours clockwise from the north-west.
constexpr std::array<std::pair<int, int>, 9> kNineCells{{
    {0, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

// On the map and free to be caught: alive, not dying, not inside anything, not in the air.
bool exposed(const Unit& u) {
  // A flier on the ground has altitude 0 and so counts as exposed.
  return u.alive_not_dying() && u.carrier < 0 && !(u.flier && u.altitude > 0);
}

bool on_cell(const Unit& u, int x, int y) { return u.cell_x == x && u.cell_y == y; }

// Neither in the air nor a ship.
bool ground_unit(const Unit& u) { return !u.flier && !u.naval; }

}  // namespace

// Goes cell by cell over the three by three block. A building covering several of these cells is
// simply given the same duration again.
void World::an_iron_curtain(int, int x, int y) {
  const int duration = an_.params.iron_curtain_duration;
  for (const auto& [dx, dy] : kNineCells) {
    const int cx = x + dx, cy = y + dy;
    for (std::size_t i = 0; i < units_.size(); ++i) {
      Unit& u = units_[i];
      // Units still in a warp are passed over, neither protected nor killed.
      if (!on_cell(u, cx, cy) || !exposed(u) || u.air_naval.warp_frames > 0) continue;
      const bool machine = u.vehicle || u.flier || u.naval;
      // Infantry is tested first, so a unit marked both infantry and vehicle dies, as does an
      // organic machine.
      if (u.infantry || !machine || u.air_naval.an_type.organic) {
        // The curtain has to be cleared first, because an_damage_unit ignores a unit under one.
        // Damage equal to the remaining strength then brings it to exactly zero.
        u.air_naval.curtain_frames = 0;
        an_damage_unit(static_cast<int>(i), u.strength, -1, -1);
        continue;
      }
      // The parasite is driven out before the protection starts. The unit is then indexed afresh
      // rather than through the reference taken before that call.
      if (valid_unit(u.parasite)) parasite_exit(static_cast<int>(i), true);
      units_[i].air_naval.curtain_frames = duration;
    }
    const int b = building_at_cell(cx, cy);
    if (b < 0) continue;
    Building& hit = buildings_[static_cast<std::size_t>(b)];
    // A kill already scheduled on the building is cancelled, so it cannot go off under the
    // protection.
    hit.delayed_kill = false;
    hit.delayed_kill_frame = 0;
    hit.invulnerable_frames = duration;
  }
}

namespace {

// A unit to be moved, with its offset from the source centre, so that the group keeps its shape on
// arrival.
struct Shifted {
  int unit;
  int dx, dy;
};

}  // namespace

// Works in two passes: first it lists who moves, then it places them one by one. Listing before
// placing keeps a unit from being picked up twice when the source and destination blocks overlap.
void World::an_chrono(int, int x, int y, int x2, int y2) {
  const auto kill = [this](int i) {
    units_[static_cast<std::size_t>(i)].air_naval.curtain_frames = 0;
    an_damage_unit(i, units_[static_cast<std::size_t>(i)].strength, -1, -1);
  };
  std::vector<Shifted> listed;
  // Marks the listed units. The second pass does not count them as occupants of a destination
  // cell, whether they have been placed yet or not.
  std::vector<std::uint8_t> moving(units_.size(), 0);
  for (const auto& [dx, dy] : kNineCells) {
    for (std::size_t i = 0; i < units_.size(); ++i) {
      const Unit& u = units_[i];
      if (moving[i] != 0 || !on_cell(u, x + dx, y + dy) || !exposed(u)) continue;
      // Organic units do not survive the shift unless they are teleporters. They die here at the
      // source and are never listed.
      if (u.air_naval.an_type.organic && !u.air_naval.an_type.teleporter) {
        kill(static_cast<int>(i));
        continue;
      }
      // Units under a curtain or already warping stay where they are, unharmed.
      if (u.air_naval.curtain_frames > 0 || u.air_naval.warp_frames > 0 || u.warp_remaining > 0)
        continue;
      moving[i] = 1;
      listed.push_back({static_cast<int>(i), dx, dy});
    }
  }

  for (const Shifted& m : listed) {
    const int self = m.unit;
    const Unit& u = units_[static_cast<std::size_t>(self)];
    // With offset (-1, 0) and destination (20, 30), the unit is sent to (19, 30). A target off the
    // map kills it.
    int tx = x2 + m.dx, ty = y2 + m.dy;
    if (!on_map(tx, ty)) {
      kill(self);
      continue;
    }
    const std::vector<std::uint8_t>& grid =
        u.move_class == 1 ? water_passable_ : (u.move_class == 2 ? amphib_grid() : passable_);
    // Looks for one free cell on the grid of the unit's move class. The coordinates change only on
    // success, so a failed search leaves the target as it was.
    const auto nearest_free = [&](int& cx, int& cy) {
      const std::vector<Cellxy> free = nearest_free_cells({cx, cy}, 1, grid, grid_w_, grid_h_, occ_);
      if (free.empty()) return false;
      cx = free.front().x;
      cy = free.front().y;
      return true;
    };
    // Layer 1 needs a standing high bridge on the cell and a deck grid for the unit's move class;
    // otherwise the unit arrives at ground level.
    const auto layer_at = [&](int cx, int cy) {
      const int domain = units_[static_cast<std::size_t>(self)].move_class;
      return high_bridge_cell(cx, cy) && !high_bridge_destroyed(cx, cy) && deck_grid(domain) != nullptr
                 ? 1
                 : 0;
    };
    // A unit is not set down on a building. If no free cell is found, it stays at its source.
    if (building_at_cell(tx, ty) >= 0 && !nearest_free(tx, ty)) continue;
    int layer = layer_at(tx, ty);

    // Occupants are gathered before any is killed, because one curtained occupant decides the
    // outcome for all: the arriving unit dies and the others are spared.
    std::vector<int> there;
    bool curtained = false;
    for (std::size_t i = 0; i < units_.size(); ++i) {
      const Unit& o = units_[i];
      if (moving[i] != 0 || !on_cell(o, tx, ty) || o.on_deck != layer || !exposed(o)) continue;
      there.push_back(static_cast<int>(i));
      curtained = curtained || o.air_naval.curtain_frames > 0;
    }
    if (curtained) {
      kill(self);
      continue;
    }
    const Unit& mover = units_[static_cast<std::size_t>(self)];
    const bool crushes = mover.vehicle || mover.flier || mover.naval;
    bool taken = false;
    for (const int o : there) {
      // Machines kill whatever stands there. Other arrivals leave ground units alone and look for
      // another cell, but still kill a landed flier or a ship.
      if (!crushes && ground_unit(units_[static_cast<std::size_t>(o)])) {
        taken = true;
        continue;
      }
      kill(o);
    }
    if (taken) {
      if (!nearest_free(tx, ty)) continue;
      // The target has moved to another cell, so the layer found for the old one may no longer
      // hold.
      layer = layer_at(tx, ty);
    }
    if (!unit_can_enter_cell(self, tx, ty)) {
      Unit& lost = units_[static_cast<std::size_t>(self)];
      if (cell_is_water(tx, ty) && !lost.naval && !ground_unit(lost)) lost.air_naval.sinking = true;
      kill(self);
      continue;
    }
    if (valid_unit(units_[static_cast<std::size_t>(self)].parasite)) parasite_exit(self, false);
    // All cells the unit holds are given up before it is set down, so that no claim remains at the
    // source.
    occ_.release_all_of(self, -1, -1);
    ability_set_down(self, tx, ty, layer);
    Unit& placed = units_[static_cast<std::size_t>(self)];
    // The old route starts from the cell the unit has left, so route and targets are dropped. The
    // unit then stays frozen with the warp delay running.
    placed.path.clear();
    placed.path_step = 0;
    placed.target_unit = -1;
    placed.target_building = -1;
    placed.frozen = true;
    placed.air_naval.warp_frames = an_.params.chrono_delay;
  }
}

}  // namespace qv7engine
