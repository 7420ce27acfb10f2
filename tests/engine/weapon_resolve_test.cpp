/*
 * Tests for turning rules text into weapon data. A weapon section leads to its warhead and
 * projectile, and a projectile may lead on to a shrapnel weapon with a warhead of its own; the
 * result is one flat slot. Above that, a type's keys choose which weapon names fill its normal and
 * elite slots, and a building definition takes its weapons together with its turret, garrison and
 * ability keys. The tests build small rule texts and also pin what missing, zero and malformed
 * values give.
 */
#include "engine/world/weapon_resolve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/armor.h"
#include "engine/world/projectile_rules.h"
#include "rules_text.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// Cannon reaches each link of the chain: AP and Shell, then Splinter through Shell, then Shard
// through Splinter. The other sections each leave something out. Keep Husk without damage, rate of
// fire and range, since the presence test depends on that.
constexpr const char* kArsenal = R"([Cannon]
Damage=65.8
ROF=50
Range=5.75
Warhead=AP
Projectile=Shell
Speed=40
OmniFire=yes
MinimumRange=1.5
NeverUse=no
Burst=2
[AP]
Verses=100%,90%,80%,75%,50%,25%,100%,100%,50%,100%,100%
CellSpread=0.5
PercentAtMax=0.6
AffectsAllies=no
Wall=yes
WallAbsoluteDestroyer=yes
InfDeath=3.9
ProneDamage=75%
Sonic=yes
BombDisarm=yes
[Shell]
AA=yes
AG=no
ROT=0
ShrapnelWeapon=Splinter
ShrapnelCount=3.7
[Splinter]
Damage=8
Range=2.5
Warhead=Shard
[Shard]
Verses=100,50,25
[Husk]
Warhead=AP
Projectile=Shell
[RofOnly]
ROF=30
[NoCount]
Damage=5
Projectile=Named
[Named]
ShrapnelWeapon=Splinter
[ZeroCount]
Damage=5
Projectile=Zero
[Zero]
ShrapnelWeapon=Splinter
ShrapnelCount=0
[Plain]
Damage=1
)";

// One weapon name pulls values from five sections. Whole-number fields drop their decimals, so
// InfDeath=3.9 gives 3 and ShrapnelCount=3.7 gives 3, while ranges keep theirs.
TEST(ResolveWeaponSlot, ReadsTheWeaponItsWarheadAndItsProjectile) {
  const RulesText r(kArsenal);
  const WeaponSlot s = resolve_weapon_slot(r.rules, "Cannon");
  EXPECT_TRUE(s.present);
  EXPECT_EQ(s.name, "Cannon");
  EXPECT_EQ(s.damage, 65);  // decimals truncated toward zero
  EXPECT_EQ(s.rof, 50);
  EXPECT_EQ(s.range, 5.75);
  EXPECT_EQ(s.verses, (std::vector<std::int32_t>{100, 90, 80, 75, 50, 25, 100, 100, 50, 100, 100}));
  EXPECT_EQ(s.cell_spread, 0.5);
  EXPECT_EQ(s.percent_at_max, 0.6);
  EXPECT_FALSE(s.affects_allies);
  // The slot must carry the same spec the projectile code gives for this weapon. Speed is
  // converted on the way: 40 in the rules is 102 in the spec.
  EXPECT_EQ(s.projectile, resolve_projectile_spec(r.rules, "Cannon"));
  EXPECT_EQ(s.projectile.kind, 1);
  EXPECT_EQ(s.projectile.speed, 102);
  EXPECT_TRUE(s.anti_air);
  EXPECT_FALSE(s.anti_ground);
  EXPECT_TRUE(s.omni_fire);
  EXPECT_TRUE(s.wall);
  EXPECT_EQ(s.inf_death, 3);
  EXPECT_EQ(s.prone_damage, 0.75);
  EXPECT_EQ(s.burst, 2);
  EXPECT_TRUE(s.sonic);
  EXPECT_TRUE(s.bomb_disarm);
  // Wall gives 1 and WallAbsoluteDestroyer gives 4; Wood is not set in AP.
  EXPECT_EQ(s.wall_flags, 5);
  EXPECT_EQ(s.minimum_range, 1.5);
  EXPECT_EQ(s.shrapnel_count, 3);
  EXPECT_EQ(s.shrapnel_damage, 8);
  EXPECT_EQ(s.shrapnel_range, 2.5);
  EXPECT_EQ(s.shrapnel_verses, (std::vector<std::int32_t>{100, 50, 25}));
  EXPECT_FALSE(s.never_use);
}

