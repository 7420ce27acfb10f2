/*
 * Tests the reading of crate settings in two layers: parse_powerup turns one comma-separated line
 * into a PowerupDef, and resolve_crate_rules starts from built-in values and lays the [CrateRules]
 * and [Powerups] sections over them. Keys that are absent keep their defaults, and numbers out of
 * range are held at the limits of int.
 */
#include "game/rules/crate_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/world/crate.h"
#include "tests/engine/rules_text.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// Absent or empty fields become zero, an empty name or false, and fields after the fourth are
// ignored. Numbers are read as far as they go, so 12abc gives 12 and 4.5x gives 4.5. A percent
// sign divides by 100, making 50% into 0.5, and 99999999999 is held at the largest int.
TEST(ParsePowerup, FieldsAreTrimmedAndTheCommentDropped) {
  struct Case {
    const char* line;
    PowerupDef want;
  } const cases[] = {
      {"  15 , MONEY ,\tyes , 50% ; half of it", {15, "MONEY", true, 0.5}},
      {"letters", {0, "", false, 0}},
      {"10", {10, "", false, 0}},
      {"5,,n,3", {5, "", false, 3}},
      {"", {0, "", false, 0}},
      {"7,ANIM,T,1.5,extra,more", {7, "ANIM", true, 1.5}},
      {"7,ANIM,1,-2", {7, "ANIM", true, -2}},
      {"7,ANIM,Yes", {7, "ANIM", true, 0}},
      {"7,ANIM,false,x", {7, "ANIM", false, 0}},
      {"12abc,,,4.5x", {12, "", false, 4.5}},
      {"99999999999,A", {2147483647, "A", false, 0}},
      {";all comment", {0, "", false, 0}},
  };
  for (const Case& k : cases) EXPECT_EQ(parse_powerup(k.line), k.want) << '"' << k.line << '"';
}

// Vertical tab and form feed count as white space too. Blanks inside the text stay, and text of
// blanks alone becomes empty.
TEST(ParsePowerup, TrimUsesTheCLibrarysWhiteSpace) {
  EXPECT_EQ(trim(" \t\r\n\v\fa b\t "), "a b");
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(trim(""), "");
}

TEST(ResolveCrateRules, WithoutSectionsTheDefaultsHold) {
  const RulesText t("[General]\nX=1\n");
  const CrateRules r = resolve_crate_rules(t.rules);
  EXPECT_EQ(r.min_crates, 1);
  EXPECT_EQ(r.max_crates, 255);
  EXPECT_EQ(r.radius, 768);
  EXPECT_EQ(r.regen, 3.0);
  EXPECT_EQ(r.powerups, default_powerups());
  EXPECT_EQ(r, CrateRules{});
}

// Spot checks by index: the position of a row is its identity, so reordering the table would give
// settings to the wrong powerup.
TEST(ResolveCrateRules, TheDefaultRowsAreTheTable) {
  const auto rows = default_powerups();
  EXPECT_EQ(rows[0], (PowerupDef{20, "MONEY", true, 2000}));
  EXPECT_EQ(rows[1], (PowerupDef{20, "<none>", false, 0}));
  EXPECT_EQ(rows[5], (PowerupDef{0, "<none>", false, 600}));
  EXPECT_EQ(rows[11], (PowerupDef{10, "FIREPOWR", true, 2.0}));
  EXPECT_EQ(rows[13], (PowerupDef{0, "ARMOR", true, 1.0}));
  EXPECT_EQ(rows[14], (PowerupDef{20, "VETERAN", true, 1}));
  EXPECT_EQ(rows[18], (PowerupDef{0, "<none>", false, 0}));
}

// The radius is given in cells and stored at 256 to the cell: 2.5 becomes 640, and the default 768
// is 3 cells. A listed powerup replaces its row whole, so Speed=3,SPD ends with false and 0 and
// keeps nothing of the default. The key Unknown matches no row and is ignored.
TEST(ResolveCrateRules, ReadsTheCountsAndReplacesListedRowsWhole) {
  const RulesText t(
      "[CrateRules]\nCrateMinimum=2.9\nCrateMaximum=12\nCrateRadius=2.5\nCrateRegen=1.5\n"
      "[Powerups]\nMoney=0,MONEY,yes,100\nSpeed=3,SPD\nPod=4,POD,yes,7\nUnknown=9,X,yes,1\n");
  const CrateRules r = resolve_crate_rules(t.rules);
  EXPECT_EQ(r.min_crates, 2);
  EXPECT_EQ(r.max_crates, 12);
  EXPECT_EQ(r.radius, 640);
  EXPECT_EQ(r.regen, 1.5);
  auto want = default_powerups();
  want[kPowerupMoney] = {0, "MONEY", true, 100};
  want[kPowerupSpeed] = {3, "SPD", false, 0};
  want[18] = {4, "POD", true, 7};
  EXPECT_EQ(r.powerups, want);
}

TEST(ResolveCrateRules, HugeCountsAreHeldAtTheIntRange) {
  const RulesText t("[CrateRules]\nCrateMaximum=1e12\nCrateRadius=-1e12\n");
  const CrateRules r = resolve_crate_rules(t.rules);
  EXPECT_EQ(r.max_crates, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would have a
  // wider type. The limit has to be applied after scaling to 256 per cell or the product would
  // overflow.
  EXPECT_EQ(r.radius, -2147483647 - 1);
}

}  // namespace
}  // namespace qv7engine
