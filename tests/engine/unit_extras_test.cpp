/*
 * Checks how the text of rules sections becomes the movement, weapon and behaviour fields of a
 * unit type. Apart from the class id lookup, the tests hand a unit section to a shared helper,
 * which appends it to a fixed set of weapons and warheads, resolves the weapons first and then
 * fills the remaining fields from them and from the section. The cases cover keys left out, keys
 * that need a second key to count, and numbers with fractions or signs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/world/locomotion.h"
#include "engine/world/unit_combat.h"
#include "engine/world/weapon_resolve.h"
#include "rules_text.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// Several sections exist to trigger one rule: Rifle takes AA=yes and AG=no from its projectile,
// Gas has a RadLevel that Mortar lacks, and NoBrain puts a negative damage on a mind-control
// warhead. [InfantryTypes] makes GI and SPY infantry. The closing newline matters, since resolve
// appends the unit section directly.
constexpr const char* kWeapons = R"([Rifle]
Damage=15
ROF=20
Range=5
Warhead=Bullet
Projectile=Invisible
DisguiseFakeBlinkTime=30.9
[EliteRifle]
Damage=30
ROF=20
Range=5
Warhead=Bullet
DisguiseFakeBlinkTime=12
[Bullet]
Verses=100,50
Wall=yes
[Invisible]
AA=yes
AG=no
[Mortar]
Damage=80
ROF=60
Range=7
Warhead=HE
AreaFire=yes
[Gas]
Damage=10
ROF=60
Range=3
Warhead=HE
RadLevel=0.5
AreaFire=yes
[HE]
CellSpread=1
[Bunker]
Damage=25
ROF=10
Range=6
Warhead=HE
[Brain]
Damage=3.7
ROF=10
Range=4
Warhead=Psi
InfiniteMindControl=yes
[NoBrain]
Damage=-2
ROF=10
Range=4
Warhead=Psi
[Psi]
MindControl=yes
[InfantryTypes]
1=GI
2=SPY
)";

struct Resolved {
  UnitCombat profile;
  TypeWeapons weapons;
};

// The type name is cut from the first bracket pair: in "[GI]" the ] is at 3, so substr(1, 2) gives
// GI. The unit's own section must therefore come first in the argument, even when more sections
// follow. Weapons are resolved before the extras because the fill step takes them as input.
Resolved resolve(const std::string& unit_section) {
  const RulesText t(std::string(kWeapons) + unit_section);
  const std::string type = unit_section.substr(1, unit_section.find(']') - 1);
  Resolved r;
  r.weapons = resolve_type_weapons(t.rules, type);
  fill_unit_combat_extras(t.rules, type, r.weapons, r.profile);
  return r;
}

// The first group of the id decides: {4A582746 without the rest still gives 6, while one character
// fewer gives 7, the kind for an unknown id. Letter case and leading blanks do not matter. The
// fallback flag counts only for a null or blank id, where it chooses 1 instead of 0;
// {12345678-0000} stays 7 even with it.
TEST(LocoKindFromClsid, TableOfClassIds) {
  const struct {
    const char* id;
    bool fallback;
    int kind;
  } cases[] = {
      {"{4A582741-9839-11d1-B709-00A024DDAFD1}", false, 0},
      {"{4A582744-9839-11d1-B709-00A024DDAFD1}", false, 1},
      {"{4A582742-9839-11d1-B709-00A024DDAFD1}", false, 2},
      {"{2BEA74E1-7CCA-11d3-BE14-00104B62A16C}", false, 3},
      {"{4A582747-9839-11d1-B709-00A024DDAFD1}", false, 4},
      {"{92612C46-F71F-11d1-AC9F-006008055BB5}", false, 5},
      {"{4A582746-9839-11d1-B709-00A024DDAFD1}", false, 6},
      {"{4a582741-9839-11d1-b709-00a024ddafd1}", true, 0},
      {" \t{92612c46-f71f}", false, 5},
      {"{4A582746", false, 6},
      {"{4A58274", true, 7},
      {"{4A58274 6", false, 7},
      {"{12345678-0000}", true, 7},
      {"Drive", false, 7},
      {"", true, 1},
      {"", false, 0},
      {" \t ", true, 1},
      {nullptr, true, 1},
      {nullptr, false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(loco_kind_from_clsid(c.id, c.fallback), c.kind) << (c.id ? c.id : "(null)");
}

TEST(FillUnitCombatExtras, InfantryWithoutKeysTakesTheInfantryDefaults) {
  const Resolved r = resolve("[GI]\nPrimary=Rifle\nElitePrimary=EliteRifle\n");
  const UnitCombat& p = r.profile;
  EXPECT_TRUE(p.infantry);
  EXPECT_TRUE(p.crushable);
  EXPECT_EQ(p.loco.kind, 1);
  EXPECT_TRUE(p.terrain_speed);
  // Both flags come from Rifle's projectile, [Invisible], and reverse the record's defaults of
  // ground without air.
  EXPECT_TRUE(p.primary_aa);
  EXPECT_FALSE(p.primary_ag);
  EXPECT_TRUE(p.primary_bridges);
  EXPECT_TRUE(p.loco.accelerates);
  EXPECT_EQ(p.loco.acceleration_factor, 0.03);
  EXPECT_EQ(p.loco.deacceleration_factor, 0.002);
  EXPECT_EQ(p.loco.slowdown_distance, 500);
  EXPECT_FALSE(p.crusher);
  EXPECT_FALSE(p.occupier);
  // Inside a building it fires its primary, and the elite form copies that, not ElitePrimary.
  EXPECT_EQ(p.occupy_weapon, r.weapons.normal[0]);
  EXPECT_EQ(p.occupy_weapon.name, "Rifle");
  EXPECT_EQ(p.elite_occupy_weapon.name, "Rifle");
  EXPECT_FALSE(p.deploy_fire);
  EXPECT_EQ(p.deployed_weapon, 1);
}

TEST(FillUnitCombatExtras, VehicleReadsItsOwnKeys) {
  const Resolved r = resolve(
      "[TANK]\nPrimary=Rifle\nSecondary=Mortar\nEliteSecondary=Gas\n"
      "Locomotor={4a582742-9839-11d1-b709-00a024ddafd1}\nCrusher=yes\nAutoCrush=yes\n"
      "Accelerates=no\nAccelerationFactor=0.1\nDeaccelerationFactor=0.2\n"
      "SlowdownDistance=-300.7\nOccupier=yes\nOccupyWeapon=Bunker\nEliteOccupyWeapon=Mortar\n");
  const UnitCombat& p = r.profile;
  EXPECT_FALSE(p.infantry);
  EXPECT_FALSE(p.crushable);
  EXPECT_EQ(p.loco.kind, 2);
  EXPECT_FALSE(p.terrain_speed);
  EXPECT_TRUE(p.crusher);
  EXPECT_TRUE(p.auto_crush);
  EXPECT_FALSE(p.loco.accelerates);
  EXPECT_EQ(p.loco.acceleration_factor, 0.1);
  EXPECT_EQ(p.loco.deacceleration_factor, 0.2);
  // The fraction is cut toward zero, since rounding down would give -301, and a negative distance
  // is kept as it is.
  EXPECT_EQ(p.loco.slowdown_distance, -300);
  EXPECT_EQ(p.secondary.name, "Mortar");
  EXPECT_EQ(p.elite_secondary.name, "Gas");
  EXPECT_TRUE(p.occupier);
  EXPECT_EQ(p.occupy_weapon.name, "Bunker");
  EXPECT_EQ(p.elite_occupy_weapon.name, "Mortar");
}

TEST(FillUnitCombatExtras, LocomotorDecidesTrackAndKind) {
  // Kinds 0, 1 and 3 come out with terrain_speed, kinds 5 and 7 without. The last row lists V
  // under a free key of [InfantryTypes], which changes the kind for a missing Locomotor from 0 to
  // 1.
  const struct {
    const char* section;
    bool track;
    int kind;
  } cases[] = {
      {"[V]\n", true, 0},
      {"[V]\nLocomotor={4A582741-9839-11d1-B709-00A024DDAFD1}\n", true, 0},
      {"[V]\nLocomotor={2bea74e1-7cca-11d3-be14-00104b62a16c}\n", true, 3},
      {"[V]\nLocomotor={92612C46-F71F-11d1-AC9F-006008055BB5}\n", false, 5},
      {"[V]\nLocomotor=Other\n", false, 7},
      {"[V]\nCrushable=no\n[InfantryTypes]\n9=V\n", true, 1},
  };
  for (const auto& c : cases) {
    const Resolved r = resolve(c.section);
    EXPECT_EQ(r.profile.terrain_speed, c.track) << c.section;
    EXPECT_EQ(r.profile.loco.kind, c.kind) << c.section;
  }
  // A listed infantry type may still say it cannot be crushed.
  EXPECT_FALSE(resolve("[V]\nCrushable=no\n[InfantryTypes]\n9=V\n").profile.crushable);
}

// Deploy fire needs Deployer, DeployFire and a weapon without radiation in the chosen slot, which
// is 1 unless DeployFireWeapon says otherwise. The Gas row has both keys and a weapon, but its
// RadLevel of 0.5 turns deploy_fire off.
TEST(FillUnitCombatExtras, DeployFireChoosesItsWeaponAndSkipsRadiation) {
  const struct {
    const char* section;
    bool deploy_fire;
    int slot;
    bool area_fire;
  } cases[] = {
      {"[D]\nDeployer=yes\nDeployFire=yes\nPrimary=Rifle\nSecondary=Mortar\n", true, 1, true},
      {"[D]\nDeployer=yes\nDeployFire=yes\nPrimary=Mortar\nSecondary=Rifle\nDeployFireWeapon=0\n",
       true, 0, true},
      {"[D]\nDeployer=yes\nDeployFire=yes\nPrimary=Rifle\n", false, 1, false},
      {"[D]\nDeployer=yes\nDeployFire=yes\nPrimary=Rifle\nSecondary=Gas\n", false, 1, true},
      {"[D]\nDeployer=yes\nPrimary=Rifle\nSecondary=Mortar\n", false, 1, false},
      {"[D]\nDeployFire=yes\nPrimary=Rifle\nSecondary=Mortar\n", false, 1, false},
      {"[D]\nDeployer=yes\nDeployFire=yes\nSecondary=Bunker\n", true, 1, false},
  };
  for (const auto& c : cases) {
    const Resolved r = resolve(c.section);
    EXPECT_EQ(r.profile.deploy_fire, c.deploy_fire) << c.section;
    EXPECT_EQ(r.profile.deployed_weapon, c.slot) << c.section;
    // The area flag is separate: the Gas row sets it while deploy_fire is false, so it must not be
    // read as a sign that the type fires when deployed. Without Deployer or DeployFire it stays
    // false even for Mortar.
    EXPECT_EQ(r.profile.w7.deploy_fire_area, c.area_fire) << c.section;
  }
}

TEST(FillUnitW7, DefaultsOfATypeWithoutKeys) {
  const UnitTypeW7 w = resolve("[E]\n").profile.w7;
  EXPECT_FALSE(w.agent);
  EXPECT_FALSE(w.infiltrate);
  EXPECT_FALSE(w.engineer);
  EXPECT_FALSE(w.perma_disguise);
  EXPECT_FALSE(w.detect_disguise);
  EXPECT_FALSE(w.selectable_combatant);
  EXPECT_TRUE(w.move_to_shroud);
  EXPECT_FALSE(w.default_to_guard_area);
  EXPECT_FALSE(w.turret);
  EXPECT_EQ(w.primary_blink_time, 0);
  EXPECT_EQ(w.elite_blink_time, 0);
  EXPECT_FALSE(w.deploy_fire_area);
  EXPECT_EQ(w.undeploy_delay, -1);
  EXPECT_EQ(w.build_time_multiplier, 1.0);
  EXPECT_EQ(w.mind_control_capacity, 1);
  EXPECT_FALSE(w.infinite_mind_control);
}

TEST(FillUnitW7, ReadsTheTypeAndItsWeapons) {
  const UnitTypeW7 w =
      resolve(
          "[SPY]\nAgent=yes\nInfiltrate=yes\nEngineer=yes\nCanDisguise=yes\nPermaDisguise=yes\n"
          "DetectDisguise=yes\nIsSelectableCombatant=yes\nMoveToShroud=no\n"
          "DefaultToGuardArea=yes\nTurret=yes\nUndeployDelay=45.9\nBuildTimeMultiplier=1.25\n"
          "Primary=Rifle\nElitePrimary=EliteRifle\n")
          .profile.w7;
  EXPECT_TRUE(w.agent);
  EXPECT_TRUE(w.infiltrate);
  EXPECT_TRUE(w.engineer);
  EXPECT_TRUE(w.perma_disguise);
  EXPECT_TRUE(w.detect_disguise);
  EXPECT_TRUE(w.selectable_combatant);
  EXPECT_FALSE(w.move_to_shroud);
  EXPECT_TRUE(w.default_to_guard_area);
  EXPECT_TRUE(w.turret);
  // Fractions are dropped: 30.9 gives 30 here, and 45.9 gives an undeploy delay of 45.
  EXPECT_EQ(w.primary_blink_time, 30);
  EXPECT_EQ(w.elite_blink_time, 12);
  EXPECT_EQ(w.undeploy_delay, 45);
  EXPECT_EQ(w.build_time_multiplier, 1.25);
  EXPECT_EQ(w.mind_control_capacity, 1);
}

TEST(FillUnitW7, DisguiseBlinkAndPermaDisguiseNeedTheirConditions) {
  // Without an elite primary the elite blink time is the primary's.
  EXPECT_EQ(resolve("[S]\nPrimary=Rifle\n").profile.w7.elite_blink_time, 30);
  // Without a primary only the elite primary is named: neither blink time is read.
  const UnitTypeW7 no_primary = resolve("[S]\nElitePrimary=EliteRifle\n").profile.w7;
  EXPECT_EQ(no_primary.primary_blink_time, 0);
  EXPECT_EQ(no_primary.elite_blink_time, 0);
  // PermaDisguise counts only together with CanDisguise, which the SPY section above has and this
  // one lacks.
  EXPECT_FALSE(resolve("[S]\nPermaDisguise=yes\n").profile.w7.perma_disguise);
}

TEST(FillUnitW7, MindControlCapacity) {
  // For a mind-control warhead the capacity is the weapon's damage cut to a whole number, but at
  // least 1: 3.7 gives 3 and -2 gives 1.
  const struct {
    const char* section;
    int capacity;
    bool infinite;
  } cases[] = {
      {"[M]\nPrimary=Brain\n", 3, true},
      {"[M]\nPrimary=NoBrain\n", 1, false},
      // Not a mind-control warhead: the damage is not a capacity.
      {"[M]\nPrimary=Bunker\n", 1, false},
  };
  for (const auto& c : cases) {
    const UnitTypeW7 w = resolve(c.section).profile.w7;
    EXPECT_EQ(w.mind_control_capacity, c.capacity) << c.section;
    EXPECT_EQ(w.infinite_mind_control, c.infinite) << c.section;
  }
}

}  // namespace
}  // namespace qv7engine
