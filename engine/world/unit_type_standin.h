// Interim roster entry of a unit type: only the members that the stolen-technology gate reads,
// until the production rosters bring the full entry with its combat profile.
#pragma once

#include <cstdint>
#include <string>

namespace qv7engine {

struct UnitTypeDef {
  std::string name;
  std::int32_t tech_level = 0;       // what production reads; 0 while the technology is missing
  std::uint8_t stolen_tech = 0;      // stolen-technology bits the type requires
  std::int32_t base_tech_level = 0;  // the type's own tech level from the rules
  friend bool operator==(const UnitTypeDef&, const UnitTypeDef&) = default;
};

}  // namespace qv7engine
