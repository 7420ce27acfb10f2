// A small open World with helpers to add units and to run movement frames.
#pragma once

#include <string>
#include <vector>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine::testing {

struct MoveWorld {
  qv7assets::MapFile map;
  World world;
  explicit MoveWorld(int w = 12, int h = 12) : map(flat_map(w, h)), world(map) {}

  Unit& unit(int i) { return world.units_[static_cast<std::size_t>(i)]; }

  int vehicle(int x, int y, double speed = 6, int owner = 0, int rot = 0) {
    UnitCombat p;
    p.image = "TANK";
    p.vehicle = true;
    p.speed = speed;
    p.rot = rot;
    p.strength = 100;
    world.add_combat_unit(x, y, owner, p);
    return static_cast<int>(world.units_.size()) - 1;
  }
  int infantry(int x, int y, double speed = 6, int owner = 0) {
    UnitCombat p;
    p.image = "GI";
    p.infantry = true;
    p.crushable = true;
    p.speed = speed;
    p.strength = 50;
    world.add_combat_unit(x, y, owner, p);
    return static_cast<int>(world.units_.size()) - 1;
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) world.step_movement(1.0 / 15.0);
  }
  // Two columns of vehicles meeting head on, with infantry behind the western one, ordered
  // across each other; returns the western group.
  std::vector<std::int32_t> crossing_columns() {
    world.enable_subcells();
    std::vector<std::int32_t> west, east;
    for (int k = 0; k < 4; ++k) west.push_back(vehicle(1, 4 + k, 4));
    for (int k = 0; k < 4; ++k) east.push_back(vehicle(12, 4 + k, 5, 1));
    for (int k = 0; k < 4; ++k) west.push_back(infantry(2, 4 + k, 3));
    world.group_move(0, west, 12, 6);
    world.group_move(1, east, 1, 6);
    return west;
  }
  bool moving(int i) { return unit(i).path_step < static_cast<std::int64_t>(unit(i).path.size()); }
};

// No two units stand in one cell unless they are infantry in different spots, and every
// unit on the ground is recorded in the grid at its own cell.
inline std::string occupancy_fault(const World& w) {
  const Occupancy& o = w.occ_;
  for (std::size_t i = 0; i < w.units_.size(); ++i) {
    const Unit& u = w.units_[i];
    if (!u.alive || u.death_clock >= 0 || u.carrier >= 0 || u.flier) continue;
    if (!o.holds_cell(static_cast<int>(i), u.cell_x, u.cell_y))
      return "unit " + std::to_string(i) + " not held at its cell";
    for (std::size_t j = i + 1; j < w.units_.size(); ++j) {
      const Unit& v = w.units_[j];
      if (!v.alive || v.death_clock >= 0 || v.carrier >= 0 || v.flier) continue;
      if (v.cell_x != u.cell_x || v.cell_y != u.cell_y || v.on_deck != u.on_deck) continue;
      const bool both_spots = o.is_spot_user(static_cast<int>(i)) && o.is_spot_user(static_cast<int>(j));
      if (!both_spots) return "units " + std::to_string(i) + " and " + std::to_string(j) + " share a cell";
    }
  }
  // Each unit sits in at most one spot or holder of a cell per layer.
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) {
      const std::size_t c = o.cell_index(x, y);
      if (o.spots.empty()) continue;
      for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
          if (o.spots[3 * c + a] != Occupancy::kEmpty && o.spots[3 * c + a] == o.spots[3 * c + b])
            return "a unit twice in one cell's spots";
      for (int a = 0; a < 3; ++a)
        if (o.holder[c] != Occupancy::kEmpty && o.spots[3 * c + a] != Occupancy::kEmpty)
          return "a spot taken under a whole-cell holder";
    }
  return {};
}

}  // namespace qv7engine::testing
