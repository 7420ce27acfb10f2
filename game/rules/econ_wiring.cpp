/*
 * Copies the economy settings of the rules and building tables into a World. refinery_type_indices
 * finds the refineries by their free unit, and wire_economy passes them on with the ore figures,
 * then writes the repair, purifier, growth and scan settings straight into the World's fields.
 */
#include "game/rules/econ_wiring.h"

#include <cstddef>

#include "game/rules/rules_trunc.h"

namespace qv7engine {
namespace {

// A harvester's scan ranges when the rules give none, or one below a cell.
constexpr std::int32_t kDefaultLongScan = 32;
constexpr std::int32_t kDefaultShortScan = 6;

// The test is made on the converted whole number, so a value that converts to 0 or less gives the
// fallback.
std::int32_t scan_or_default(double value, std::int32_t fallback) {
  const std::int32_t cells = rules_trunc_i32(value);
  return cells < 1 ? fallback : cells;
}

}  // namespace

std::vector<std::int32_t> refinery_type_indices(const BuildingAssets& tables,
                                                const qv7assets::Rules& rules) {
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < tables.types.size(); ++i) {
    // The stored number is a position in tables.types, so it is only valid with that same list in
    // that same order.
    if (!rules.free_unit(tables.types[i].name).empty()) out.push_back(static_cast<std::int32_t>(i));
  }
  return out;
}

void wire_economy(World& w, const BuildingAssets& tables, const qv7assets::Rules& rules) {
  const double spread = rules.spread_percentage(kOreSection);
  const double growth = rules.growth_percentage(kOreSection);
  const double minutes = rules.growth_rate_minutes();
  const OreValues values{rules.value(kOreSection), rules.value(kGemSection)};

  // The growth rate is read in minutes and passed on in seconds: 5 becomes 300.
  w.set_economy(tables.types, refinery_type_indices(tables, rules), values, minutes * 60, growth,
                spread);

  RepairSellRules& r = w.repair_rules_;
  r.repair_step = tables.repair_step;
  r.repair_percent = tables.repair_percent;
  r.repair_rate = tables.repair_rate;
  r.refund_percent = tables.refund_percent;
  r.unit_repair_rate = tables.unit_repair_rate;
  r.allied_survivor_divisor = tables.allied_survivor_divisor;
  r.soviet_survivor_divisor = tables.soviet_survivor_divisor;
  r.third_survivor_divisor = tables.third_survivor_divisor;

  w.purifier_bonus_ = rules.general_double("PurifierBonus", 0);
  w.ore_.growth_frames_ = rules_trunc_i32(rules.section_double(kOreSection, "Growth", 0));
  w.ore_.spread_frames_ = rules_trunc_i32(rules.section_double(kOreSection, "Spread", 0));

  // The default serves twice: for a missing key, and for a value below one cell.
  w.harvest_scan_.long_scan =
      scan_or_default(rules.general_double("VeviziriLongScan", kDefaultLongScan), kDefaultLongScan);
  w.harvest_scan_.short_scan = scan_or_default(
      rules.general_double("VeviziriShortScan", kDefaultShortScan), kDefaultShortScan);
}

}  // namespace qv7engine