// One of the three keys is enough, as RofOnly shows with only ROF=30. Husk names a real warhead
// and projectile but has none of the three, so it counts as no weapon.
TEST(ResolveWeaponSlot, PresenceNeedsDamageRateOfFireOrRange) {
  const RulesText r(kArsenal);
  const struct {
    const char* weapon;
    bool present;
  } cases[] = {{"", false}, {"Husk", false}, {"NoSuchWeapon", false}, {"RofOnly", true}, {"Plain", true}};
  for (const auto& c : cases) {
    const WeaponSlot s = resolve_weapon_slot(r.rules, c.weapon);
    EXPECT_EQ(s.present, c.present) << c.weapon;
    if (!c.present) {
      // An absent weapon gives a wholly default slot, name included. Husk must not leave the
      // verses of AP or the spec of Shell behind.
      EXPECT_EQ(s, WeaponSlot{}) << c.weapon;
    }
  }
}

// The defaults are neutral rather than all zero: the two multipliers are 1.0, a burst is one shot,
// and the slot may hit allies and ground targets. Code that meets an empty slot must still test
// present.
TEST(ResolveWeaponSlot, AnEmptySlotHoldsTheEmptyValues) {
  const WeaponSlot s;
  EXPECT_FALSE(s.present);
  EXPECT_TRUE(s.name.empty());
  EXPECT_EQ(s.percent_at_max, 1.0);
  EXPECT_TRUE(s.affects_allies);
  EXPECT_FALSE(s.anti_air);
  EXPECT_TRUE(s.anti_ground);
  EXPECT_EQ(s.prone_damage, 1.0);
  EXPECT_EQ(s.burst, 1);
  EXPECT_EQ(s.projectile, ProjectileSpec{});
}

// Decimals are cut first, so 2.7 gives 2. Zero, negative, unreadable and missing values give 1,
// and so does 1e30, which is too large for an int.
TEST(ResolveWeaponSlot, BurstIsAtLeastOne) {
  const struct {
    const char* burst;
    int out;
  } cases[] = {{"0", 1}, {"-3", 1}, {"2.7", 2}, {"4", 4}, {"1e30", 1}, {"abc", 1}};
  for (const auto& c : cases) {
    const RulesText r(std::string("[W]\nDamage=1\nBurst=") + c.burst + "\n");
    EXPECT_EQ(resolve_weapon_slot(r.rules, "W").burst, c.out) << c.burst;
  }
  const RulesText none("[W]\nDamage=1\n");
  EXPECT_EQ(resolve_weapon_slot(none.rules, "W").burst, 1);
}

// These three weapons are present because of their damage, so the empty shrapnel fields come from
// the shrapnel rule alone. NoCount and ZeroCount do name Splinter, yet none of its damage, range
// or verses may be copied without a positive count.
TEST(ResolveWeaponSlot, ShrapnelNeedsAWeaponAndAPositiveCount) {
  const RulesText r(kArsenal);
  for (const char* w : {"NoCount", "ZeroCount", "Plain"}) {
    const WeaponSlot s = resolve_weapon_slot(r.rules, w);
    EXPECT_TRUE(s.present) << w;
    EXPECT_EQ(s.shrapnel_count, 0) << w;
    EXPECT_EQ(s.shrapnel_damage, 0) << w;
    EXPECT_EQ(s.shrapnel_range, 0.0) << w;
    EXPECT_TRUE(s.shrapnel_verses.empty()) << w;
  }
}

