/*
 * Checks the path from rules and art text to an armed world. General numbers go into a RulesW5,
 * unit types into a map of profiles keyed by image name, and the art's firing delay into the
 * building types. The last case runs wire_w5, which does these steps together and leaves the
 * results in the World.
 */
#include "game/rules/w5_wiring.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/rules_text.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// The parsed text is destroyed on return, so the value handed back must not refer into it.
RulesW5 rules_of(const std::string& text) {
  const RulesText r(text);
  return read_rules_w5(r.rules);
}

W5Profiles profiles_of(const std::string& text) {
  const RulesText r(text);
  return read_w5_profiles(r.rules, r.ini);
}

TEST(WireW5Rules, DefaultsWithoutKeys) {
  EXPECT_EQ(rules_of(""), RulesW5{});
}

TEST(WireW5Rules, GeneralNumbersAndTheMirageList) {
  const RulesW5 r = rules_of(
      "[General]\nPrismSupportModifier=150.5\nPrismSupportMax=8.9\nPrismSupportDelay=30\n"
      "PrismSupportDuration=-2.5\nSelfHealInfantryFrames=40\nSelfHealInfantryAmount=10\n"
      "SelfHealUnitFrames=60\nSelfHealUnitAmount=3\n"
      "DefaultMirageDisguises= TREE01 ,, TREE05 ,\n"
      "[CombatDamage]\nOpenToppedRangeBonus=1.5\nOpenToppedDamageMultiplier=1.3\n");
  // This key is rounded with halves away from zero, so 150.5 gives 151 and -150.5 gives -151. The
  // whole numbers below are cut instead: 8.9 gives 8 and -2.5 gives -2.
  EXPECT_EQ(r.prism_support_modifier, 151);
  EXPECT_EQ(r.prism_support_max, 8);
  EXPECT_EQ(r.prism_support_delay, 30);
  EXPECT_EQ(r.prism_support_duration, -2);
  EXPECT_EQ(r.self_heal_infantry_frames, 40);
  EXPECT_EQ(r.self_heal_infantry_amount, 10);
  EXPECT_EQ(r.self_heal_unit_frames, 60);
  EXPECT_EQ(r.self_heal_unit_amount, 3);
  EXPECT_EQ(r.open_topped_range_bonus, 1.5);
  EXPECT_EQ(r.open_topped_damage_multiplier, 1.3);
  // Blanks around a name are trimmed and empty entries between commas are dropped.
  EXPECT_EQ(r.default_mirage_disguises, (std::vector<std::string>{"TREE01", "TREE05"}));
  EXPECT_EQ(rules_of("[General]\nPrismSupportModifier=-150.5\n").prism_support_modifier, -151);
}

TEST(WireW5Profiles, DeployTimeCountsOnlyWithPassengers) {
  const W5Profiles p = profiles_of(
      "[VehicleTypes]\n1=IFV\n2=TRUCK\n"
      "[IFV]\nPassengers=5\nDeployTime=0.5\n[TRUCK]\nDeployTime=0.5\n");
  // An assert, not an expect, because at() throws on a missing key and would hide the real
  // failure.
  ASSERT_EQ(p.count("IFV"), 1u);
  // DeployTime is in units of 900 frames, so 0.5 gives 450. TRUCK has the same time but no
  // Passengers, and with nothing else to record it gets no entry.
  EXPECT_EQ(p.at("IFV").deploy_time_frames, 450);
  EXPECT_EQ(p.count("TRUCK"), 0u);
}

TEST(WireW5Profiles, Airstrikes) {
  const W5Profiles p = profiles_of(
      "[InfantryTypes]\n1=GHOST\n2=NOTYPE\n3=SPOTTER\n"
      "[GHOST]\nAirstrikeTeam=3\nAirstrikeTeamType=BOMBER\nAirstrikeRechargeTime=600\n"
      "EliteAirstrikeTeam=4\nSecondary=Designator\n"
      "[Designator]\nRange=9\n"
      "[NOTYPE]\nAirstrikeTeam=3\n"
      "[SPOTTER]\nAirstrikeTeam=2.9\nAirstrikeTeamType=BOMBER\n");
  ASSERT_EQ(p.count("GHOST"), 1u);
  const UnitProfileW5& t = p.at("GHOST");
  EXPECT_EQ(t.airstrike_team, 3);
  EXPECT_EQ(t.elite_airstrike_team, 4);
  EXPECT_EQ(t.airstrike_team_type, "BOMBER");
  EXPECT_EQ(t.airstrike_recharge_time, 600);
  // Without a key of its own the elite value falls back to the normal one, here 600.
  EXPECT_EQ(t.elite_airstrike_recharge_time, 600);
  // The range is that of the weapon named by Secondary, read from its own section.
  EXPECT_EQ(t.airstrike_range, 9.0);
  EXPECT_EQ(p.count("NOTYPE"), 0u);  // a team without a plane type calls nothing
  ASSERT_EQ(p.count("SPOTTER"), 1u);
  EXPECT_EQ(p.at("SPOTTER").airstrike_team, 2);
  // The elite team falls back to the team size after its fraction is cut, 2.9 to 2.
  EXPECT_EQ(p.at("SPOTTER").elite_airstrike_team, 2);
  EXPECT_EQ(p.at("SPOTTER").airstrike_range, 12.0);  // no secondary weapon
}

