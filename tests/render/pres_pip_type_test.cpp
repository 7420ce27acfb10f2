/*
 * Checks how a unit type's pip settings are parsed from its rules section and how long the result
 * is kept. A lookup by name reads the rules that g_walk_rules points to at that moment, then holds
 * the record, so later rules reach only names not yet read. The shared state outlives a single
 * test, which is why the rules are set up, and where needed reset, before the first lookup.
 */
#include "render/pres_pip_type.h"

#include <gtest/gtest.h>

#include "assets/ini.h"
#include "render/pres_walk_rates.h"
#include "tests/render/pip_fixture.h"

namespace pres_pip_type_test {

using namespace qv7engine;

// The values carry stray spaces, mixed case and trailing remarks on purpose, and [ODD] gathers
// malformed numbers and an unknown scale name.
constexpr const char* kRules =
    "[HARV]\nPipScale=Veviziri\nStorage=17.5 ; bales\n"
    "[ORCA]\nPipScale= AMMO \nAmmo=5\nPipWrap=3\nPixelSelectionBracketDelta=-4\n"
    "[NOAMMO]\nAmmo=\n"
    "[ODD]\nAmmo=x7\nPipWrap=+2\nSpawnsNumber=99999999999\nStorage=many\nPipScale=harvest\n"
    "[CARRIER]\nSpawnsNumber=3\nPipScale=passengers\n"
    "[PLANT]\nPipScale=Power\nOrganic=True\n"
    "[SEER]\nPipScale=MindControl\nOrganic=1\n"
    "[TANK]\nOrganic=no\n";

TEST(PresPipType, SettingsReadFromTheTypesSection) {
  qv7rendertest::PipRulesScope rules(kRules);
  struct Case {
    const char* name;
    int scale, wrap, ammo, spawns, pip, delta;
    double storage;
    bool organic;
  };
  // An empty value and a bad one differ: NOAMMO's empty Ammo leaves the default of -1, while ODD's
  // x7 gives 0. ODD's spawn count is too large for an int and also gives 0, and +2 is read as 2.
  const Case cases[] = {
      {"HARV", 2, 0, -1, 0, 1, 0, 17.5, false},
      {"ORCA", 1, 3, 5, 0, 1, -4, 0.0, false},
      {"NOAMMO", 0, 0, -1, 0, 1, 0, 0.0, false},
      {"ODD", 0, 2, 0, 0, 1, 0, 0.0, false},
      {"CARRIER", 3, 0, -1, 3, 1, 0, 0.0, false},
      {"PLANT", 4, 0, -1, 0, 1, 0, 0.0, true},
      {"SEER", 5, 0, -1, 0, 1, 0, 0.0, true},
      {"TANK", 0, 0, -1, 0, 1, 0, 0.0, false},
      {"NOSUCH", 0, 0, -1, 0, 1, 0, 0.0, false},
  };
  for (const Case& c : cases) {
    const PresPipType& t = pres_pip_type(c.name);
    EXPECT_EQ(t.scale, c.scale) << c.name;
    EXPECT_EQ(t.wrap, c.wrap) << c.name;
    EXPECT_EQ(t.ammo, c.ammo) << c.name;
    EXPECT_EQ(t.spawns, c.spawns) << c.name;
    EXPECT_EQ(t.pip, c.pip) << c.name;
    EXPECT_EQ(t.bracket_delta, c.delta) << c.name;
    EXPECT_EQ(t.storage, c.storage) << c.name;
    EXPECT_EQ(t.organic, c.organic) << c.name;
  }
}

// Unknown and empty values share kind 1 with green. pip_kind_of() compares exactly, so trimming,
// lower-casing and cutting the remark are left to pres_pip_type(), as the last two lookups show.
TEST(PresPipType, PipKinds) {
  struct Case {
    const char* value;
    int kind;
  };
  const Case cases[] = {{"green", 1},       {"yellow", 2},      {"white", 3}, {"red", 4},
                        {"blue", 5},        {"persongreen", 7}, {"personyellow", 8},
                        {"", 1},            {"purple", 1},      {"Yellow", 1}};  // values come lower-cased
  for (const Case& c : cases) EXPECT_EQ(pip_kind_of(c.value), c.kind) << c.value;

  qv7rendertest::PipRulesScope rules("[E1]\nPip=PersonYellow ; mark\n[E2]\nPip= White\n");
  EXPECT_EQ(pres_pip_type("E1").pip, 8);
  EXPECT_EQ(pres_pip_type("E2").pip, 3);
}

TEST(PresPipType, ReadOnceAndKept) {
  qv7rendertest::PipRulesScope rules("[ORCA]\nAmmo=5\n");
  const PresPipType& first = pres_pip_type("ORCA");
  const qv7assets::Ini later = qv7assets::Ini::parse("[ORCA]\nAmmo=9\n[NEW]\nAmmo=2\n");
  g_walk_rules = &later;
  const PresPipType& again = pres_pip_type("ORCA");
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(again.ammo, 5);
  // Records are kept name by name, so a name not asked for before is read from the rules now in
  // force.
  EXPECT_EQ(pres_pip_type("NEW").ammo, 2);
  // The name is kept exactly: another spelling is read on its own.
  EXPECT_EQ(pres_pip_type("orca").ammo, 9);
  // The first reference still holds its record after two more names were added.
  EXPECT_EQ(first.ammo, 5);
}

TEST(PresPipType, WithoutRulesTheDefaultsAreNotKept) {
  // Clears records kept by earlier tests; a kept ORCA would hide the defaults expected here.
  reset_pres_pip_types();
  g_walk_rules = nullptr;
  const PresPipType& early = pres_pip_type("ORCA");
  EXPECT_EQ(early.ammo, -1);
  EXPECT_EQ(early.scale, 0);
  EXPECT_EQ(early.pip, 1);
  qv7rendertest::PipRulesScope rules("[ORCA]\nAmmo=5\nPipScale=ammo\n");
  // Had the defaults been kept, this would still be -1.
  EXPECT_EQ(pres_pip_type("ORCA").ammo, 5);
  EXPECT_EQ(pres_pip_type("ORCA").scale, 1);
}

}  // namespace pres_pip_type_test