// Only the percent sign divides by 100: 50% is 0.5, but a bare 50 stays 50.0. A missing key gives
// the neutral 1.0, whereas a key with unreadable text gives 0.0. Spaces around the number and a
// trailing comment after a semicolon are ignored.
TEST(WarheadProneDamage, PercentSignMakesAPercentage) {
  const struct {
    const char* line;  // the whole key line, or none
    double out;
  } cases[] = {
      {"", 1.0},                          {"ProneDamage=75%\n", 0.75},
      {"ProneDamage=75% ; halved\n", 0.75}, {"ProneDamage=0.5\n", 0.5},
      {"ProneDamage=50\n", 50.0},          {"ProneDamage= 50 %\n", 0.5},
      {"ProneDamage=abc\n", 0.0},          {"ProneDamage=1.5e1%\n", 0.15},
  };
  for (const auto& c : cases) {
    const RulesText r(std::string("[WH]\nVerses=100\n") + c.line);
    EXPECT_DOUBLE_EQ(warhead_prone_damage(r.rules, "WH"), c.out) << c.line;
  }
  const RulesText r("");
  EXPECT_EQ(warhead_prone_damage(r.rules, ""), 1.0);
}

// The bits add up, so all three flags give 1 + 2 + 4 = 7. The words yes and true and the digit 1
// all switch a flag on; an unknown word such as maybe leaves it off.
TEST(WarheadWallFlags, OneBitPerFlag) {
  const struct {
    const char* keys;
    int bits;
  } cases[] = {
      {"", 0},
      {"Wall=yes\n", 1},
      {"Wood=yes\n", 2},
      {"WallAbsoluteDestroyer=yes\n", 4},
      {"Wall=yes\nWallAbsoluteDestroyer=yes\n", 5},
      {"Wall=yes\nWood=true\nWallAbsoluteDestroyer=1\n", 7},
      {"Wall=no\nWood=maybe\n", 0},
  };
  for (const auto& c : cases) {
    const RulesText r(std::string("[WH]\nVerses=100\n") + c.keys);
    EXPECT_EQ(warhead_wall_flags(r.rules, "WH"), c.bits) << c.keys;
  }
  const RulesText r("[WH]\nWall=yes\n");
  // An empty warhead name gives 0 even though the text has a section with Wall set.
  EXPECT_EQ(warhead_wall_flags(r.rules, ""), 0);
}

// An unknown or empty name gives 0, the same index as none, so a misspelled armor can't be told
// from no armor by the result.
TEST(ArmorIndex, NamesInAnyCase) {
  const struct {
    const char* name;
    int index;
  } cases[] = {{"heavy", 5}, {"HEAVY", 5}, {"Heavy", 5}, {"Special_1", 9}, {"special_2", 10},
               {"none", 0},  {"", 0},      {"mithril", 0}, {"concrete", 8}};
  for (const auto& c : cases) EXPECT_EQ(armor_index(c.name), c.index) << c.name;
}

// The turret type names Rocket as Primary but Gun as Weapon1, so the tests can tell which key was
// read. Normal and elite weapons have different names and values for the same reason.
constexpr const char* kTypes = R"([Gun]
Damage=20
Range=5
[GunE]
Damage=30
Range=6
[Rocket]
Damage=40
Range=7
[RocketE]
Damage=50
Range=8
[Third]
Damage=60
Range=9
[Dud]
Warhead=WH
[Plain]
Primary=Gun
Secondary=Rocket
ElitePrimary=GunE
EliteSecondary=RocketE
[Cleared]
ClearAllWeapons=yes
Primary=Gun
Secondary=Rocket
ElitePrimary=GunE
[Turrets]
TurretCount=2
WeaponCount=3
Primary=Rocket
Weapon1=Gun
Weapon2=Rocket
Weapon3=Third
EliteWeapon1=GunE
EliteWeapon2=RocketE
[NoCount]
TurretCount=2
Primary=Gun
Weapon1=Gun
[DudType]
Primary=Dud
DeployFireWeapon=0
[Deployer]
DeployFireWeapon=2.9
)";

