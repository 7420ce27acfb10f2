// What the economy wiring and the match set-up read of a match's building tables. The building
// asset tables are not loaded per match yet: until they are, the set-up hands over this record,
// whose fields carry the same names as the tables' own so that the wiring and the set-up can
// take those tables in its place.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "assets/rules.h"
#include "engine/world/building.h"

namespace qv7engine {

// The art of one roster building, in roster order beside `types`.
struct BuildingArtEntry {
  double buildup_seconds = 0;  // how long the structure takes to build up once placed
  bool loaded = false;         // the structure's art could be read
  friend bool operator==(const BuildingArtEntry&, const BuildingArtEntry&) = default;
};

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
  std::vector<BuildingArtEntry> art;  // one per roster building, in roster order
  bool loaded = false;                // at least one roster building has art
};

// The name the match set-up gives these tables, as the asset tables will be called.
using BuildingAssets = EconBuildingTables;

// A building's index in the roster by its rules name, -1 when absent.
int roster_index(const BuildingAssets& assets, std::string_view name);

// The building-wide repair, refund and survivor values as the asset loader reads them: the
// general section's numbers over the defaults, percentages divided by 100, counts truncated.
void read_building_repair_values(const qv7assets::Rules& rules, EconBuildingTables& tables);

}  // namespace qv7engine
