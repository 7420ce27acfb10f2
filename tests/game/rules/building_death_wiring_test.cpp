/*
 * Checks how wire_building_deaths fills the w5 part of each structure type from the rules and then
 * hands the list to the world. The caller's tables are changed in place first and then copied to
 * lookup_types_, and to types_ when that is already filled. A type with a usable death weapon also
 * raises abilities_any_, the switch shared with the ability wiring.
 */
#include "game/rules/building_death_wiring.h"

#include <gtest/gtest.h>

#include <string>

#include "game/rules/weapon_spec_resolve.h"
#include "tests/engine/rules_text.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// Only the name is set, since that is what ties a type to its rules section; everything else stays
// at its default.
BuildingAssets tables_of(std::initializer_list<const char*> names) {
  BuildingAssets t;
  for (const char* name : names) {
    BuildingTypeDef d;
    d.name = name;
    t.types.push_back(d);
  }
  return t;
}

// The map is declared first because the world is constructed from it.
struct DeathWorld {
  qv7assets::MapFile map = testing::flat_map(8, 8);
  World w{map};
};

// The type's own section followed by the weapon sections the cases name.
std::string with_weapons(const std::string& type_section) {
  // Each case shares this one weapon of 300 damage, so differences in the results come from the
  // type's own keys.
  return type_section + "[Blast]\nDamage=300\nWarhead=BlastWH\n[BlastWH]\nCellSpread=2\nVerses=100%\n";
}

// A death weapon needs both Explodes and a DeathWeapon whose section exists. The scaled damage
// drops its fraction: 300 times 1.001 is 300.3 and stays 300. "maybe" falls back to false here.
// The two flags are read independently of each other.
TEST(WireBuildingDeaths, DeathSettingsOfEveryType) {
  const struct {
    const char* keys;
    bool explodes;
    bool eligible;
    bool valid;
    int damage;
  } cases[] = {
      {"Explodes=yes\nDeathWeapon=Blast\n", true, false, true, 300},
      {"Explodes=yes\nDeathWeapon=Blast\nDeathWeaponDamageModifier=0.5\n", true, false, true, 150},
      {"Explodes=yes\nDeathWeapon=Blast\nDeathWeaponDamageModifier=1.001\n", true, false, true, 300},
      {"Explodes=yes\n", true, false, false, 0},  // nothing to fire
      {"Explodes=yes\nDeathWeapon=NoSection\n", true, false, false, 0},
      {"DeathWeapon=Blast\n", false, false, false, 0},  // does not explode
      {"EligibleForDelayKill=yes\n", false, true, false, 0},
      {"Explodes=true\nEligibleForDelayKill=1\nDeathWeapon=Blast\n", true, true, true, 300},
      {"Explodes=maybe\nDeathWeapon=Blast\n", false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    DeathWorld dw;
    BuildingAssets tables = tables_of({"GAPILE"});
    const RulesText t(with_weapons(std::string("[GAPILE]\n") + c.keys));
    wire_building_deaths(dw.w, tables, t.rules, t.ini);
    const BldTypeW5& d = tables.types[0].w5;
    EXPECT_EQ(d.explodes, c.explodes);
    EXPECT_EQ(d.eligible_for_delay_kill, c.eligible);
    EXPECT_EQ(d.death_weapon.present, c.valid);
    EXPECT_EQ(d.death_weapon.damage, c.damage);
    if (!c.valid) {
      // A refused weapon has to equal a default spec in full, so no half-filled warhead or damage
      // number stays behind.
      EXPECT_EQ(d.death_weapon, WeaponSpec{});
    }
    // The switch follows the weapon and not the flags: a type that explodes without a weapon, or
    // is only eligible for a delayed kill, does not raise it.
    EXPECT_EQ(dw.w.abilities_any_, c.valid);
    // Equality includes the w5 values, so the world's copy has to be made after the types are
    // filled.
    EXPECT_EQ(dw.w.lookup_types_, tables.types);
  }
}

TEST(WireBuildingDeaths, DeathWeaponIsTheResolvedSpec) {
  DeathWorld dw;
  BuildingAssets tables = tables_of({"NAPOWR", "NANRCT"});
  const RulesText t(with_weapons("[NANRCT]\nExplodes=yes\nDeathWeapon=Blast\n"));
  wire_building_deaths(dw.w, tables, t.rules, t.ini);
  EXPECT_EQ(tables.types[1].w5.death_weapon, resolve_weapon_spec(t.rules, t.ini, "Blast"));
  EXPECT_EQ(tables.types[1].w5.death_weapon.cell_spread, 2.0);
  EXPECT_FALSE(tables.types[0].w5.explodes);  // no section: nothing
  EXPECT_TRUE(dw.w.abilities_any_);
}

// The tables may already have been wired from other rules. The 77 stands for such an earlier
// result, and since Explodes is absent now, it has to be cleared and not merely skipped.
TEST(WireBuildingDeaths, AWiredSpecIsResetWhenTheTypeNoLongerExplodes) {
  DeathWorld dw;
  BuildingAssets tables = tables_of({"GAPILE"});
  tables.types[0].w5.death_weapon.present = true;
  tables.types[0].w5.death_weapon.damage = 77;
  const RulesText t(with_weapons("[GAPILE]\nDeathWeapon=Blast\n"));
  wire_building_deaths(dw.w, tables, t.rules, t.ini);
  EXPECT_EQ(tables.types[0].w5.death_weapon, WeaponSpec{});
}

TEST(WireBuildingDeaths, InstallsTheTypeList) {
  DeathWorld dw;
  const RulesText t("[X]\nY=1\n");
  BuildingAssets tables = tables_of({"A", "B"});
  wire_building_deaths(dw.w, tables, t.rules, t.ini);
  EXPECT_EQ(dw.w.lookup_types_.size(), 2u);
  EXPECT_TRUE(dw.w.types_.empty());  // an empty economy table stays empty
  // types_ is copied before the flag is set in the tables, so the true found in it afterwards must
  // have been put there by the second call.
  dw.w.types_ = tables.types;
  tables.types[1].w5.eligible_for_delay_kill = true;
  const RulesText eligible("[B]\nEligibleForDelayKill=yes\n");
  wire_building_deaths(dw.w, tables, eligible.rules, eligible.ini);
  EXPECT_TRUE(dw.w.types_[1].w5.eligible_for_delay_kill);
  EXPECT_EQ(dw.w.types_, dw.w.lookup_types_);

  BuildingAssets none;  // an empty list empties both
  wire_building_deaths(dw.w, none, t.rules, t.ini);
  EXPECT_TRUE(dw.w.lookup_types_.empty());
  EXPECT_TRUE(dw.w.types_.empty());
  // No call in this test met a death weapon, so the switch is still at its initial false.
  EXPECT_FALSE(dw.w.abilities_any_);
}

}  // namespace
}  // namespace qv7engine
