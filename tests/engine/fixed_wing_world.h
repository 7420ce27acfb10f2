// A small map for fixed-wing aircraft, carriers and strike planes, with pads and targets.
#pragma once

#include <cstddef>
#include <string>

#include "engine/world/flight.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine::testing {

struct FixedWingWorld {
  qv7assets::MapFile map;
  World world;
  explicit FixedWingWorld(int w = 20, int h = 20) : map(flat_map(w, h)), world(map) {
    world.an_.pad_types = {1};
    world.an_.pad_docks = {{0, 0}, {64, 0}};
  }

  Unit& unit(int i) { return world.units_[static_cast<std::size_t>(i)]; }
  Building& building(int b) { return world.buildings_[static_cast<std::size_t>(b)]; }

  // Speed 14 (35 leptons a frame), turn 8, two shots of 50 damage reaching 3 cells.
  static UnitCombat plane_type() {
    UnitCombat p;
    p.image = "PLANE";
    p.strength = 100;
    p.flier = true;
    p.flight_level = 1500;
    p.climb_rate = 1500;
    p.descent_rate = 1500;
    p.rot = 8;
    p.damage = 50;
    p.rof = 10;
    p.range = 3;
    p.cost = 1000;
    p.an_type.uses_ammo = true;
    p.an_type.ammo = 2;
    p.an_type.flight_speed = fly_full_speed_lpf(14) * 15.0 / 256.0;
    return p;
  }
  static UnitCombat tank_type(int strength = 1000) {
    UnitCombat p;
    p.image = "TANK";
    p.vehicle = true;
    p.strength = strength;
    return p;
  }
  int add(int x, int y, const UnitCombat& p, int owner = 0) {
    world.add_combat_unit(x, y, owner, p);
    return static_cast<int>(world.units_.size()) - 1;
  }
  int tank(int x, int y, int owner = 1, int strength = 1000) {
    return add(x, y, tank_type(strength), owner);
  }
  // A plane in the air at cruise height, the layer awake.
  int airborne(double x, double y, const UnitCombat& p = plane_type(), int owner = 0) {
    const int i = add(static_cast<int>(x), static_cast<int>(y), p, owner);
    world.occ_.release_all_of(i, -1, -1);
    unit(i).pos_x = x;
    unit(i).pos_y = y;
    unit(i).flight_state = kFlightAirborne;
    unit(i).altitude = 1500;
    world.an_.active = true;
    return i;
  }
  // A 2 by 2 pad (building type 0) of the house.
  int pad(int x, int y, int owner = 0) {
    return world.add_building(0, x, y, 2, 2, owner, 500, 0, 0, true, 3, false);
  }
  // A plane parked on slot `slot` of a pad.
  int parked(int b, int slot, const UnitCombat& p = plane_type()) {
    const Building& pad = building(b);
    const double dx = world.an_.pad_docks[static_cast<std::size_t>(slot)].first;
    const double x = (pad.cell_x * 256.0 + pad.width * 128.0 + dx) / 256.0 - 0.5;
    const double y = (pad.cell_y * 256.0 + pad.height * 128.0) / 256.0 - 0.5;
    const int i = add(pad.cell_x, pad.cell_y, p, pad.house);
    world.occ_.release_all_of(i, -1, -1);
    unit(i).pos_x = x;
    unit(i).pos_y = y;
    unit(i).air_naval.home_pad = b;
    unit(i).air_naval.home_slot = slot;
    return i;
  }
  int fire_events_of(int shooter) const {
    int n = 0;
    for (const FireEvent& e : world.fire_events_) n += e.shooter == shooter;
    return n;
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) world.step(kFrame);
  }
};

}  // namespace qv7engine::testing
