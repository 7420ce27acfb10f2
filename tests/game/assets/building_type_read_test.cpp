/*
 * Checks how a single building type is read from a rules text and an art text, without a game
 * folder or sprites. The helper read() parses both texts anew for each call and returns the
 * finished definition, and many of the tests run it over a small table of cases. Two sets of
 * defaults are kept apart: those of a BuildingTypeDef nobody has filled, and those the reader puts
 * in for absent keys.
 */
#include "game/assets/building_type_read.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/armor.h"

namespace {

using qv7engine::BuildingTypeDef;

// The type `id` read from one rules text and one art text.
BuildingTypeDef read(const std::string& rules_text, const std::string& art_text = "",
                     const char* id = "GAPOWR") {
  // Both parsed texts end with this function while the definition lives on, so it must not hold
  // anything that points into them.
  const qv7assets::Ini rules = qv7assets::Ini::parse(rules_text);
  const qv7assets::Ini art = qv7assets::Ini::parse(art_text);
  return qv7engine::read_building_type(qv7assets::Rules::load(rules), qv7assets::Art::load(art), id);
}

TEST(BuildingTypeDefaults, ADefaultDefinitionCarriesTheTableDefaults) {
  const BuildingTypeDef d;
  EXPECT_EQ(d.foundation_w, 1);
  EXPECT_EQ(d.foundation_h, 1);
  // The strength of 1 here and the adjacency of 2 below hold only for a record that was not read;
  // the reader replaces both with 0 when the keys are absent.
  EXPECT_EQ(d.strength, 1);
  EXPECT_EQ(d.armor, 0);
  EXPECT_EQ(d.own_cost, 0);
  EXPECT_EQ(d.adjacent, 2);
  EXPECT_EQ(d.tech_level, 0);
  EXPECT_TRUE(d.click_repairable);
  EXPECT_EQ(d.deploy_facing, 128);
  EXPECT_EQ(d.factory_kind, 0);
  EXPECT_FALSE(d.weapons[0].present);
  EXPECT_FALSE(d.weapons[1].present);
  EXPECT_FALSE(d.turret);
  EXPECT_EQ(d.max_occupants, 0);
  EXPECT_EQ(d.damage_levels, 0);
  EXPECT_TRUE(d.name.empty() && d.image.empty() && d.buildup.empty() && d.cameo.empty());
  EXPECT_TRUE(d.prerequisites.empty());
}

TEST(BuildingTypeDefaults, AMovedFromDefinitionHasEmptyStringsAndLists) {
  // Before the move the name is GAPOWR, taken from the id, and the prerequisites hold GACNST.
  // Finding both empty afterwards shows that the move took them.
  BuildingTypeDef d = read("[GAPOWR]\nPrerequisite=GACNST\nExplosion=BOOM\n", "[GAPOWR]\nCameo=ICON\n");
  const BuildingTypeDef moved = std::move(d);
  EXPECT_EQ(moved.cameo, "ICON");
  EXPECT_TRUE(d.name.empty());  // NOLINT: the moved-from state is what is checked
  EXPECT_TRUE(d.prerequisites.empty());
}

TEST(BuildingTypeRead, AbsentKeysGiveTheLoadersDefaults) {
  const BuildingTypeDef d = read("");
  // The id serves as the name, and as the image too when there is no Image key.
  EXPECT_EQ(d.name, "GAPOWR");
  EXPECT_EQ(d.image, "GAPOWR");
  EXPECT_EQ(d.foundation_w, 1);  // no Foundation
  EXPECT_EQ(d.foundation_h, 1);
  EXPECT_EQ(d.strength, 0);  // not the record's 1
  EXPECT_EQ(d.adjacent, 0);  // not the record's 2
  EXPECT_EQ(d.armor, 0);     // "none"
  EXPECT_TRUE(d.click_repairable);
  EXPECT_EQ(d.deploy_facing, 128);
  EXPECT_EQ(d.own_cost, 0);
  EXPECT_FALSE(d.undeploys);
}

TEST(BuildingTypeRead, NumbersFlagsAndNamesOfTheSection) {
  // The texts mix the accepted forms: numbers with a fraction, flags written as yes, true, 1 and
  // y, blanks around list items, and a capital X in the foundation.
  const BuildingTypeDef d = read(
      "[GAPOWR]\nStrength=750.9\nCost=600\nPower=-100\nAdjacent=3\nTechLevel=2\nSight=4\n"
      "ConstructionYard=yes\nPrerequisite= power , gacnst\nExplosion=BOOMA, BOOMB\n"
      "ProduceCashStartup=1000.5\nProduceCashAmount=-2.7\nProduceCashDelay=200\nSoylent=300\n"
      "SpySat=yes\nUnsellable=true\nCrewed=1\nOrePurifier=y\nWall=yes\nInsignificant=yes\n"
      "Capturable=yes\nSpyable=yes\nUnitRepair=yes\nUndeploysInto=AMCV\n",
      "[GAPOWR]\nFoundation=2X3\nBuildup=POWRMK\nCameo=POWRICON\n");
  EXPECT_EQ(d.strength, 750);
  EXPECT_EQ(d.cost, 600);
  EXPECT_EQ(d.own_cost, 600);
  EXPECT_EQ(d.power, -100);
  EXPECT_EQ(d.adjacent, 3);
  EXPECT_EQ(d.tech_level, 2);
  EXPECT_EQ(d.sight, 4);
  EXPECT_TRUE(d.construction_yard);
  EXPECT_EQ(d.prerequisites, (std::vector<std::string>{"POWER", "GACNST"}));
  // Of the list only the first name is kept.
  EXPECT_EQ(d.explosion, "BOOMA");
  EXPECT_EQ(d.produce_cash_startup, 1000);
  // Cut toward zero: -2.7 gives -2, not -3.
  EXPECT_EQ(d.produce_cash_amount, -2);
  EXPECT_EQ(d.produce_cash_delay, 200);
  EXPECT_EQ(d.soylent, 300);
  EXPECT_TRUE(d.spy_sat && d.unsellable && d.crewed && d.ore_purifier && d.wall);
  // The flag undeploys has no key of its own in the text; naming a unit in UndeploysInto sets it.
  EXPECT_TRUE(d.insignificant && d.capturable && d.spyable && d.unit_repair && d.undeploys);
  EXPECT_EQ(d.foundation_w, 2);
  EXPECT_EQ(d.foundation_h, 3);
  EXPECT_EQ(d.buildup, "POWRMK");
  EXPECT_EQ(d.cameo, "POWRICON");
  // Weapons and what the weapon resolver fills stay at their defaults here.
  EXPECT_FALSE(d.armed);
  // Still 0 although the text says Wall=yes, because this reader does not fill the levels.
  EXPECT_EQ(d.damage_levels, 0);
}

TEST(BuildingTypeRead, SightIsAtMostTen) {
  EXPECT_EQ(read("[GAPOWR]\nSight=15\n").sight, 10);
  EXPECT_EQ(read("[GAPOWR]\nSight=10\n").sight, 10);
}

TEST(BuildingTypeRead, AFoundationIsAtMostTheLargestMap) {
  const std::string rules = "[GAPOWR]\nImage=GAPOWR\n";
  const BuildingTypeDef d = read(rules, "[GAPOWR]\nFoundation=100000x100000\n");
  // Each side is limited by itself: in the second text the width is cut down while the height of 3
  // stays as written.
  EXPECT_EQ(d.foundation_w, qv7engine::kMaxFoundationSide);
  EXPECT_EQ(d.foundation_h, qv7engine::kMaxFoundationSide);
  const BuildingTypeDef wide = read(rules, "[GAPOWR]\nFoundation=2147483647x3\n");
  EXPECT_EQ(wide.foundation_w, qv7engine::kMaxFoundationSide);
  EXPECT_EQ(wide.foundation_h, 3);
}

TEST(BuildingTypeRead, TheArmourByItsIndex) {
  EXPECT_EQ(read("[GAPOWR]\nArmor=none\n").armor, qv7engine::armor_index("none"));
  EXPECT_EQ(read("[GAPOWR]\nArmor=concrete\n").armor, qv7engine::armor_index("concrete"));
  // Keeps the line above meaningful: if concrete had index 0 as well, a reader that always gave 0
  // would pass.
  EXPECT_NE(read("[GAPOWR]\nArmor=concrete\n").armor, 0);
  // An unknown armour name counts as index 0, the same as none.
  EXPECT_EQ(read("[GAPOWR]\nArmor=cardboard\n").armor, 0);
}

struct NetCostCase {
  const char* rules;
  int net_cost;
};

TEST(BuildingTypeRead, NetCostIsTheCostLessTheFreeUnit) {
  // 2000 - 1400 leaves 600, while 1000 - 1400 is held at 0, and an unknown unit takes nothing off.
  // In the last two cases the difference is -4294967295 and 4294967295, beyond 32 bits, so it has
  // to be limited to 0 and 2147483647 rather than wrap around.
  const NetCostCase cases[] = {
      {"[GAPOWR]\nCost=2000\n", 2000},
      {"[GAPOWR]\nCost=2000\nFreeUnit=HARV\n[HARV]\nCost=1400\n", 600},
      {"[GAPOWR]\nCost=1000\nFreeUnit=HARV\n[HARV]\nCost=1400\n", 0},
      {"[GAPOWR]\nCost=1000\nFreeUnit=NOSUCH\n", 1000},
      {"[GAPOWR]\nCost=-2147483648\nFreeUnit=HARV\n[HARV]\nCost=2147483647\n", 0},
      {"[GAPOWR]\nCost=2147483647\nFreeUnit=HARV\n[HARV]\nCost=-2147483648\n", 2147483647},
  };
  for (const NetCostCase& c : cases) EXPECT_EQ(read(c.rules).own_cost, c.net_cost) << c.rules;
}

struct FacingCase {
  const char* rules;
  int facing;
};

TEST(BuildingTypeRead, DeployFacingIsTheWholeNumberTimes32OnTheByteCircle) {
  // The fraction is cut first, so 2.9 gives 2 x 32 = 64. For 9 the product 288 loses 256 and
  // leaves 32; for -1 it is -32 + 256 = 224. An absent key gives 128, the same as 4 would.
  const FacingCase cases[] = {
      {"", 128},
      {"[GAPOWR]\nDeployFacing=9\n", 32},    // 288 kept to 8 bits
      {"[GAPOWR]\nDeployFacing=-1\n", 224},  // -32 kept to 8 bits
      {"[GAPOWR]\nDeployFacing=2.9\n", 64},
      {"[GAPOWR]\nDeployFacing=0\n", 0},
      {"[GAPOWR]\nDeployFacing=1e300\n", 0},  // beyond any integer
  };
  for (const FacingCase& c : cases) EXPECT_EQ(read(c.rules).deploy_facing, c.facing) << c.rules;
}

struct FactoryCase {
  const char* rules;
  int factory;
};

TEST(BuildingTypeRead, FactoryKindComparesTheValueExactly) {
  // Naval changes the kind for UnitType, from 2 to 3, but not for AircraftType. A value in another
  // case is no match and gives 0.
  const FactoryCase cases[] = {
      {"", 0},
      {"[GAPOWR]\nFactory=InfantryType\n", 1},
      {"[GAPOWR]\nFactory=UnitType\n", 2},
      {"[GAPOWR]\nFactory=UnitType\nNaval=yes\n", 3},
      {"[GAPOWR]\nFactory=AircraftType\nNaval=yes\n", 4},
      {"[GAPOWR]\nFactory=BuildingType\n", 0},
      {"[GAPOWR]\nFactory=infantrytype\n", 0},
  };
  for (const FactoryCase& c : cases) EXPECT_EQ(read(c.rules).factory_kind, c.factory) << c.rules;
}

struct FlagCase {
  // Null stands for a text without the key.
  const char* value;
  bool repairable;
};

TEST(BuildingTypeRead, ClickRepairableIsTrueUnlessSaidOtherwise) {
  // "maybe" is neither a yes nor a no, so the default of true stays; "no" and "0" turn the flag
  // off.
  const FlagCase cases[] = {{nullptr, true}, {"no", false}, {"maybe", true}, {"0", false}, {"Yes", true}};
  for (const FlagCase& c : cases) {
    const std::string rules = c.value ? std::string("[GAPOWR]\nClickRepairable=") + c.value + "\n" : "";
    EXPECT_EQ(read(rules).click_repairable, c.repairable) << (c.value ? c.value : "absent");
  }
}

TEST(BuildingTypeRead, TheImageNamesTheArtSection) {
  // The image DYNAMO picks the art section. Under the building's own id the width would come out
  // as 4.
  const BuildingTypeDef d = read("[GAPOWR]\nImage=DYNAMO\n",
                                 "[DYNAMO]\nFoundation=2x2\nCameo=DYNICON\n[GAPOWR]\nFoundation=4x4\n");
  EXPECT_EQ(d.image, "DYNAMO");
  EXPECT_EQ(d.foundation_w, 2);
  EXPECT_EQ(d.cameo, "DYNICON");
}

}  // namespace
