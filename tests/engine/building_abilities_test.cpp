/*
 * Turns short rules texts into building ability records and checks the fields that come out. The
 * helper parses the text, loads the rules from it and fills a default-constructed BldTypeW5, so a
 * field the text does not affect shows its default. A table of cases covers the single
 * infiltration category, with rows that set competing keys to pin which one wins. The other tests
 * cover flags, whole-number conversion, switch keys and the fields that filling must leave
 * untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/abil_w5_rules.h"

namespace qv7engine {
namespace {

BldTypeW5 abilities_of(const std::string& text, const std::string& section) {
  const qv7assets::Ini ini = qv7assets::Ini::parse(text);
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  BldTypeW5 out;
  fill_building_abilities(rules, section, out);
  return out;
}

TEST(InfiltratePurpose, FirstRuleThatApplies) {
  struct Case {
    const char* what;
    std::string body;  // the [B] section
    std::string ai;    // [AI] BuildTech
    int want;
  };
  // Rows with two competing keys fix the order: radar beats power, power beats a tech listing,
  // tech beats a superweapon, a superweapon beats storage and storage beats a factory. Fractions
  // are cut, so side 1.7 acts as side 1 and Power=0.9 gives nothing, while side 1e20 ends up like
  // side 0.
  const Case cases[] = {
      {"nothing", "Strength=100", "", kInfiltrateNone},
      {"radar with power", "Radar=yes\nPower=100", "", kInfiltrateReshroud},
      {"power plant", "Power=200", "", kInfiltrateBlackout},
      {"power below one", "Power=0.9", "", kInfiltrateNone},
      {"consumer", "Power=-50", "", kInfiltrateNone},
      {"listed power plant", "Power=150", "B", kInfiltrateBlackout},
      {"tech, no side", "", "X, B ,Y", kInfiltrateStealAlliedTech},
      {"tech, side 0", "AIBasePlanningSide=0", "B", kInfiltrateStealAlliedTech},
      {"tech, side 1", "AIBasePlanningSide=1.7", "B", kInfiltrateStealSovietTech},
      {"tech, side 2", "AIBasePlanningSide=2", "B", kInfiltrateStealThirdTech},
      {"tech, side -1", "AIBasePlanningSide=-1", "B", kInfiltrateStealThirdTech},
      {"tech, huge side", "AIBasePlanningSide=1e20", "B", kInfiltrateStealAlliedTech},
      {"tech, any case", "AIBasePlanningSide=1", "x,  b\t,", kInfiltrateStealSovietTech},
      {"not listed", "AIBasePlanningSide=1", "BB,A", kInfiltrateNone},
      {"tech before superweapon", "SuperWeapon=NukeSpecial", "B", kInfiltrateStealAlliedTech},
      {"superweapon", "SuperWeapon=NukeSpecial\nStorage=100", "", kInfiltrateResetSuperweapon},
      {"storage", "Storage=100\nFactory=UnitType", "", kInfiltrateStealMoney},
      {"storage below one", "Storage=0.5", "", kInfiltrateNone},
      {"war factory", "Factory=UnitType", "", kInfiltrateVeteranUnits},
      {"barracks", "Factory=infantrytype", "", kInfiltrateVeteranUnits},
      {"airfield", "Factory=AircraftType", "", kInfiltrateNone},
      {"yard", "Factory=BuildingType", "", kInfiltrateNone},
  };
  for (const Case& c : cases) {
    // The section is written in lower case but asked for as "B", so each row also relies on
    // section names matching in any case.
    std::string text = "[b]\n" + c.body + "\n";
    if (!c.ai.empty()) text += "[AI]\nBuildTech=" + c.ai + "\n";
    EXPECT_EQ(abilities_of(text, "B").ai_category, c.want) << c.what;
  }
}

TEST(BuildingAbilities, DefaultsOfAnEmptySection) {
  const BldTypeW5 got = abilities_of("", "B");
  EXPECT_EQ(got, BldTypeW5{});
  EXPECT_TRUE(got.can_c4);
}

TEST(BuildingAbilities, FlagsAndCounts) {
  const BldTypeW5 got = abilities_of(
      "[General]\nPrismType=atesla\n"
      "[ATESLA]\nRadar=no\nCanC4=no\nOverpowerable=yes\nGapGenerator=yes\nGapRadiusInCells=10\n"
      "InfantryGainSelfHeal=2\nUnitsGainSelfHeal=3.9\nCloning=yes\n"
      "PsychicDetectionRadius=-4.5\nSensorArray=yes\nSensorsSight=12\n",
      "ATesla");
  EXPECT_FALSE(got.radar);
  EXPECT_FALSE(got.can_c4);
  // The section, the PrismType value and the requested name are spelled in three different cases
  // and still have to match.
  EXPECT_TRUE(got.prism_tower);
  EXPECT_TRUE(got.overpowerable);
  EXPECT_EQ(got.gap_radius, 10);
  EXPECT_EQ(got.infantry_self_heal, 2);
  EXPECT_EQ(got.units_self_heal, 3);
  EXPECT_TRUE(got.cloning);
  // Conversion cuts toward zero: -4.5 becomes -4, where rounding down would give -5.
  EXPECT_EQ(got.psychic_detection_radius, -4);
  EXPECT_EQ(got.sensors_sight, 12);
}

TEST(BuildingAbilities, RadiusAndSightNeedTheirSwitches) {
  const BldTypeW5 got =
      abilities_of("[B]\nGapRadiusInCells=10\nSensorsSight=12\nSensorArray=no\n", "B");
  // One switch is missing and the other says no; either way the number given in the text is
  // ignored.
  EXPECT_EQ(got.gap_radius, 0);
  EXPECT_EQ(got.sensors_sight, 0);
}

TEST(BuildingAbilities, OutOfRangeIntegersReadAsZero) {
  const BldTypeW5 got =
      abilities_of("[B]\nInfantryGainSelfHeal=3e10\nUnitsGainSelfHeal=-1e300\n", "B");
  EXPECT_EQ(got.infantry_self_heal, 0);
  EXPECT_EQ(got.units_self_heal, 0);
}

TEST(BuildingAbilities, PrismNeedsANameAndTheGeneralType) {
  EXPECT_FALSE(abilities_of("[General]\nPrismType=ATESLA\n", "BTESLA").prism_tower);
  // Both names are empty here, so a plain comparison would call them equal; the flag must still
  // stay false.
  EXPECT_FALSE(abilities_of("[General]\nPrismType=\n", "").prism_tower);
  EXPECT_FALSE(abilities_of("", "").prism_tower);
}

TEST(BuildingAbilities, LeavesArtAndDeathSettingsAlone) {
  const qv7assets::Ini ini = qv7assets::Ini::parse("[B]\nRadar=yes\nExplodes=yes\n");
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  BldTypeW5 out;
  // These values are set before filling, so a fill that reset the whole record would be caught.
  // The text says Explodes=yes while the field is false, which shows that this key is not applied
  // here.
  out.delayed_fire_delay = 33;
  out.explodes = false;
  out.eligible_for_delay_kill = true;
  out.death_weapon.damage = 77;
  fill_building_abilities(rules, "B", out);
  EXPECT_TRUE(out.radar);
  EXPECT_EQ(out.delayed_fire_delay, 33);
  EXPECT_FALSE(out.explodes);
  EXPECT_TRUE(out.eligible_for_delay_kill);
  EXPECT_EQ(out.death_weapon.damage, 77);
}

}  // namespace
}  // namespace qv7engine
