// Registering a structure type that the building tables lack: its record read from the rules
// and art, neutral side-table entries, and the same index for a type met again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/mix.h"
#include "game/assets/building_roster.h"
#include "engine/world/armor.h"
#include "game/assets/building_type_read.h"
#include "game/rules/depth_setup.h"
#include "tests/fixtures/mix_writer.h"

namespace depth_register_building_test {

// CVHOME also sets keys that registration must not take over, such as ConstructionYard,
// Prerequisite, BuildCat, Factory and WaterBound. CVHUT has a strength of zero and no art section,
// and CVHUGE gives no strength at all.
const char* kRegisterRules =
    "[GAPOWR]\nStrength=750\n"
    "[CVHOME]\nImage=CVHOMEX\nStrength=900\nSight=4\nArmor=wood\nCost=300\nPower=-5\nAdjacent=3\n"
    "TechLevel=2\nExplosion=BOOMA,BOOMB\nUnsellable=yes\nClickRepairable=no\nCapturable=yes\nSpyable=yes\n"
    "UnitRepair=yes\nCanBeOccupied=yes\nMaxNumberOccupants=4\nWaterBound=yes\nFactory=UnitType\n"
    "BuildCat=Combat\nConstructionYard=yes\nPrerequisite=GAPOWR\n"
    "[CVHUT]\nBridgeRepairHut=yes\nStrength=0\n"
    "[CVFENCE]\nWall=yes\nCanBeOccupied=yes\n"
    "[CVHUGE]\nCanBeOccupied=yes\n";

// CVHOME's art is filed under its Image name, so finding the foundation and the cameo shows that
// the lookup goes through Image.
const char* kRegisterArt =
    "[CVHOMEX]\nFoundation=3x2\nCameo=CVHOMEICON\n"
    "[CVFENCE]\nFoundation=1x1\nDamageLevels=3\n"
    "[CVHUGE]\nFoundation=99999x0\n";

// The documents are declared before the rules and art loaded from them, because members are
// initialised in that order. The archive is empty, so no sprite can be found for a type.
struct RegisterFixture : ::testing::Test {
  qv7assets::Ini rules_ini = qv7assets::Ini::parse(kRegisterRules);
  qv7assets::Ini art_ini = qv7assets::Ini::parse(kRegisterArt);
  qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  qv7assets::Art art = qv7assets::Art::load(art_ini);
  qv7assets::MixFile main = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({}));
  qv7engine::BuildingAssets tables;

  // Starts with one known type and one entry in each side table, all of which are indexed by type.
  // The first entries are mostly non-neutral, 1 or 2 or a name, so a new entry copied from them
  // would show up against the expected 0 or empty text.
  void SetUp() override {
    tables.types.resize(1);
    tables.types[0].name = "GAPOWR";
    tables.art.resize(1);
    tables.combat = tables.is_wall = tables.is_naval = tables.water_bound = {1};
    tables.factory_of = {"BuildingType"};
    tables.wall_fill = {2};
    tables.docks.resize(1);
  }

  // Returns the index of the type, found or newly added, and changes the fixture's tables when it
  // is new.
  int add(const std::string& type) { return qv7engine::depth_register_building(tables, main, rules, art, type); }
};

// The second call uses lower case: names match without regard to case, so a different spelling
// does not add a second entry.
TEST_F(RegisterFixture, ATypeInTheTablesKeepsItsIndexAndNothingGrows) {
  EXPECT_EQ(add("GAPOWR"), 0);
  EXPECT_EQ(add("gapowr"), 0);
  EXPECT_EQ(tables.types.size(), 1u);
  EXPECT_EQ(tables.docks.size(), 1u);
}

