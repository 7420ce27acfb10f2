/*
 * Checks how numbers and lists from rules text reach the economy fields of a World. The path has
 * two stages: read_building_repair_values puts the repair and sell values into the building
 * tables, and wire_economy then copies them into the World together with the building types, the
 * refinery indices and the ore, growth and scan settings. Because the second stage takes repair
 * values from the tables and not from the rules, the first has to run before it for the rules to
 * count. The last test pins the number conversion on its own, at the limits of a 32-bit integer.
 */
#include "game/rules/econ_wiring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/assets/building_assets.h"
#include "game/rules/rules_trunc.h"
#include "tests/engine/rules_text.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace econ_wiring_test {

using testing::RulesText;

// Builds tables with just names and costs. The cost is worked out before the push, so the types
// cost 100, 200, 300 and so on, which lets a test tell by cost which entry it got.
BuildingAssets tables_of(std::initializer_list<const char*> names) {
  BuildingAssets t;
  for (const char* name : names) {
    BuildingTypeDef d;
    d.name = name;
    d.cost = 100 * static_cast<int>(t.types.size() + 1);
    t.types.push_back(d);
  }
  return t;
}

// Members are initialised in the order they are declared, and w is built from map, so map has to
// stay first.
struct WiredWorld {
  qv7assets::MapFile map = testing::flat_map(8, 8);
  World w{map};
};

// The result holds positions in the tables: GAREFN is 1 and NAREFN is 3. A FreeUnit key with
// nothing after it does not count, nor does a type without a section.
TEST(RefineryTypeIndices, EveryTypeNamingAFreeUnitAscending) {
  const RulesText t(
      "[GAPOWR]\nPower=100\n[GAREFN]\nFreeUnit=CMIN\n[GAWEAP]\nFreeUnit=\n[NAREFN]\nFreeUnit=HARV\n");
  const BuildingAssets tables = tables_of({"GAPOWR", "GAREFN", "GAWEAP", "NAREFN", "NOSECT"});
  EXPECT_EQ(refinery_type_indices(tables, t.rules), (std::vector<std::int32_t>{1, 3}));
}

TEST(RefineryTypeIndices, NoFreeUnitAnywhereGivesNone) {
  const RulesText t("[GAPOWR]\nPower=100\n[GAREFN]\nStorage=1000\n");
  EXPECT_TRUE(refinery_type_indices(tables_of({"GAPOWR", "GAREFN"}), t.rules).empty());
  EXPECT_TRUE(refinery_type_indices(BuildingAssets{}, t.rules).empty());
}

TEST(WireEconomy, EmptyRulesGiveTheDefaults) {
  const RulesText t("");
  WiredWorld m;
  // Values that differ from the defaults are planted first, so the checks below prove that wiring
  // writes these fields even when the rules have no key for them.
  m.w.purifier_bonus_ = 9;
  m.w.ore_.growth_frames_ = 9;
  m.w.harvest_scan_ = {1, 1};
  wire_economy(m.w, tables_of({"GAPOWR"}), t.rules);
  ASSERT_EQ(m.w.building_types().size(), 1u);
  EXPECT_EQ(m.w.building_types()[0].name, "GAPOWR");
  EXPECT_TRUE(m.w.refinery_types_.empty());
  EXPECT_EQ(m.w.ore_value_ore_, 0);
  EXPECT_EQ(m.w.ore_value_gems_, 0);
  EXPECT_EQ(m.w.growth_interval_, 300.0);  // GrowthRate 5 minutes
  EXPECT_EQ(m.w.growth_pct_, 0.0);
  EXPECT_EQ(m.w.spread_pct_, 0.0);
  EXPECT_EQ(m.w.repair_rules_, RepairSellRules{});
  EXPECT_EQ(m.w.purifier_bonus_, 0.0);
  EXPECT_EQ(m.w.ore_.growth_frames_, 0);
  EXPECT_EQ(m.w.ore_.spread_frames_, 0);
  EXPECT_EQ(m.w.harvest_scan_, (HarvestScan{32, 6}));
}