// Without turrets the slot picks Primary or Secondary, or their elite keys. With TurretCount and
// WeaponCount set, slot 0 reads Weapon1 and slot 1 reads Weapon2, and Primary is ignored. NoCount
// has turrets but no WeaponCount: it gets an empty name and doesn't fall back to its Primary.
// ClearAllWeapons empties the result even when the keys are filled in.
TEST(TypeWeaponId, FixedKeysOrNumberedTurretWeapons) {
  const RulesText r(kTypes);
  const struct {
    const char* type;
    int slot;
    bool elite;
    const char* id;
  } cases[] = {
      {"Plain", 0, false, "Gun"},    {"Plain", 1, false, "Rocket"},  {"Plain", 0, true, "GunE"},
      {"Plain", 1, true, "RocketE"}, {"Cleared", 0, false, ""},      {"Cleared", 0, true, ""},
      {"Turrets", 0, false, "Gun"},  {"Turrets", 1, false, "Rocket"}, {"Turrets", 0, true, "GunE"},
      {"Turrets", 1, true, "RocketE"}, {"NoCount", 0, false, ""},    {"Missing", 0, false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(type_weapon_id(r.rules, c.type, c.slot, c.elite), c.id)
        << c.type << " " << c.slot << " " << c.elite;
}

// A type's slot must equal what resolving that weapon name alone gives. Plain has no
// DeployFireWeapon key, so the value is 1.
TEST(ResolveTypeWeapons, FourSlots) {
  const RulesText r(kTypes);
  const TypeWeapons t = resolve_type_weapons(r.rules, "Plain");
  EXPECT_EQ(t.normal[0].name, "Gun");
  EXPECT_EQ(t.normal[1].name, "Rocket");
  EXPECT_EQ(t.elite[0].name, "GunE");
  EXPECT_EQ(t.elite[1].name, "RocketE");
  EXPECT_EQ(t.normal[1], resolve_weapon_slot(r.rules, "Rocket"));
  EXPECT_EQ(t.deploy_fire_weapon, 1);
}

// Cleared and turret types go through type_weapon_id's rules, but the resolved set can hold less
// than the names suggest.
TEST(ResolveTypeWeapons, ClearedAndMultiTurretTypes) {
  const RulesText r(kTypes);
  const TypeWeapons cleared = resolve_type_weapons(r.rules, "Cleared");
  for (const WeaponSlot& s : {cleared.normal[0], cleared.normal[1], cleared.elite[0], cleared.elite[1]})
    EXPECT_EQ(s, WeaponSlot{});

  // Only the weapons numbered 1: the secondaries are dropped and the third never read.
  const TypeWeapons turrets = resolve_type_weapons(r.rules, "Turrets");
  // type_weapon_id still names Rocket for slot 1 of this type; it is the resolving step that
  // leaves both second slots empty.
  EXPECT_EQ(turrets.normal[0].name, "Gun");
  EXPECT_EQ(turrets.elite[0].name, "GunE");
  EXPECT_EQ(turrets.normal[1], WeaponSlot{});
  EXPECT_EQ(turrets.elite[1], WeaponSlot{});

  const TypeWeapons no_count = resolve_type_weapons(r.rules, "NoCount");
  EXPECT_FALSE(no_count.normal[0].present);
  EXPECT_FALSE(no_count.elite[0].present);
}

// A weapon that is named but has no damage, rate of fire or range leaves its slot empty, name
// included. DeployFireWeapon=0 is a real value and is kept; only a missing key gives 1. A decimal
// is cut, so 2.9 gives 2.
TEST(ResolveTypeWeapons, DudWeaponsAndDeployFireWeapon) {
  const RulesText r(kTypes);
  const TypeWeapons dud = resolve_type_weapons(r.rules, "DudType");
  EXPECT_FALSE(dud.normal[0].present);
  EXPECT_TRUE(dud.normal[0].name.empty());
  EXPECT_EQ(dud.deploy_fire_weapon, 0);
  EXPECT_EQ(resolve_type_weapons(r.rules, "Deployer").deploy_fire_weapon, 2);
  EXPECT_EQ(resolve_type_weapons(r.rules, "Missing").deploy_fire_weapon, 1);
  EXPECT_EQ(TypeWeapons{}.deploy_fire_weapon, 1);
}

// Range must be above 0 but damage need only differ from 0, so -20 counts as armed. This is
// stricter than a slot's present flag: Damage=40 with Range=0 gives a present weapon on an unarmed
// building.
TEST(FillBuildingWeapons, ArmedOnlyWithRangeAndDamage) {
  const struct {
    const char* weapon;
    bool armed;
  } cases[] = {
      {"Damage=40\nRange=6\n", true}, {"Damage=0\nRange=6\n", false}, {"Damage=40\nRange=0\n", false},
      {"Damage=40\nRange=-1\n", false}, {"Damage=-20\nRange=3\n", true}, {"Warhead=WH\n", false},
  };
  for (const auto& c : cases) {
    const RulesText r(std::string("[Tower]\nPrimary=Zap\n[Zap]\n") + c.weapon);
    BuildingTypeDef def;
    fill_building_weapons(r.rules, "Tower", def);
    EXPECT_EQ(def.armed, c.armed) << c.weapon;
  }
}

// One call fills weapons, turret, garrison and ability fields, so a caller needs no second step
// for w5. The raw string is added to kTypes because Bunker refers to Gun, Rocket and GunE there.
TEST(FillBuildingWeapons, WeaponsTurretAndGarrisonKeys) {
  const RulesText r(std::string(kTypes) + R"([Bunker]
Primary=Gun
Secondary=Rocket
ElitePrimary=GunE
Powered=yes
ROT=6
Turret=yes
GuardRange=7.5
CanBeOccupied=yes
CanOccupyFire=yes
MaxNumberOccupants=5.9
BridgeRepairHut=yes
Gate=yes
Radar=yes
)");
  BuildingTypeDef def;
  fill_building_weapons(r.rules, "Bunker", def);
  EXPECT_TRUE(def.w5.radar);  // the abilities come with the weapons
  EXPECT_EQ(def.weapons[0], resolve_weapon_slot(r.rules, "Gun"));
  EXPECT_EQ(def.weapons[1], resolve_weapon_slot(r.rules, "Rocket"));
  EXPECT_TRUE(def.armed);
  EXPECT_TRUE(def.powered);
  EXPECT_EQ(def.rot, 6);
  EXPECT_TRUE(def.turret);
  EXPECT_EQ(def.guard_range, 7.5);
  EXPECT_TRUE(def.can_be_occupied);
  EXPECT_TRUE(def.can_occupy_fire);
  EXPECT_EQ(def.max_occupants, 5);
  EXPECT_TRUE(def.bridge_repair_hut);
  EXPECT_TRUE(def.gate);
  EXPECT_FALSE(def.prism_type);
  EXPECT_FALSE(def.overpowerable);

  // The defence targeting reads the type's own copy of the flag.
  const RulesText pylon("[Pylon]\nPrimary=Gun\nSecondary=Surge\nOverpowerable=yes\n");
  BuildingTypeDef charged;
  fill_building_weapons(pylon.rules, "Pylon", charged);
  EXPECT_TRUE(charged.overpowerable);
  // The flag lives in two places, and both must be filled from the one key or the two readers
  // would disagree.
  EXPECT_TRUE(charged.w5.overpowerable);

  // This property isn't a key of the building's own section. The General section names the type,
  // and the name is compared with the one being filled.
  const RulesText prism("[General]\nPrismType=Spire\n[Spire]\nPrimary=Gun\n");
  BuildingTypeDef spire;
  fill_building_weapons(prism.rules, "Spire", spire);
  EXPECT_TRUE(spire.prism_type);
  EXPECT_TRUE(spire.w5.prism_tower);

  BuildingTypeDef bare;
  // Set beforehand to show that the call overwrites the flag. If it only ever set it to true, a
  // definition filled a second time could stay armed without a weapon.
  bare.armed = true;
  fill_building_weapons(r.rules, "Missing", bare);
  EXPECT_FALSE(bare.armed);
  EXPECT_FALSE(bare.weapons[0].present);
  EXPECT_FALSE(bare.powered);
  EXPECT_EQ(bare.guard_range, 0.0);
  EXPECT_EQ(bare.max_occupants, 0);
}

}  // namespace
}  // namespace qv7engine
