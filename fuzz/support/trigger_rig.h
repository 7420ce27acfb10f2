#pragma once
// The bare World, tables and trigger host that the trigger-map targets run a crafted map on: a
// 16 by 16 flat map with waypoints 0 to 11 spread over it, three rules building types with art
// and one soldier type.
#include <string>
#include <string_view>

#include "assets/ini.h"
#include "engine/scenario/map_trigger.h"
#include "engine/world/building.h"
#include "engine/world/unit.h"
#include "engine/world/world.h"
#include "fuzz/support/flat_map.h"
#include "game/assets/unit_roster.h"
#include "play/demo/demo_trigger_host.h"

namespace qv7fuzz {

inline const qv7assets::MapFile& trigger_fuzz_map() {
  static const qv7assets::MapFile map = [] {
    qv7assets::MapFile m = flat_fuzz_map();
    for (int n = 0; n < 12; ++n) m.waypoints.push_back({n, (n * 5) % 16, (n * 3) % 16});
    m.waypoints.push_back({3, 40, 40});  // a second entry of 3, off the grid: the first one counts
    return m;
  }();
  return map;
}

struct TriggerFuzzRig {
  explicit TriggerFuzzRig(std::string_view text)
      : map_ini(qv7assets::Ini::parse(text)),
        rules_ini(qv7assets::Ini::parse("[GAPOWR]\n[GAPILE]\nFactory=InfantryType\n[E1]\n")),
        data(qv7engine::parse_map_triggers(map_ini, {"Americans", "Russians", "Civilian"}, {"GAPOWR", "GAPILE"})),
        world(trigger_fuzz_map()),
        host(world, tables) {
    for (const char* name : {"GAPOWR", "GAPILE", "NAPOWR"}) {
      qv7engine::BuildingTypeDef t;
      t.name = name;
      t.foundation_w = 2;
      t.foundation_h = 2;
      t.strength = 200;
      buildings.types.push_back(t);
    }
    buildings.art.resize(buildings.types.size());
    for (auto& a : buildings.art) a.has_main = true;
    qv7engine::UnitTypeDef soldier;
    soldier.name = "E1";
    soldier.combat.image = "E1";
    soldier.combat.strength = 100;
    roster.types.push_back(soldier);
    qv7engine::fill_trigger_demo_tables(tables, data, map_ini, rules_ini, buildings, {&roster});
  }

  qv7assets::Ini map_ini;
  qv7assets::Ini rules_ini;
  qv7engine::MapTriggerData data;
  qv7engine::BuildingAssets buildings;
  qv7engine::UnitRoster roster;
  qv7engine::TriggerDemoTables tables;
  qv7engine::World world;
  qv7engine::WorldTriggerHost host;
};

}  // namespace qv7fuzz
