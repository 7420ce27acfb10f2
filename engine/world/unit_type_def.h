// A unit type's entry in the production rosters, with the type's resolved combat profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/unit_combat.h"

namespace qv7engine {

inline constexpr std::uint8_t kUnitKindInfantry = 0;
inline constexpr std::uint8_t kUnitKindVehicle = 1;  // vehicles and aircraft

struct UnitTypeDef {
  std::string name;  // rules id
  std::int32_t cost = 0;
  std::int32_t tech_level = 0;  // 0 while the type waits for stolen technology
  std::uint8_t kind = kUnitKindInfantry;
  bool teleport_harvester = false;
  std::vector<std::string> prerequisites;
  std::string cameo;
  UnitCombat combat;
  bool naval = false;  // a vehicle's Naval flag; false for infantry and aircraft
  bool aircraft = false;
  bool harvester = false;
  std::int32_t storage = 0;  // harvesters only
  std::uint8_t stolen_tech_bits = 0;  // bits of the stolen technology it requires
  std::int32_t base_tech_level = 0;
  friend bool operator==(const UnitTypeDef&, const UnitTypeDef&) = default;
};

}  // namespace qv7engine
