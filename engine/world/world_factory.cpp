// Factories of the World: primary structures, rally points, and the launch of a finished unit
// next to its factory, on the water by a shipyard or on an airfield.
#include <cmath>

#include "engine/world/factory.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Nearest integer, halves away from zero.
int round_half_away(double v) {
  // Half is added away from zero before the fraction is cut: 2.5 becomes 3 and -2.5 becomes -3.
  return static_cast<int>(om::ftol(v < 0 ? v - 0.5 : v + 0.5));
}

// A positive kind asks for its own bit, and any other kind accepts whichever bit is set. With bits
// 4, kind 2 is veteran, kind 1 is not and kind 0 is.
bool veteran_from(const std::vector<std::uint8_t>& veteran, int owner, int kind) {
  if (owner < 0 || static_cast<std::size_t>(owner) >= veteran.size()) return false;
  const std::uint8_t bits = veteran[static_cast<std::size_t>(owner)];
  return kind > 0 ? ((bits >> kind) & 1u) != 0 : bits != 0;
}

}  // namespace

void World::set_primary(int building, const std::vector<std::int32_t>& factories) {
  // The namespace is spelled out because the plain name would find this member function instead.
  qv7engine::set_primary(buildings_, factories, building);
}

void World::set_rally(int building, int x, int y) {
  if (!valid_building(building)) return;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!b.alive) return;
  b.rally_x = x;
  b.rally_y = y;
  b.has_rally = true;
}

// Structures still being built or no longer complete don't keep a category alive.
bool World::factory_category_lost(const std::vector<std::int32_t>& factories, int house) const {
  for (const Building& b : buildings_)
    if (b.alive && b.state == kBuildingComplete && b.house == house &&
        factory_type_listed(factories, b.type))
      return false;
  return true;
}

// Returns the new unit's index, or -1 before anything has been added, so the caller can simply try
// again later. Ships, airfield aircraft and all other units each have their own way out.
int World::launch_unit(int factory, int factory_type, const UnitCombat& profile) {
  if (!valid_building(factory)) return -1;
  const auto& types = building_types();
  // Without its type the factory has no foundation to search around.
  if (factory_type < 0 || static_cast<std::size_t>(factory_type) >= types.size()) return -1;
  const BuildingTypeDef& type = types[static_cast<std::size_t>(factory_type)];
  const Building f = buildings_[static_cast<std::size_t>(factory)];
  const int owner = f.house;

  // Worked on as a copy, so the veteran rank stays with this unit and doesn't reach the type's
  // profile.
  UnitCombat p = profile;
  if (owner >= 0 && owner < house_count() && veteran_from(produced_veteran_, owner, type.factory_kind))
    p.initial_rank = 1;

  // A cell outside the occupancy grid counts as taken.
  auto nobody_on = [this](int x, int y) { return occ_.inside(x, y) && occ_.at(x, y) == -1; };

  if (p.naval || (p.loco.kind == 2 && type.factory_kind == kFactoryNaval)) {
    if (water_passable_.empty()) return -1;
    const auto exit = naval_exit_cell(f, type, water_passable_, grid_w_, grid_h_,
                                      [&](int x, int y) {
                                        // A cell under a structure is refused even when no unit
                                        // stands on it.
                                        return nobody_on(x, y) && building_at_cell(x, y) < 0;
                                      });
    if (!exit) return -1;
    add_combat_unit(exit->x, exit->y, owner, p);
    // The new unit is taken to be the last in the table.
    const int u = static_cast<int>(units_.size()) - 1;
    if (f.has_rally) order_unit_move(u, f.rally_x, f.rally_y);
    return u;
  }

  if (p.an_type.airport_bound) {
    // The air layer keeps no pad offsets yet: the aircraft sets down at the airfield's centre.
    const double px = f.cell_x * 256.0 + f.width * 128.0;
    const double py = f.cell_y * 256.0 + f.height * 128.0;
    // The centre is turned back into a cell: an airfield at cell 10 and three wide has its centre
    // at 11.5, which gives cell 11.
    const int cx = round_half_away(px / 256.0 - 0.5);
    const int cy = round_half_away(py / 256.0 - 0.5);
    add_combat_unit(cx, cy, owner, p);
    const int u = static_cast<int>(units_.size()) - 1;
    // The aircraft gives up its ground cells, so it blocks nobody on the airfield.
    occ_.release_all_of(u, -1, -1);
    Unit& unit = units_[static_cast<std::size_t>(u)];
    // Sets the exact centre, 11.5 in the example above, in place of the rounded cell.
    unit.pos_x = px / 256.0;
    unit.pos_y = py / 256.0;
    // State 0 is the parked one, so the aircraft is serviced at its dock until it gets a mission.
    unit.air_naval.wing_state = 0;
    return u;
  }

  auto ground_free = [&](int x, int y) {
    if (!on_map(x, y)) return false;
    const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) +
                          static_cast<std::size_t>(x);
    return c < passable_.size() && passable_[c] != 0 && nobody_on(x, y);
  };
  const auto exit = exit_cell(f, type, ground_free);
  if (!exit) return -1;
  add_combat_unit(exit->x, exit->y, owner, p);
  const int u = static_cast<int>(units_.size()) - 1;
  if (p.flier) {
    aircraft_any_ = true;
    // Other fliers also leave through a free ground cell, but then release it and start at their
    // flight level.
    occ_.release_all_of(u, -1, -1);
    Unit& unit = units_[static_cast<std::size_t>(u)];
    unit.flight_state = 2;
    unit.altitude = unit.flight_level;
  }
  // A rally point comes before the step away from the door. The door search is repeated because
  // the new unit is in the world by now.
  if (f.has_rally) {
    order_unit_move(u, f.rally_x, f.rally_y);
  } else if (const auto door = exit_cell(f, type, ground_free)) {
    // Clear the factory door for the next unit.
    order_unit_move(u, door->x, door->y);
  }
  return u;
}

}  // namespace qv7engine
