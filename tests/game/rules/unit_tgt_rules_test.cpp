/*
 * Checks how the targeting values of one unit type are read from rules text. Each case parses an
 * INI snippet into a local RulesText, hands its rules to resolve_unit_w6 and compares the returned
 * UnitTypeTgt field by field. Between them the cases cover a section without the wanted keys, a
 * section that sets them, and no section at all.
 */
#include "game/rules/unit_tgt_rules.h"

#include <gtest/gtest.h>

#include "tests/engine/rules_text.h"

namespace qv7engine {
namespace {

using testing::RulesText;

TEST(ResolveUnitW6, TypeWithoutKeysTakesTheDefaults) {
  const RulesText t("[Dog]\nStrength=100\n");
  const UnitTypeTgt g = resolve_unit_w6(t.rules, "Dog");
  EXPECT_EQ(g.name, "DOG");
  EXPECT_EQ(g.insignificant, 0);
  EXPECT_TRUE(g.legal_target);
  EXPECT_FALSE(g.immune_to_psionics);
  EXPECT_EQ(g.guard_range, 0.0);
  EXPECT_FALSE(g.default_to_guard_area);
  EXPECT_FALSE(g.opportunity_fire);
  EXPECT_FALSE(g.selectable_combatant);
  EXPECT_FALSE(g.to_protect);
  EXPECT_EQ(g.threat_posed, 0);
  EXPECT_EQ(g.special_threat_value, 0.0);
  EXPECT_FALSE(g.attack_cursor_on_friendlies);
  EXPECT_FALSE(g.prevent_attack_move);
  EXPECT_EQ(g.cost, 0);
}

TEST(ResolveUnitW6, ReadsEveryKey) {
  const RulesText t(
      "[htnk]\nInsignificant=yes\nLegalTarget=no\nImmuneToPsionics=yes\nGuardRange=6.5\n"
      "DefaultToGuardArea=yes\nOpportunityFire=yes\nIsSelectableCombatant=yes\nToProtect=yes\n"
      "ThreatPosed=-20.9\nSpecialThreatValue=1.5\nAttackCursorOnFriendlies=yes\n"
      "PreventAttackMove=yes\nCost=1750\n");
  const UnitTypeTgt g = resolve_unit_w6(t.rules, "htnk");
  // The section is written and asked for in lower case, yet the name comes back in upper case.
  EXPECT_EQ(g.name, "HTNK");
  EXPECT_EQ(g.insignificant, 1);
  EXPECT_FALSE(g.legal_target);
  EXPECT_TRUE(g.immune_to_psionics);
  EXPECT_EQ(g.guard_range, 6.5);
  EXPECT_TRUE(g.default_to_guard_area);
  EXPECT_TRUE(g.opportunity_fire);
  EXPECT_TRUE(g.selectable_combatant);
  EXPECT_TRUE(g.to_protect);
  // The fraction is cut toward zero: -20.9 gives -20, where rounding down would give -21.
  EXPECT_EQ(g.threat_posed, -20);
  EXPECT_EQ(g.special_threat_value, 1.5);
  EXPECT_TRUE(g.attack_cursor_on_friendlies);
  EXPECT_TRUE(g.prevent_attack_move);
  EXPECT_EQ(g.cost, 1750);
}

TEST(ResolveUnitW6, MissingSectionStillNamesTheType) {
  const RulesText t("");
  const UnitTypeTgt g = resolve_unit_w6(t.rules, "e1");
  EXPECT_EQ(g.name, "E1");
  // True is the default, so a missing section must not read as a refusal.
  EXPECT_TRUE(g.legal_target);
}

}  // namespace
}  // namespace qv7engine