// GrowthRate is in minutes and the interval in seconds, so 2.5 becomes 150. GAREFN stands second
// in the tables, which gives the refinery index 1.
TEST(WireEconomy, ReadsOreGemsGrowthAndScansFromTheRules) {
  const RulesText t(
      "[General]\nGrowthRate=2.5\nPurifierBonus=.25\nVeviziriLongScan=24.9\nVeviziriShortScan=4\n"
      "[Riparius]\nValue=25\nGrowthPercentage=.02\nSpreadPercentage=.03\nGrowth=450.9\nSpread=-3.7\n"
      "[Cruentus]\nValue=50\nGrowthPercentage=.5\nGrowth=7\n"
      "[GAREFN]\nFreeUnit=CMIN\n");
  WiredWorld m;
  wire_economy(m.w, tables_of({"GAPOWR", "GAREFN", "GAWEAP"}), t.rules);
  ASSERT_EQ(m.w.building_types().size(), 3u);
  EXPECT_EQ(m.w.building_types()[2].name, "GAWEAP");
  EXPECT_EQ(m.w.building_types()[2].cost, 300);
  EXPECT_EQ(m.w.refinery_types_, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(m.w.ore_value_ore_, 25);
  EXPECT_EQ(m.w.ore_value_gems_, 50);
  EXPECT_EQ(m.w.growth_interval_, 150.0);
  EXPECT_EQ(m.w.growth_pct_, 0.02);  // the ore's rates, never the gems'
  EXPECT_EQ(m.w.spread_pct_, 0.03);
  EXPECT_EQ(m.w.purifier_bonus_, 0.25);
  EXPECT_EQ(m.w.ore_.growth_frames_, 450);
  EXPECT_EQ(m.w.ore_.spread_frames_, -3);  // toward zero
  EXPECT_EQ(m.w.harvest_scan_, (HarvestScan{24, 4}));
}

// The value is truncated first and compared with 1 afterwards: 0.9 becomes 0 and falls back to 32,
// while 1.9 becomes 1 and is kept. The long and short ranges fall back separately, so the huge
// long scan is held at the integer maximum while the missing short one gets 6.
TEST(WireEconomy, ScanRangesBelowOneCellFallBack) {
  struct Case {
    const char* text;
    HarvestScan scan;
  };
  const Case cases[] = {
      {"VeviziriLongScan=0\nVeviziriShortScan=0\n", {32, 6}},
      {"VeviziriLongScan=-5\nVeviziriShortScan=-1\n", {32, 6}},
      {"VeviziriLongScan=0.9\nVeviziriShortScan=0.99\n", {32, 6}},
      {"VeviziriLongScan=1.9\nVeviziriShortScan=1\n", {1, 1}},
      {"VeviziriLongScan=40\nVeviziriShortScan=12\n", {40, 12}},
      {"VeviziriLongScan=far\nVeviziriShortScan=near\n", {32, 6}},
      {"VeviziriLongScan=1e12\n", {std::numeric_limits<std::int32_t>::max(), 6}},
  };
  for (const Case& c : cases) {
    const RulesText t(std::string("[General]\n") + c.text);
    WiredWorld m;
    wire_economy(m.w, BuildingAssets{}, t.rules);
    EXPECT_EQ(m.w.harvest_scan_, c.scan) << c.text;
  }
}

// The eight values differ from one another, so two swapped fields would make the comparison fail.
TEST(WireEconomy, CopiesTheTablesRepairAndSellValuesFieldForField) {
  BuildingAssets tables;
  tables.repair_step = 10;
  tables.repair_percent = 0.2;
  tables.repair_rate = 0.02;
  tables.refund_percent = 0.4;
  tables.unit_repair_rate = 0.03;
  tables.allied_survivor_divisor = 600;
  tables.soviet_survivor_divisor = 300;
  tables.third_survivor_divisor = 900;
  // Decoys: if wiring read these keys itself, the 99s would turn up in the result.
  const RulesText t("[General]\nRepairStep=99\nRefundPercent=99\n");
  WiredWorld m;
  wire_economy(m.w, tables, t.rules);
  // The tables' values, not the rules' own: the tables' loader reads those keys.
  EXPECT_EQ(m.w.repair_rules_, (RepairSellRules{10, 0.2, 0.02, 0.4, 0.03, 600, 300, 900}));
}

// Nothing of the first wiring may stay behind. NAREFN moves from index 1 to index 0 because the
// second tables list it first, and the ore value returns to 0 because the second rules have no
// Riparius section.
TEST(WireEconomy, ASecondWiringReplacesTheFirst) {
  const RulesText first("[GAREFN]\nFreeUnit=CMIN\n[NAREFN]\nFreeUnit=HARV\n[Riparius]\nValue=25\n");
  const RulesText second("[NAREFN]\nFreeUnit=HARV\n[General]\nPurifierBonus=.5\n");
  WiredWorld m;
  wire_economy(m.w, tables_of({"GAREFN", "NAREFN"}), first.rules);
  wire_economy(m.w, tables_of({"NAREFN"}), second.rules);
  ASSERT_EQ(m.w.building_types().size(), 1u);
  EXPECT_EQ(m.w.building_types()[0].name, "NAREFN");
  EXPECT_EQ(m.w.refinery_types_, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(m.w.ore_value_ore_, 0);
  EXPECT_EQ(m.w.purifier_bonus_, 0.5);
}

TEST(ReadBuildingRepairValues, DefaultsWhenTheRulesGiveNone) {
  const RulesText t("[General]\nOther=1\n");
  BuildingAssets tables;
  // Two fields start at 1 to show that missing keys overwrite what the tables held, instead of
  // leaving it.
  tables.repair_step = 1;
  tables.third_survivor_divisor = 1;
  read_building_repair_values(t.rules, tables);
  EXPECT_EQ(tables.repair_step, 8);
  EXPECT_EQ(tables.repair_percent, 0.15);
  EXPECT_EQ(tables.repair_rate, 0.016);
  EXPECT_EQ(tables.refund_percent, 0.5);
  EXPECT_EQ(tables.unit_repair_rate, 0.016);
  EXPECT_EQ(tables.allied_survivor_divisor, 500);
  EXPECT_EQ(tables.soviet_survivor_divisor, 250);
  EXPECT_EQ(tables.third_survivor_divisor, 750);
}

// The two percentages are divided by 100 with or without the sign, so 20% gives 0.2 and 40 gives
// 0.4. The rates are taken as written. Counts lose their fraction toward zero, so -250.5 becomes
// -250.
TEST(ReadBuildingRepairValues, PercentagesDividedCountsTruncated) {
  const RulesText t(
      "[General]\nRepairStep=10.9\nRepairPercent=20%\nRepairRate=.02\nRefundPercent=40\n"
      "URepairRate=.03\nAlliedSurvivorDivisor=600.7\nSovietSurvivorDivisor=-250.5\n"
      "[AudioVisual]\nThirdSurvivorDivisor=900\n");
  BuildingAssets tables;
  read_building_repair_values(t.rules, tables);
  EXPECT_EQ(tables.repair_step, 10);
  // Compared with a tolerance of a few units in the last place, since the quotient need not be the
  // same double as the literal.
  EXPECT_DOUBLE_EQ(tables.repair_percent, 0.2);
  EXPECT_EQ(tables.repair_rate, 0.02);
  EXPECT_DOUBLE_EQ(tables.refund_percent, 0.4);
  EXPECT_EQ(tables.unit_repair_rate, 0.03);
  EXPECT_EQ(tables.allied_survivor_divisor, 600);
  EXPECT_EQ(tables.soviet_survivor_divisor, -250);
  EXPECT_EQ(tables.third_survivor_divisor, 900);  // the general reader looks in AudioVisual too
}

// Casting a double outside the target's range to an integer is undefined in C++, so the limits
// have to be applied before the cast. NaN lies outside both limits' comparisons and is given 0.
TEST(RulesTruncI32, TowardZeroAndHeldAtTheEnds) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    double in;
    std::int32_t out;
  };
  const Case cases[] = {{0.0, 0},       {2.9, 2},       {-2.9, -2},    {450.0, 450},
                        {2147483647.5, kMax}, {1e12, kMax}, {-1e12, kMin}, {-2147483648.0, kMin},
                        {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(rules_trunc_i32(c.in), c.out) << c.in;
}

}  // namespace econ_wiring_test
}  // namespace qv7engine