TEST(WireW5Profiles, WarheadsOfTheTwoWeapons) {
  const W5Profiles p = profiles_of(
      "[InfantryTypes]\n1=VOLT\n2=PLAIN\n"
      "[VehicleTypes]\n1=SQUID\n2=MANTIS\n3=MISSING\n4=\n"
      "[VOLT]\nPrimary=Zap\nSecondary=Charge\n"
      "[Charge]\nROF=40.7\nWarhead=Elec\n[Elec]\nElectricAssault=yes\n"
      "[PLAIN]\nPrimary=Zap\n[Zap]\nWarhead=Shock\n[Shock]\nElectricAssault=yes\n"
      "[SQUID]\nPrimary=Grab\nImage=SQUIDART\n[Grab]\nWarhead=GrabWH\n"
      "[GrabWH]\nParasite=yes\nParalyzes=1\n"
      "[MANTIS]\nPrimary=Bite\n[Bite]\nWarhead=BiteWH\n[BiteWH]\nParasite=yes\nCulling=yes\n");
  ASSERT_EQ(p.count("VOLT"), 1u);
  EXPECT_TRUE(p.at("VOLT").electric_assault);
  // The rate comes from the secondary weapon's section, cut from 40.7 to 40.
  EXPECT_EQ(p.at("VOLT").electric_assault_rof, 40);
  EXPECT_EQ(p.count("PLAIN"), 0u);  // only the secondary weapon assaults
  ASSERT_EQ(p.count("SQUIDART"), 1u);  // held under the image name
  EXPECT_TRUE(p.at("SQUIDART").paralyzes);
  EXPECT_FALSE(p.at("SQUIDART").culling);
  ASSERT_EQ(p.count("MANTIS"), 1u);
  EXPECT_FALSE(p.at("MANTIS").paralyzes);
  EXPECT_TRUE(p.at("MANTIS").culling);
  // The three are VOLT, SQUIDART and MANTIS. A listed type without a section and an empty list
  // entry must add nothing.
  EXPECT_EQ(p.size(), 3u);
}

TEST(WireW5Profiles, ALaterTypeOfTheSameImageReplacesTheEntry) {
  const W5Profiles p = profiles_of(
      "[VehicleTypes]\n1=A\n2=B\n[A]\nImage=BODY\nOpenTopped=yes\n"
      "[B]\nImage=BODY\nPassengers=2\nDeployTime=1\n");
  ASSERT_EQ(p.count("BODY"), 1u);
  // The entry is replaced whole, not merged: A's OpenTopped is gone once B, listed later, writes
  // to the same image.
  EXPECT_FALSE(p.at("BODY").open_topped);
  EXPECT_EQ(p.at("BODY").deploy_time_frames, 900);
}

// A delay counts only when the flag is on. Negative or unreadable numbers give 0, and 12abc is
// read up to its first letter as 12.
TEST(WireW5Art, DelayedFireDelay) {
  const struct {
    const char* art;
    int delay;
  } cases[] = {
      {"IsAnimDelayedFire=yes\nDelayedFireDelay=-4\n", 0},
      {"IsAnimDelayedFire=no\nDelayedFireDelay=30\n", 0},
      {"IsAnimDelayedFire=true\nDelayedFireDelay=30\n", 30},
      {"IsAnimDelayedFire=1\nDelayedFireDelay=12abc\n", 12},
      {"IsAnimDelayedFire=yes\nDelayedFireDelay=x\n", 0},
      {"IsAnimDelayedFire=yes\n", 0},
      {"DelayedFireDelay=30\n", 0},
  };
  for (const auto& c : cases) {
    BuildingAssets assets;
    BuildingTypeDef t;
    t.name = "PRISM";
    t.image = "PRISMART";
    // Both copies start at 77, a value no case expects, so a result of 0 proves that the field was
    // written and not just left alone.
    t.delayed_fire_delay = 77;
    t.w5.delayed_fire_delay = 77;
    assets.types.push_back(t);
    // The section carries the image name, not the type name, so the art must be looked up by
    // image.
    const qv7assets::Ini art = qv7assets::Ini::parse("[PRISMART]\n" + std::string(c.art));
    w5_arm_building_art(assets, art);
    EXPECT_EQ(assets.types[0].w5.delayed_fire_delay, c.delay) << c.art;
    EXPECT_EQ(assets.types[0].delayed_fire_delay, c.delay) << c.art;
  }
}

TEST(WireW5, ArmsTheWorldAndInstallsTheTypes) {
  const RulesText r(
      "[General]\nSelfHealUnitAmount=7\n[VehicleTypes]\n1=IFV\n[IFV]\nPassengers=5\nDeployTime=1\n"
      "[GAPGEN]\nExplodes=yes\n");
  const qv7assets::Ini art = qv7assets::Ini::parse("[GAPGEN]\nIsAnimDelayedFire=yes\nDelayedFireDelay=9\n");
  const qv7assets::MapFile map = testing::flat_map(8, 8);
  World w(map);
  BuildingAssets assets;
  BuildingTypeDef t;
  // No image is assigned here, and the art is found under the type's name.
  t.name = "GAPGEN";
  assets.types.push_back(t);
  wire_w5(w, assets, r.rules, r.ini, art);
  EXPECT_TRUE(w.w5_.enabled);
  EXPECT_EQ(w.w5_.rules.self_heal_unit_amount, 7);
  ASSERT_EQ(w.w5_.profiles.count("IFV"), 1u);
  // The checks read the world's own list and not assets, so the delay and the explodes flag must
  // have reached the types that the world holds.
  ASSERT_EQ(w.lookup_types_.size(), 1u);
  EXPECT_EQ(w.lookup_types_[0].w5.delayed_fire_delay, 9);
  EXPECT_TRUE(w.lookup_types_[0].w5.explodes);  // the death wiring ran last
}

}  // namespace
}  // namespace qv7engine
