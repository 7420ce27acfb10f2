/*
 * Fills the building-wide repair, refund and survivor values from the rules and finds a building's
 * roster index by name.
 */
#include "game/econ_building_tables.h"

#include <cstddef>

#include "game/rules_trunc.h"

namespace qv7engine {

// Percentages become fractions, so a RefundPercent of 50 is stored as 0.5. The fallbacks match the
// defaults of the record's fields, so a change to one needs the other.
void read_building_repair_values(const qv7assets::Rules& r, EconBuildingTables& t) {
  t.repair_step = rules_trunc_i32(r.general_double("RepairStep", 8));
  t.repair_percent = r.general_double("RepairPercent", 15) / 100;
  t.repair_rate = r.general_double("RepairRate", 0.016);
  t.refund_percent = r.general_double("RefundPercent", 50) / 100;
  t.unit_repair_rate = r.general_double("URepairRate", 0.016);
  t.allied_survivor_divisor = rules_trunc_i32(r.general_double("AlliedSurvivorDivisor", 500));
  t.soviet_survivor_divisor = rules_trunc_i32(r.general_double("SovietSurvivorDivisor", 250));
  t.third_survivor_divisor = rules_trunc_i32(r.general_double("ThirdSurvivorDivisor", 750));
}

// Scans in roster order, so the first of two equal names wins.
int roster_index(const BuildingAssets& assets, std::string_view name) {
  for (std::size_t i = 0; i < assets.types.size(); ++i) {
    if (assets.types[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace qv7engine
