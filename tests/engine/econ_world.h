// A small World with a human house's economy for the production and factory tests: a
// construction yard, power plant, barracks, war factory, radar, wall and shipyard.
#pragma once

#include <vector>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine::testing {

// The values index the type table, its names and the per-type vectors in the rules, so a new type
// goes before kTypeCount and needs its name at the same position.
enum EconType { kYard = 0, kPlant, kBarracks, kWarFactory, kRadar, kWall, kShipyard, kTypeCount };
// The values index PlayerEconRules::units and must keep the order in which econ_rules fills it.
enum EconUnit { kRifle = 0, kTank, kMiner, kShip };

// Cost 1000 and adjacent 2 hold for every type unless set again below. The wall keeps the default
// foundation.
inline std::vector<BuildingTypeDef> econ_types() {
  std::vector<BuildingTypeDef> t(kTypeCount);
  const char* names[] = {"YARD", "PLANT", "BARR", "WEAP", "DOME", "WALL", "YARDNAV"};
  for (int i = 0; i < kTypeCount; ++i) {
    t[i].name = names[i];
    t[i].tech_level = 1;
    t[i].strength = 100;
    t[i].cost = 1000;
    t[i].adjacent = 2;
  }
  t[kYard].foundation_w = t[kYard].foundation_h = 3;
  t[kYard].construction_yard = true;
  t[kPlant].foundation_w = t[kPlant].foundation_h = 2;
  t[kPlant].power = 200;
  t[kPlant].cost = 100;
  t[kBarracks].foundation_w = t[kBarracks].foundation_h = 2;
  t[kBarracks].power = -20;
  t[kBarracks].factory_kind = 1;
  t[kWarFactory].foundation_w = t[kWarFactory].foundation_h = 3;
  t[kWarFactory].power = -30;
  t[kWarFactory].factory_kind = 2;
  t[kRadar].foundation_w = t[kRadar].foundation_h = 2;
  t[kRadar].power = -40;
  t[kWall].cost = 100;
  t[kShipyard].foundation_w = t[kShipyard].foundation_h = 3;
  t[kShipyard].factory_kind = 3;
  return t;
}

inline UnitTypeDef unit_def(const char* name, int cost, int tech_level) {
  UnitTypeDef u;
  u.name = name;
  u.cost = cost;
  u.tech_level = tech_level;
  return u;
}

// Every unit costs 100, so each takes the same 54 steps and tests can compare queues directly.
inline PlayerEconRules econ_rules() {
  PlayerEconRules r;
  UnitTypeDef rifle = unit_def("E1", 100, 1);
  rifle.combat.infantry = true;
  rifle.combat.image = "E1";
  UnitTypeDef tank = unit_def("MTNK", 100, 1);
  tank.combat.vehicle = true;
  tank.combat.image = "MTNK";
  UnitTypeDef miner = unit_def("HARV", 100, 1);
  miner.combat.vehicle = true;
  miner.combat.image = "HARV";
  miner.harvester = true;
  UnitTypeDef ship = unit_def("DEST", 100, 1);
  ship.combat.vehicle = true;
  ship.combat.naval = true;
  ship.combat.image = "DEST";
  r.units = {rifle, tank, miner, ship};
  // One list per queue, in queue order: the yard serves the first two, and the sixth queue has no
  // factory at all.
  r.factory_types = {{{kYard}, {kYard}, {kBarracks}, {kWarFactory}, {kShipyard}, {}}};
  r.build_speed = 1.0;
  r.wall = std::vector<std::uint8_t>(kTypeCount, 0);
  r.wall[kWall] = 1;
  r.wall_fill_range = std::vector<std::int32_t>(kTypeCount, 0);
  // Walls up to 3 cells apart get joined, which means at most two cells filled between them.
  r.wall_fill_range[kWall] = 3;
  r.buildup_total = std::vector<double>(kTypeCount, 2.0);
  return r;
}

struct EconWorld {
  // Must stay above w: members are initialised in the order they are declared, and the World is
  // built from this map.
  qv7assets::MapFile map = flat_map(40, 40);
  World w{map};
  static constexpr double kDt = 1.0 / 15;
  int plant = -1;

  EconWorld() {
    // The types come first because add reads foundation and strength from the World's own table.
    w.refresh_building_types(econ_types());
    w.enable_player_economy(0, 10000);
    w.set_player_econ_rules(0, econ_rules());
    // Far from where the tests build, so this plant does not count as a nearby base.
    plant = add(kPlant, 37, 37);  // power enough for every test that does not test power
  }
  // Adds a building at full strength straight to the map and returns its index in buildings_, as
  // the tests rely on.
  int add(int type, int x, int y, int owner = 0) {
    const BuildingTypeDef& t = w.building_types()[static_cast<std::size_t>(type)];
    return w.add_building(type, x, y, t.foundation_w, t.foundation_h, owner, t.strength, 0, 0,
                          true, 0, false);
  }
  // Refers into econ_, which grows when a higher house is enabled, so fetch it again after that.
  HouseEcon& e() { return w.econ_[0]; }
  ProductionState& q(QueueCat c) { return w.econ_[0].queues[c]; }
  // Steps the economies alone; units do not move and the rest of the World stands still.
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.step_player_economies(kDt);
  }
};

}  // namespace qv7engine::testing
