// Every unit type of the synthetic game folder resolved from the folder's rules, as a match's
// set-up resolves them.

#include <gtest/gtest.h>

#include <string>

#include "assets/ini.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/rules/unit_resolve.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/roster.h"

namespace unit_resolve_folder_test {

using namespace qv7gamedata;

// Gives null when no weapon has the id. The test below reads null as an unarmed unit, with damage
// 0 and range 0.
const WeaponDef* weapon_def(std::string_view id) {
  for (const WeaponDef& w : weapons()) {
    if (w.id == id) return &w;
  }
  return nullptr;
}

TEST(UnitResolveFolder, EveryUnitTypeResolvesFromTheFolderRules) {
  qv7fixtures::ScratchDir dir;
  write_game_folder(dir.path());
  const qv7assets::Ini ini = qv7engine::load_ini_from_qv7md(dir.path(), "rulesmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  int resolved = 0;
  for (const TypeDef& t : types()) {
    if (t.kind == Kind::Building) continue;
    // Names the unit in each failure message, since all the types share the same expectations.
    SCOPED_TRACE(std::string(t.id));
    const qv7engine::ResolvedUnit u = qv7engine::resolve_combat_unit(rules, t.id);
    const qv7engine::UnitCombat& c = u.combat;
    ++resolved;
    EXPECT_EQ(c.image, t.id);
    EXPECT_EQ(c.strength, t.strength);
    EXPECT_EQ(c.cost, t.cost);
    EXPECT_EQ(c.armor, t.armor);
    EXPECT_EQ(u.speed, t.speed);
    // Two speeds are kept: u.speed is the number from the rules, and c.speed is that number after
    // unit_move_speed has converted it.
    EXPECT_EQ(c.speed, qv7engine::unit_move_speed(t.speed));
    EXPECT_EQ(c.targeting.name, std::string(t.id));
    const WeaponDef* w = weapon_def(t.primary);
    EXPECT_EQ(c.damage, w != nullptr ? w->damage : 0);
    EXPECT_EQ(c.range, w != nullptr ? w->range : 0.0);
    EXPECT_EQ(c.an_type.organic, t.kind == Kind::Infantry);
    // Being listed as a ship is not enough to be naval; the locomotor must be of kind 3 too. The
    // LCRF below is checked as a craft that is not naval.
    EXPECT_EQ(c.naval, t.kind == Kind::Ship && c.loco.kind == 3);
  }
  // Guards the loop itself: with an empty or nearly empty type table the checks above would pass
  // without testing anything.
  EXPECT_GT(resolved, 40);

  const qv7engine::UnitCombat jj = qv7engine::resolve_combat_unit(rules, "JUMPJET").combat;
  EXPECT_TRUE(jj.flier);
  // Flying and being a vehicle are separate flags: the jumpet infantry has just the first, the
  // ORCA below has both.
  EXPECT_FALSE(jj.vehicle);
  EXPECT_EQ(jj.flight_level, 500.0);
  // 14 * 15 / 256 gives 0.8203125.
  EXPECT_EQ(jj.cruise_speed, 14 * 15.0 / 256);  // the folder's jumpjet controls

  const qv7engine::UnitCombat orca = qv7engine::resolve_combat_unit(rules, "ORCA").combat;
  EXPECT_TRUE(orca.flier);
  EXPECT_TRUE(orca.vehicle);
  EXPECT_TRUE(orca.an_type.uses_ammo);
  EXPECT_EQ(orca.an_type.ammo, 1);
  // The rules speed is a percentage of 256, cut to a whole number: 14 * 256 / 100 is 35.84, so 35,
  // and 35 * 15 / 256 gives 2.05078125.
  EXPECT_EQ(orca.an_type.flight_speed, 35 * 15.0 / 256);  // Speed 14
  EXPECT_EQ(orca.air_turn_rate, 8 * 3840.0);

  const qv7engine::UnitCombat htk = qv7engine::resolve_combat_unit(rules, "HTK").combat;
  EXPECT_EQ(htk.move_class, 2);
  EXPECT_EQ(htk.passengers, 5);
  EXPECT_EQ(htk.speed_type, qv7engine::kSpeedAmphibious);

  const qv7engine::UnitCombat sub = qv7engine::resolve_combat_unit(rules, "SUB").combat;
  EXPECT_TRUE(sub.naval);
  EXPECT_EQ(sub.move_class, 1);
  EXPECT_TRUE(sub.an_type.underwater);

  const qv7engine::UnitCombat lcrf = qv7engine::resolve_combat_unit(rules, "LCRF").combat;
  // Together with move class 2 this separates the hovercraft from the SUB, which is naval with
  // class 1. The HTK above shares class 2 but has the amphibious speed type.
  EXPECT_FALSE(lcrf.naval);
  EXPECT_EQ(lcrf.move_class, 2);
  EXPECT_EQ(lcrf.speed_type, qv7engine::kSpeedHover);

  const qv7engine::UnitCombat amcv = qv7engine::resolve_combat_unit(rules, "AMCV").combat;
  EXPECT_EQ(amcv.deploys_into, "GACNST");
  EXPECT_EQ(amcv.speed_type, qv7engine::kSpeedTrack);
  EXPECT_FALSE(amcv.flier);
}

}  // namespace unit_resolve_folder_test
