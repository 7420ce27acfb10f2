// A house's production rules as the scene makes them from its tables and the rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/econ_rules.h"
#include "tests/engine/rules_text.h"

namespace econ_rules_test {

using qv7engine::BuildingAssets;
using qv7engine::BuildingTypeDef;
using qv7engine::EconRulesSources;
using qv7engine::make_player_econ_rules;
using qv7engine::PlayerEconRules;
using qv7engine::testing::RulesText;

// The two curtain sections are alike except for DisableableFromShell, so the key alone explains
// why they part when superweapons are off. The fractions in 5.9 and 3.7 show that the counts are
// cut and not rounded. Keep the spelling of EligibileForAllyBuilding: BASIC becomes ally-eligible
// through exactly that key.
constexpr const char* kEconRules =
    "[General]\nMaximumQueuedObjects=5.9\nWallBuildSpeedCoefficient=2.5\n"
    "[BASIC]\nEligibileForAllyBuilding=yes\n"
    "[CURTAIN]\nSuperWeapon=CurtainSpecial\n"
    "[CurtainSpecial]\nType=IronCurtain\nDisableableFromShell=yes\n"
    "[KEPTSW]\nSuperWeapon=KeptSpecial\n"
    "[KeptSpecial]\nType=IronCurtain\n"
    "[FORBIDDEN]\nForbiddenHouses=Russians\n"
    "[OWNED]\nOwner=Americans\n"
    "[E1]\nBuildLimit=3.7\n";

// Fills the parallel tables in step, one element in each per pair, so index i means the same
// building in types, art, is_wall, water_bound and wall_fill. A new table read by index must get
// its push here as well.
BuildingAssets econ_rules_buildings(const std::vector<std::pair<std::string, int>>& types) {
  BuildingAssets b;
  for (const auto& [name, tech] : types) {
    BuildingTypeDef t;
    t.name = name;
    t.tech_level = tech;
    b.types.push_back(t);
    qv7engine::BuildingArt art;
    // The size is read before the push, so the first building gets 1.5 seconds, the second 3.0.
    // Distinct times reveal a mixed-up index.
    art.buildup_seconds = 1.5 * double(b.art.size() + 1);
    b.art.push_back(art);
    b.is_wall.push_back(name == "WALL" ? 1 : 0);
    b.water_bound.push_back(0);
    b.wall_fill.push_back(name == "WALL" ? 4 : 0);
  }
  b.prereq_groups = {{"POWER", {"BASIC"}}};
  return b;
}

// The name and the image lead to different tables: BuildLimit is read from the section called by
// the name, the walk sequence is found under the image. E1 with image GI shows both.
qv7engine::UnitTypeDef econ_rules_unit(const char* name, const char* image) {
  qv7engine::UnitTypeDef u;
  u.name = name;
  u.combat.image = image;
  return u;
}

// The expected lists follow the order of the types below. At tech level 5, FIVE passes and SIX
// does not, so the limit is inclusive, while 0 and -1 both mean not buildable.
TEST(EconRules, BuildableTypesFollowTechLevelCountryAndTheSuperweaponSwitch) {
  const RulesText t(kEconRules);
  const BuildingAssets b = econ_rules_buildings({{"BASIC", 1},
                                                 {"ZERO", 0},
                                                 {"FIVE", 5},
                                                 {"SIX", 6},
                                                 {"NEVER", -1},
                                                 {"CURTAIN", 3},
                                                 {"KEPTSW", 3},
                                                 {"FORBIDDEN", 2},
                                                 {"OWNED", 2}});
  EconRulesSources s;
  // The sources hold plain pointers to the rules and tables, so both must outlive the calls that
  // use them.
  s.rules = &t.rules;
  s.buildings = &b;
  s.own_allowed = true;
  s.tech_level = 5;
  struct Case {
    const char* country;
    bool superweapons;
    std::vector<std::uint8_t> allowed;
  };
  const Case cases[] = {
      {"Americans", true, {1, 0, 1, 0, 0, 1, 1, 1, 1}},
      // Off: the curtain marked DisableableFromShell goes; the one without the key stays.
      {"Americans", false, {1, 0, 1, 0, 0, 0, 1, 1, 1}},
      // A country under ForbiddenHouses, or missing from the Owner list, may not build it.
      {"Russians", true, {1, 0, 1, 0, 0, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    s.country = c.country;
    s.superweapons = c.superweapons;
    EXPECT_EQ(make_player_econ_rules(s).bld_allowed, c.allowed) << c.country << " " << c.superweapons;
  }
  // Without a list of its own the house shares the given one.
  s.own_allowed = false;
  // Three entries against nine types: the shared list comes back as given, neither recomputed nor
  // resized.
  s.shared_allowed = {1, 1, 0};
  EXPECT_EQ(make_player_econ_rules(s).bld_allowed, (std::vector<std::uint8_t>{1, 1, 0}));
}

TEST(EconRules, TablesAndNumbersComeFromTheSourcesAndTheRules) {
  const RulesText t(kEconRules);
  const BuildingAssets b = econ_rules_buildings({{"BASIC", 1}, {"WALL", 1}});
  qv7engine::AnimSeqMap anims;
  qv7engine::UnitAnimSeq gi;
  gi.walk = {8, 6, 6};
  anims["GI"] = gi;
  EconRulesSources s;
  s.rules = &t.rules;
  s.buildings = &b;
  s.infantry_anims = &anims;
  // E9 has neither a sequence for its image nor a section in the rules, so it shows the fallbacks:
  // an empty sequence, a has-anim mark of 0 and a build limit of 0.
  s.units = {econ_rules_unit("E1", "GI"), econ_rules_unit("E9", "NOANIM")};
  s.factory_types[2] = {4};
  // Set while real_play is still off, so the empty base_normal checked below comes from the switch
  // and not from a missing source.
  s.base_normal = {1, 0};
  s.build_speed = 0.5;
  const PlayerEconRules off = make_player_econ_rules(s);
  EXPECT_EQ(off.unit_anims[0], gi);
  EXPECT_EQ(off.unit_has_anim, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(off.unit_anims[1], qv7engine::UnitAnimSeq{});
  EXPECT_EQ(off.factory_types[2], (std::vector<std::int32_t>{4}));
  EXPECT_EQ(off.groups, b.prereq_groups);
  EXPECT_EQ(off.wall, (std::vector<std::uint8_t>{0, 1}));
  EXPECT_EQ(off.wall_fill_range, (std::vector<std::int32_t>{0, 4}));
  EXPECT_EQ(off.buildup_total, (std::vector<double>{1.5, 3.0}));
  EXPECT_EQ(off.unit_build_limit, (std::vector<std::int32_t>{3, 0}));
  EXPECT_EQ(off.build_speed, 0.5);
  EXPECT_EQ(off.max_queued, 5);  // 5.9 truncated
  EXPECT_EQ(off.wall_coefficient, 2.5);
  // Outside real play: no BaseNormal list, no real-play wall rules; no ally building.
  EXPECT_TRUE(off.base_normal.empty());
  EXPECT_FALSE(off.wall_rules);
  EXPECT_TRUE(off.ally_eligible.empty());

  // The sources stay the same apart from these two switches, so what differs from the first result
  // is due to them.
  s.real_play = true;
  s.build_off_ally = true;
  const PlayerEconRules on = make_player_econ_rules(s);
  EXPECT_EQ(on.base_normal, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_TRUE(on.wall_rules);
  EXPECT_EQ(on.ally_eligible, (std::vector<std::uint8_t>{1, 0}));

  // A rules file without the keys gives the defaults.
  const RulesText bare("[General]\n");
  s.rules = &bare.rules;
  const PlayerEconRules d = make_player_econ_rules(s);
  EXPECT_EQ(d.max_queued, 29);
  EXPECT_EQ(d.wall_coefficient, 3.0);
}

}  // namespace econ_rules_test