// The new type goes to the end, here index 1, so indices already handed out stay valid. It is
// asked for in lower case but is stored and found again as CVHOME.
TEST_F(RegisterFixture, AMissingTypeIsReadFromTheRulesAndArt) {
  ASSERT_EQ(add("cvhome"), 1);
  EXPECT_EQ(qv7engine::roster_index(tables, "CVHOME"), 1);
  const qv7engine::BuildingTypeDef& def = tables.types[1];
  EXPECT_EQ(def.name, "CVHOME");
  EXPECT_EQ(def.image, "CVHOMEX");
  EXPECT_EQ(def.foundation_w, 3);
  EXPECT_EQ(def.foundation_h, 2);
  EXPECT_EQ(def.strength, 900);
  EXPECT_EQ(def.sight, 4);
  EXPECT_EQ(def.armor, qv7engine::armor_index("wood"));
  EXPECT_EQ(def.cost, 300);
  // Both costs come from the single Cost key here.
  EXPECT_EQ(def.own_cost, 300);
  EXPECT_EQ(def.power, -5);
  EXPECT_EQ(def.adjacent, 3);
  EXPECT_EQ(def.tech_level, 2);
  EXPECT_EQ(def.cameo, "CVHOMEICON");
  // Explosion lists two animations, and only the first one is kept.
  EXPECT_EQ(def.explosion, "BOOMA");
  EXPECT_TRUE(def.unsellable);
  EXPECT_FALSE(def.click_repairable);
  EXPECT_TRUE(def.capturable);
  EXPECT_TRUE(def.spyable);
  EXPECT_TRUE(def.unit_repair);
  EXPECT_TRUE(def.can_be_occupied);
  EXPECT_EQ(def.max_occupants, 4);
  EXPECT_FALSE(def.wall);
  // CVHOME is not a wall and has no DamageLevels in its art, so the count stays at 0.
  EXPECT_EQ(def.damage_levels, 0);
  // What a map structure is not read for: the roster's own fields stay at their defaults.
  EXPECT_FALSE(def.construction_yard);
  // The rules do name GAPOWR as a prerequisite, so an empty list proves that the key was passed
  // over.
  EXPECT_TRUE(def.prerequisites.empty());
  // No sprite anywhere: no art, and no palette looked for.
  EXPECT_FALSE(tables.art[1].has_main);
  EXPECT_EQ(tables.art[1].palette, nullptr);
}

// CVHOME's rules ask for BuildCat=Combat, WaterBound and a Factory, yet each new entry is neutral.
// What matters is that all tables grow by one together, since a table left shorter would be read
// past its end at the new index.
TEST_F(RegisterFixture, EverySideTableGainsANeutralEntryWhateverTheRulesSay) {
  ASSERT_EQ(add("CVHOME"), 1);
  EXPECT_EQ(tables.art.size(), 2u);
  EXPECT_EQ(tables.combat, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(tables.is_wall, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(tables.is_naval, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(tables.water_bound, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(tables.factory_of, (std::vector<std::string>{"BuildingType", ""}));
  EXPECT_EQ(tables.wall_fill, (std::vector<std::int32_t>{2, 0}));
  ASSERT_EQ(tables.docks.size(), 2u);
  EXPECT_TRUE(tables.docks[1].empty());
}

// Repeating a name after other types were added must return the first index and grow nothing;
// otherwise each placed copy of a structure would add another type.
TEST_F(RegisterFixture, ATypeMetAgainTakesTheIndexItWasGiven) {
  ASSERT_EQ(add("CVHOME"), 1);
  ASSERT_EQ(add("CVHUT"), 2);
  EXPECT_EQ(add("cvhome"), 1);
  EXPECT_EQ(add("CVHUT"), 2);
  EXPECT_EQ(tables.types.size(), 3u);
  EXPECT_EQ(tables.wall_fill.size(), 3u);
}

// Strength is held to at least 1, both for Strength=0 and for an absent key. CVHUGE's 99999x0 is
// held on both sides: the width comes down to the maximum and the height goes up to 1. CVFENCE
// takes its 3 damage levels from the art.
TEST_F(RegisterFixture, FootprintStrengthAndWallEdgeCases) {
  const struct {
    const char* type;
    int w, h, strength;
    bool wall;
    int damage_levels;
  } cases[] = {
      {"CVHUT", 1, 1, 1, false, 0},  // no art: one cell; no strength: 1
      {"CVFENCE", 1, 1, 1, true, 3},
      // Art may name any size: held to the largest map's side, and to at least one cell.
      {"CVHUGE", qv7engine::kMaxFoundationSide, 1, 1, false, 0},
  };
  for (const auto& c : cases) {
    const int i = add(c.type);
    ASSERT_GT(i, 0) << c.type;
    // The reference is taken after add, which may grow the table and move its elements.
    const qv7engine::BuildingTypeDef& def = tables.types[std::size_t(i)];
    EXPECT_EQ(def.foundation_w, c.w) << c.type;
    EXPECT_EQ(def.foundation_h, c.h) << c.type;
    EXPECT_EQ(def.strength, c.strength) << c.type;
    EXPECT_EQ(def.wall, c.wall) << c.type;
    EXPECT_EQ(def.damage_levels, c.damage_levels) << c.type;
  }
  // The cases register in order, so CVHUT, the first, is at index 1.
  EXPECT_TRUE(tables.types[1].bridge_repair_hut);
}

}  // namespace depth_register_building_test
