// A unit type as the production rosters list it: its rules id, price, tech level, sidebar
// picture and resolved combat profile, with the flags production and stolen technology read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/unit_combat.h"

namespace qv7engine {

struct UnitTypeDef {
  std::string name;
  std::int32_t cost = 0;
  std::int32_t tech_level = 0;  // 0 while the type waits for stolen technology
  std::uint8_t kind = 0;        // 0 infantry, 1 vehicle or aircraft
  bool chrono_miner = false;
  std::vector<std::string> prerequisites;
  std::string cameo;
  UnitCombat combat;
  bool naval = false;
  bool aircraft = false;
  bool harvester = false;
  std::int32_t storage = 0;
  std::uint8_t stolen_tech = 0;
  std::int32_t base_tech_level = 0;
  friend bool operator==(const UnitTypeDef&, const UnitTypeDef&) = default;
};

}  // namespace qv7engine
