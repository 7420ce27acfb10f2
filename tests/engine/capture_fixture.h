// A small World for the engineer, spy, disguise, depot and powered-unit tests: houses 0 and 3
// are allies (team 0), house 1 their enemy, house 2 the neutral house.
#pragma once

#include <vector>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine::testing {

enum CaptureType {
  kCapTarget = 0,  // capturable and spyable, 2x2
  kCapOil,         // capturable, pays 1000 to whoever takes it from the neutral house
  kCapFactory,     // a vehicle factory, spyable
  kCapBunker,      // occupiable, capturable
  kCapHut,         // mends bridges
  kCapDepot,       // repairs vehicles, 3x3
  kCapPlain,       // neither capturable nor spyable
  kCapRoboPost,    // keeps ROBO units running, drains 50
  kCapPlant,       // makes 100 power
  kCapTypeCount
};

inline std::vector<BuildingTypeDef> capture_types() {
  std::vector<BuildingTypeDef> t(kCapTypeCount);
  for (BuildingTypeDef& d : t) {
    d.strength = 100;
    d.foundation_w = d.foundation_h = 2;
    d.capturable = true;
  }
  t[kCapTarget].spyable = true;
  t[kCapOil].produce_cash_startup = 1000;
  t[kCapFactory].factory_kind = 2;
  t[kCapFactory].spyable = true;
  t[kCapBunker].can_be_occupied = true;
  t[kCapHut].bridge_repair_hut = true;
  t[kCapHut].foundation_w = t[kCapHut].foundation_h = 1;
  t[kCapDepot].unit_repair = true;
  t[kCapDepot].foundation_w = t[kCapDepot].foundation_h = 3;
  t[kCapPlain].capturable = false;
  t[kCapRoboPost].powers_unit_image = "ROBO";
  t[kCapRoboPost].power = -50;
  t[kCapPlant].power = 100;
  return t;
}

struct CaptureWorld {
  qv7assets::MapFile map = flat_map(24, 24);
  World w{map};
  static constexpr double kDt = 1.0 / 15;

  CaptureWorld() {
    w.set_house(0, HouseRec{0, 0, "", 0, true, false});
    w.set_house(1, HouseRec{1, 1, "", 1, true, false});
    w.set_house(2, HouseRec{2, 2, "", 2, false, false});
    w.set_house(3, HouseRec{0, 3, "", 0, true, false});
    w.refresh_building_types(capture_types());
  }
  int add(int type, int x, int y, int owner) {
    const BuildingTypeDef& t = w.building_types()[static_cast<std::size_t>(type)];
    return w.add_building(type, x, y, t.foundation_w, t.foundation_h, owner, t.strength, 0, 0,
                          true, 0, false);
  }
  int unit(int x, int y, const char* type, int owner) {
    Unit& u = w.add_unit(x, y, type, 0);
    u.house = owner;
    u.infantry = true;
    return static_cast<int>(w.units_.size()) - 1;
  }
  int vehicle(int x, int y, const char* type, int owner) {
    const int i = unit(x, y, type, owner);
    Unit& u = w.units_[static_cast<std::size_t>(i)];
    u.infantry = false;
    u.vehicle = true;
    return i;
  }
  Unit& u(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  Building& b(int i) { return w.buildings_[static_cast<std::size_t>(i)]; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.step(kDt);
  }
};

}  // namespace qv7engine::testing
