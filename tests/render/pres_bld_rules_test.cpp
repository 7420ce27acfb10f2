// The rules flags of building types as the presentation reads and keeps them.
#include <gtest/gtest.h>

#include "assets/ini.h"
#include "render/pres_fx.h"

namespace {

using qv7engine::PresFx;

// The values yes, True, 1, y, t and Y count as on, no and an empty value as off, and a trailing ;
// comment is cut away. naval_factory needs two keys at once: YARD has Naval=yes and
// Factory=UnitType, while DOCK has only the first and stays false. destroy_anim keeps its list as
// raw text, with the space before the comma.
TEST(PresBldRules, FlagsReadFromTheTypesRulesSection) {
  const qv7assets::Ini rules = qv7assets::Ini::parse(
      "[BUNKER]\nCanBeOccupied=yes\nLeaveRubble=True ; kept\nGate=no\nStorage=250\n"
      "DestroyAnim=BOOM , SMOKE\n"
      "[GATE]\nGate=1\nConstructionYard=y\nRefinery=t\nUnitRepair=Y\n"
      "[YARD]\nNaval=yes\nFactory=UnitType\n[DOCK]\nNaval=yes\n[PLAIN]\nLeaveRubble=\n");
  PresFx fx;
  fx.rules_ = &rules;
  const PresFx::BldRules& bunker = fx.building_rules("BUNKER");
  EXPECT_TRUE(bunker.can_be_occupied);
  EXPECT_TRUE(bunker.leave_rubble);
  EXPECT_FALSE(bunker.gate);
  EXPECT_EQ(bunker.storage, 250);
  EXPECT_EQ(bunker.destroy_anim, "BOOM , SMOKE");
  const PresFx::BldRules& gate = fx.building_rules("GATE");
  EXPECT_TRUE(gate.gate && gate.construction_yard && gate.refinery && gate.unit_repair);
  EXPECT_FALSE(gate.leave_rubble || gate.can_be_occupied || gate.naval_factory);
  EXPECT_TRUE(fx.building_rules("YARD").naval_factory);
  EXPECT_FALSE(fx.building_rules("DOCK").naval_factory);
  const PresFx::BldRules& plain = fx.building_rules("PLAIN");
  EXPECT_FALSE(plain.leave_rubble);
  EXPECT_EQ(plain.storage, 0);
}

// The first answer for a name is stored in the PresFx, even one given while rules_ was null, so
// rules_ has to be set before the first building_rules call. fresh has a store of its own and
// reads HUT as on.
TEST(PresBldRules, KeptAfterTheFirstReadAndEmptyWithoutRules) {
  qv7assets::Ini rules = qv7assets::Ini::parse("[HUT]\nLeaveRubble=yes\n");
  PresFx fx;
  EXPECT_FALSE(fx.building_rules("HUT").leave_rubble);  // no rules yet: all off, and kept
  fx.rules_ = &rules;
  EXPECT_FALSE(fx.building_rules("HUT").leave_rubble);
  EXPECT_TRUE(fx.building_rules("HUT2").destroy_anim.empty());
  PresFx fresh;
  fresh.rules_ = &rules;
  const PresFx::BldRules* first = &fresh.building_rules("HUT");
  EXPECT_TRUE(first->leave_rubble);
  EXPECT_EQ(&fresh.building_rules("HUT"), first);
}

}  // namespace
