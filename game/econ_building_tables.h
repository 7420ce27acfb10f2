// What the economy wiring reads of a match's building tables. The building asset tables are not
// loaded per match yet: until they are, the set-up hands over this record, whose fields carry
// the same names as the tables' own so that the wiring can take those tables in its place.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/rules.h"
#include "engine/world/building.h"

namespace qv7engine {

struct EconBuildingTables {
  std::vector<BuildingTypeDef> types;  // roster order: a type's index is its roster index
  std::int32_t repair_step = 8;
  double repair_percent = 0.15;
  double repair_rate = 0.016;
  double refund_percent = 0.5;
  double unit_repair_rate = 0.016;
  std::int32_t allied_survivor_divisor = 500;
  std::int32_t soviet_survivor_divisor = 250;
  std::int32_t third_survivor_divisor = 750;
};

// The building-wide repair, refund and survivor values as the asset loader reads them: the
// general section's numbers over the defaults, percentages divided by 100, counts truncated.
void read_building_repair_values(const qv7assets::Rules& rules, EconBuildingTables& tables);

}  // namespace qv7engine
