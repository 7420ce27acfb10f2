/*
 * Pins how the section of one unit type becomes the combat profile the engine works with: weapon
 * numbers, movement, flight, rockets, spawners, death weapons and elite weapons. The resolver
 * follows names from the type to its weapons and on to their warheads and projectiles, and falls
 * back to defaults where a name or key is absent. The tests write small INI texts, resolve a type
 * by name and compare fields. Ground and air speeds come out in cells per second, at 15 frames a
 * second and 256 leptons a cell.
 */
#include "game/rules/unit_resolve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/veterancy.h"
#include "engine/world/weapon_resolve.h"
#include "game/rules/unit_tgt_rules.h"
#include "tests/engine/rules_text.h"
#include "tests/fixtures/log_capture.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// The locomotor id that makes a type a jumpjet. The controls test also writes it in lower case,
// since ids must match in any case.
constexpr const char* kJumpjet = "{92612C46-F71F-11d1-AC9F-006008055BB5}";

TEST(ResolveCombatUnit, TypeWithoutSectionIsTheDefaultProfile) {
  const RulesText t("[General]\nName=x\n");
  const ResolvedUnit u = resolve_combat_unit(t.rules, "Ghost");
  // The expected profile is put together by hand, with the image falling back to the type's name.
  // Targeting and extras come from the same helpers the resolver is built on, so this test pins
  // how the parts are combined, not what those helpers compute.
  UnitCombat want;
  want.image = "Ghost";
  want.armor = "none";
  want.targeting = resolve_unit_w6(t.rules, "Ghost");
  fill_unit_combat_extras(t.rules, "Ghost", resolve_type_weapons(t.rules, "Ghost"), want);
  EXPECT_EQ(u.speed, 0);
  EXPECT_TRUE(u.combat.targeting.legal_target);
  EXPECT_FALSE(u.combat.an_type.death_weapon.present);
  EXPECT_EQ(u.combat.an_type.spawner_kind, -1);
  EXPECT_EQ(u.combat.strength, 0);  // a missing Strength reads 0, not the profile's 1
  want.strength = 0;
  // Comparing the whole structure also catches a field that none of the lines above names.
  EXPECT_TRUE(u.combat == want);
}

TEST(ResolveCombatUnit, MoveSpeedFromRawSpeed) {
  struct Case { int raw; double cps; };
  // Raw speed is a percentage of 256 leptons per frame, truncated and capped at 255, then turned
  // into cells per second: 99 gives 253 (253.44 truncated), and 253 × 15 / 256 = 14.82421875. From
  // 100 up the cap holds, and negative speeds give 0.
  const Case cases[] = {{99, 14.82421875}, {100, 14.94140625}, {250, 14.94140625}, {0, 0.0},
                        {-4, 0.0}, {1, 2 * 15.0 / 256}, {50, 7.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(unit_move_speed(c.raw), c.cps);
    const RulesText t("[T]\nSpeed=" + std::to_string(c.raw) + "\n");
    const ResolvedUnit u = resolve_combat_unit(t.rules, "T");
    // The raw number is kept as written, even -4 or 250; the limits apply to the converted speed
    // alone.
    EXPECT_EQ(u.speed, c.raw);
    EXPECT_EQ(u.combat.rules_speed, c.raw);
    EXPECT_EQ(u.combat.speed, c.cps);
  }
}

TEST(ResolveCombatUnit, SpeedTypeCodes) {
  struct Case { const char* text; int code; };
  // The first word decides, in any case, and it ends at a blank, a tab or a semicolon. "Tracked"
  // is a different word and a leading blank leaves the first word empty, so both give -1, as an
  // unknown name does.
  const Case cases[] = {{"foot", 0}, {"Track", 1}, {"TRACK extra", 1}, {"track;note", 1},
                        {"tRaCk\tx", 1}, {"Tracked", -1}, {"", -1}, {"wheel", 2}, {"Hover", 3},
                        {"Winged", 4}, {"Float", 5}, {"Amphibious", 6}, {"FloatBeach", 7},
                        {" track", -1}, {"boat", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(speed_type_code(c.text), c.code);
  }
  const RulesText t("[T]\nSpeedType=TRACK  some words\n");
  EXPECT_EQ(resolve_combat_unit(t.rules, "T").combat.speed_type, 1);
}

// One tank with its gun and warhead, shared with the log test below. Several values are chosen to
// need handling: Sight is above its limit, some whole-number keys carry fractions, and
// EliteAbilities contains a semicolon.
constexpr const char* kArmed =
    "[Tank]\nImage=TNKART\nStrength=400\nSight=14\nArmor=heavy\nCost=900\nPrimary=Gun\n"
    "Passengers=3.9\nSizeLimit=2\nSize=2.5\nOpenTransportWeapon=1.8\nDeploysInto=YARD\n"
    "PoweredUnit=yes\nVeteranAbilities=FASTER, sight\nEliteAbilities=ROF;STRONGER\n"
    "Trainable=no\nCanDisguise=yes\nDisguiseWhenStill=yes\n"
    "[Gun]\nDamage=65\nROF=50\nRange=5.75\nWarhead=AP\nBurst=2\nOmniFire=yes\nDecloakToFire=no\n"
    "MinimumRange=1.5\nCellRangefinding=yes\n"
    "[AP]\nVerses=100%,80%,25%\nCellSpread=0.5\nPercentAtMax=0.25\nAffectsAllies=no\nInfDeath=3.7\n"
    "Wall=yes\n";

TEST(ResolveCombatUnit, PrimaryWeaponAndTypeNumbers) {
  const RulesText t(kArmed);
  const UnitCombat c = resolve_combat_unit(t.rules, "Tank").combat;
  EXPECT_EQ(c.image, "TNKART");
  EXPECT_EQ(c.strength, 400);
  // Sight=14 is cut to the maximum of 10.
  EXPECT_EQ(c.sight, 10);
  EXPECT_EQ(c.armor, "heavy");
  EXPECT_EQ(c.cost, 900);
  EXPECT_EQ(c.damage, 65);
  EXPECT_EQ(c.rof, 50);
  EXPECT_EQ(c.range, 5.75);
  EXPECT_EQ(c.verses, (std::vector<std::int32_t>{100, 80, 25}));
  EXPECT_EQ(c.cell_spread, 0.5);
  EXPECT_EQ(c.percent_at_max, 0.25);
  EXPECT_FALSE(c.affects_allies);
  EXPECT_EQ(c.inf_death, 3);
  EXPECT_EQ(c.w6.burst, 2);
  EXPECT_EQ(c.w6.omni_fire, 1);
  EXPECT_EQ(c.w6.wall_flags, kWallBit);
  EXPECT_FALSE(c.w6.decloak_to_fire);
  EXPECT_TRUE(c.w6.powered_unit);
  // Fractions are dropped, not rounded: 1.8 gives 1, and below it 3.9 passengers give 3 and a size
  // of 2.5 gives 2.
  EXPECT_EQ(c.w6.open_transport_weapon, 1);
  EXPECT_EQ(c.passengers, 3);
  EXPECT_EQ(c.size_limit, 2);
  EXPECT_EQ(c.size, 2);
  EXPECT_EQ(c.deploys_into, "YARD");
  EXPECT_FALSE(c.trainable);
  EXPECT_TRUE(c.disguise_when_still);
  // Abilities are a bit mask, with one bit at each ability's number. Names are split at commas,
  // trimmed and matched in any case.
  EXPECT_EQ(c.veteran_abilities, (1u << int(Ability::Faster)) | (1u << int(Ability::Sight)));
  EXPECT_EQ(c.elite_abilities, 1u << int(Ability::Rof));  // the rest is a comment
  EXPECT_EQ(c.an_type.minimum_range, 1.5);
  EXPECT_TRUE(c.an_type.cell_rangefinding);
  EXPECT_TRUE(c.primary_bridges);
  EXPECT_FALSE(c.has_elite_stats);
  // Without a Locomotor key the type counts as plain ground: neither flier nor vehicle, and move
  // class 0.
  EXPECT_EQ(c.move_class, 0);
  EXPECT_FALSE(c.flier);
  EXPECT_FALSE(c.vehicle);
}

TEST(ResolveCombatUnit, UnarmedTypeKeepsWeaponDefaults) {
  // Primary names a weapon that has no section, which must leave the profile as if the type were
  // unarmed.
  const RulesText t("[Cart]\nStrength=10\nDisguiseWhenStill=yes\nPrimary=Nothing\n");
  const UnitCombat c = resolve_combat_unit(t.rules, "Cart").combat;
  EXPECT_EQ(c.w6.burst, 1);
  EXPECT_TRUE(c.w6.decloak_to_fire);
  EXPECT_EQ(c.w6.open_transport_weapon, -1);
  EXPECT_FALSE(c.disguise_when_still);  // only a type that can disguise
  EXPECT_EQ(c.damage, 0);
  // The neutral value is 1.0 and not 0, matching a warhead that gives no PercentAtMax.
  EXPECT_EQ(c.percent_at_max, 1.0);
  EXPECT_TRUE(c.affects_allies);
}

TEST(ResolveCombatUnit, LogLine) {
  const RulesText t(kArmed);
  // Capturing starts just before the call, because the whole log text has to equal this one line.
  // kArmed has no Speed key, hence speed=0.
  qv7fixtures::capture_log();
  resolve_combat_unit(t.rules, "Tank");
  EXPECT_EQ(qv7fixtures::captured_log(),
            "[unit] id=Tank image=TNKART speed=0 strength=400 armor=heavy primary=Gun damage=65 "
            "rof=50 range=5.75 warhead=AP\n");
}

TEST(ResolveCombatUnit, JumpjetFromControlsAndOwnKeys) {
  const std::string lower = "{92612c46-f71f-11d1-ac9f-006008055bb5}";
  // JJ takes its flight values from [JumpjetControls], Own sets each of them itself, and Neg tests
  // the lower limit of the turn rate.
  const RulesText t("[JumpjetControls]\nSpeed=16\nClimb=4\nTurnRate=5\nCruiseHeight=600\n"
                    "Acceleration=3\n"
                    "[JJ]\nLocomotor=" + lower + "\nSpeedType=Amphibious\nPrimary=Gun\nBalloonHover=yes\n"
                    "[Own]\nLocomotor=" + std::string(kJumpjet) + "\nJumpjetSpeed=20.9\nJumpjetClimb=6\n"
                    "JumpjetCrash=10\nJumpJetTurnRate=200\nJumpjetHeight=700\nJumpJetAccel=1.5\n"
                    "[Neg]\nLocomotor=" + std::string(kJumpjet) + "\nJumpJetTurnRate=-3\n"
                    "[Gun]\nDamage=1\nOmniFire=yes\n");
  const UnitCombat a = resolve_combat_unit(t.rules, "JJ").combat;
  EXPECT_TRUE(a.flier);
  EXPECT_FALSE(a.vehicle);
  EXPECT_EQ(a.move_class, 0);  // a jumpjet ignores its amphibious speed type
  // Jumpjet speeds are already leptons per frame, so there is no percentage step: 16 × 15 / 256.
  EXPECT_EQ(a.cruise_speed, 16 * 15.0 / 256);
  // Climb is in leptons per second: 4 a frame × 15 = 60.
  EXPECT_EQ(a.climb_rate, 60.0);
  // Descent comes from the crash rate. The controls give none here, so the default of 12 applies:
  // 12 × 15 = 180.
  EXPECT_EQ(a.descent_rate, 180.0);
  // One unit of turn rate is worth 256 × 15 = 3840.
  EXPECT_EQ(a.air_turn_rate, 5 * 3840.0);
  EXPECT_EQ(a.flight_level, 600.0);
  EXPECT_EQ(a.an_type.jumpjet_accel, 3.0);
  EXPECT_TRUE(a.balloon_hover);
  // JJ hovers like a balloon and its gun has OmniFire; Own has neither, and its flag stays false
  // below.
  EXPECT_TRUE(a.omni_fire);
  const UnitCombat b = resolve_combat_unit(t.rules, "Own").combat;
  // 20.9 is truncated to 20 before the conversion.
  EXPECT_EQ(b.cruise_speed, 20 * 15.0 / 256);
  EXPECT_EQ(b.climb_rate, 90.0);
  EXPECT_EQ(b.descent_rate, 150.0);
  // The turn rate of 200 is capped at 127, and 127 × 3840 = 487680. The -3 of Neg is raised to 0.
  EXPECT_EQ(b.air_turn_rate, 487680.0);
  EXPECT_EQ(b.flight_level, 700.0);
  EXPECT_EQ(b.an_type.jumpjet_accel, 1.5);
  EXPECT_FALSE(b.omni_fire);
  EXPECT_EQ(resolve_combat_unit(t.rules, "Neg").combat.air_turn_rate, 0.0);
}

TEST(ResolveCombatUnit, JumpjetDefaultsWithoutControls) {
  // Neither [JumpjetControls] nor keys of its own, so these are the built-in values: speed 14,
  // climb 5, crash 12, turn rate 4, height 500 and acceleration 2, converted as in the test above.
  const RulesText t("[JJ]\nLocomotor=" + std::string(kJumpjet) + "\n");
  const UnitCombat c = resolve_combat_unit(t.rules, "JJ").combat;
  EXPECT_EQ(c.cruise_speed, 14 * 15.0 / 256);
  EXPECT_EQ(c.climb_rate, 75.0);
  EXPECT_EQ(c.descent_rate, 180.0);
  EXPECT_EQ(c.air_turn_rate, 4 * 3840.0);
  EXPECT_EQ(c.flight_level, 500.0);
  EXPECT_EQ(c.an_type.jumpjet_accel, 2.0);
}

TEST(ResolveCombatUnit, WaterModes) {
  struct Case { const char* lines; bool naval; int mode; };
  // Move class 1 is a ship, 2 amphibious and 0 land. The ship's locomotor wins over its amphibious
  // speed type. Blanks and case are ignored here, unlike in speed_type_code, but the whole name
  // has to match: "AmphibiousX" stays on land, and a Water zone without the ship's locomotor does
  // not make a type naval.
  const Case cases[] = {
      {"Locomotor={2bea74e1-7cca-11d3-be14-00104b62a16c}\nSpeedType=Amphibious\n", true, 1},
      {"MovementZone=Amphibious Destroyer\n", false, 2},
      {"MovementZone=AMPHIBIOUSCRUSHER\n", false, 2},
      {"MovementZone=Amphibious\n", false, 2},
      {"SpeedType=amphi bious\n", false, 2},
      {"SpeedType=Hover\nMovementZone=Water\n", false, 0},
      {"MovementZone=AmphibiousX\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const RulesText t(std::string("[T]\n") + c.lines);
    const UnitCombat u = resolve_combat_unit(t.rules, "T").combat;
    EXPECT_EQ(u.naval, c.naval);
    EXPECT_EQ(u.move_class, c.mode);
  }
}

// The fly locomotor's id in upper case; the rocket test writes the same id in lower case.
constexpr const char* kFlyUpper = "{4A582746-9839-11D1-B709-00A024DDAFD1}";

TEST(ResolveCombatUnit, AircraftTakeTheFlightLevel) {
  const RulesText t(std::string("[Jet]\nLocomotor=") + kFlyUpper +
                    "\nSpeed=99\nROT=200\nAmmo=3.5\nJumpjetHeight=800\nFighter=yes\nNoShadow=yes\n"
                    "SlowdownDistance=300\nPrimary=Msl\n"
                    "[Slow]\nLocomotor=" + kFlyUpper + "\nROT=-1\nPrimary=Seeker\n"
                    "[Msl]\nDamage=5\nProjectile=Straight\n[Straight]\nROT=1\n"
                    "[Seeker]\nDamage=5\nProjectile=Homing\n[Homing]\nROT=2\n");
  const UnitCombat c = resolve_combat_unit(t.rules, "Jet").combat;
  EXPECT_TRUE(c.flier);
  EXPECT_TRUE(c.vehicle);
  EXPECT_TRUE(c.an_type.uses_ammo);
  EXPECT_EQ(c.an_type.ammo, 3);
  // Converted like a ground speed, 253 leptons per frame for Speed=99, and used as the cruise
  // speed too.
  EXPECT_EQ(c.an_type.flight_speed, 14.82421875);
  EXPECT_EQ(c.cruise_speed, 14.82421875);
  // Aircraft share the jumpjets' cap of 127 on the turn rate; ROT=200 reaches it.
  EXPECT_EQ(c.air_turn_rate, 487680.0);
  // JumpjetHeight=800 has no effect on an aircraft. Its height is the general FlightLevel, 1500 by
  // default, and climb and descent take the same number.
  EXPECT_EQ(c.flight_level, 1500.0);
  EXPECT_EQ(c.climb_rate, 1500.0);
  EXPECT_EQ(c.descent_rate, 1500.0);
  // [Msl] has no OmniFire, so aircraft get this from their locomotor.
  EXPECT_TRUE(c.omni_fire);
  // A projectile with ROT=1 still counts as plain; from ROT=2, as with Homing, it does not.
  EXPECT_TRUE(c.an_type.plain_projectile);
  EXPECT_TRUE(c.an_type.fighter);
  EXPECT_TRUE(c.an_type.no_shadow);
  EXPECT_EQ(c.an_type.slowdown_distance, 300);
  EXPECT_FALSE(c.an_type.missile_spawn);
  EXPECT_EQ(c.an_type.rocket_kind, -1);
  const UnitCombat s = resolve_combat_unit(t.rules, "Slow").combat;
  EXPECT_EQ(s.air_turn_rate, 0.0);
  // An aircraft without an Ammo key gets one shot.
  EXPECT_EQ(s.an_type.ammo, 1);
  EXPECT_FALSE(s.an_type.plain_projectile);
  const RulesText level(std::string("[General]\nFlightLevel=2000\n[Jet]\nLocomotor=") + kFlyUpper + "\n");
  EXPECT_EQ(resolve_combat_unit(level.rules, "Jet").combat.flight_level, 2000.0);
}

TEST(ResolveCombatUnit, GroundTypesReadNoShadowNorAircraftKeys) {
  // The same keys that the aircraft test reads are ignored here, because this type has no flying
  // locomotor.
  const RulesText t("[Car]\nNoShadow=yes\nAmmo=4\nFighter=yes\n");
  const UnitCombat c = resolve_combat_unit(t.rules, "Car").combat;
  EXPECT_FALSE(c.an_type.no_shadow);
  EXPECT_EQ(c.an_type.ammo, 0);
  EXPECT_FALSE(c.an_type.fighter);
  EXPECT_FALSE(c.flier);
}

TEST(ResolveCombatUnit, RocketsByLocomotorOrMissileSpawn) {
  // A type is a rocket through its locomotor, as V3ROCKET is without the MissileSpawn key, or
  // through MissileSpawn, as Odd is without a locomotor. No rocket damage is set, so the expected
  // damages are defaults.
  const RulesText t(
      "[V3ROCKET]\nLocomotor={B7B49766-E576-11D3-9BD9-00104B972FE8}\nSpeed=30\n"
      "[CMISL]\nLocomotor={4a582746-9839-11d1-b709-00a024ddafd1}\nMissileSpawn=yes\nSpeed=120\n"
      "[Odd]\nMissileSpawn=yes\nSpeed=-2\n"
      "[SLOW]\nMissileSpawn=yes\nSpeed=50\n[FAST]\nMissileSpawn=yes\nSpeed=150\n");
  const UnitCombat v3 = resolve_combat_unit(t.rules, "V3ROCKET").combat;
  EXPECT_TRUE(v3.an_type.missile_spawn);
  EXPECT_FALSE(v3.an_type.uses_ammo);
  EXPECT_EQ(v3.an_type.rocket_kind, 0);
  EXPECT_EQ(v3.an_type.rocket_damage, 200);
  // 30 × 256 / 100 = 76.8, truncated to 76.
  EXPECT_EQ(v3.an_type.rocket_speed_scaled, 76);
  const UnitCombat cm = resolve_combat_unit(t.rules, "CMISL").combat;
  EXPECT_FALSE(cm.an_type.uses_ammo);  // a missile on the fly locomotor has no ammunition
  EXPECT_EQ(cm.an_type.ammo, 0);
  EXPECT_EQ(cm.an_type.rocket_kind, 2);
  // 120 would give 307, which is above the cap of 255.
  EXPECT_EQ(cm.an_type.rocket_speed_scaled, 255);
  const UnitCombat odd = resolve_combat_unit(t.rules, "Odd").combat;
  EXPECT_TRUE(odd.flier);
  // The name Odd is not one of the known rockets, and such a type gets kind 1.
  EXPECT_EQ(odd.an_type.rocket_kind, 1);
  EXPECT_EQ(odd.an_type.rocket_damage, 300);
  // A negative speed is raised to 0.
  EXPECT_EQ(odd.an_type.rocket_speed_scaled, 0);
  // Leptons per frame: 50 × 256 / 100, and 150 capped at the flight's 255.
  EXPECT_EQ(resolve_combat_unit(t.rules, "SLOW").combat.an_type.rocket_speed_scaled, 128);
  EXPECT_EQ(resolve_combat_unit(t.rules, "FAST").combat.an_type.rocket_speed_scaled, 255);
}

TEST(ResolveCombatUnit, CarriersWithoutSpawnsTakeTheGameRockets) {
  struct Case { const char* rules; const char* type; const char* spawns; int number; double range; };
  const std::string weapons =
      "[DredLauncher]\nSpawner=yes\nRange=40\nDamage=1\n"
      "[Launcher]\nSpawner=yes\nRange=30\nDamage=1\n"
      "[Deck]\nSpawner=yes\nRange=20\nDamage=1\n[Gun]\nDamage=1\nRange=4\n";
  const std::string types =
      "[Ship]\nPrimary=DredLauncher\nSpawnsNumber=0\n[Sled]\nPrimary=Launcher\n"
      "[Boat]\nPrimary=Gun\nSecondary=Deck\nSpawns=HORNET\nSpawnsNumber=0\nSpawnReloadRate=7\n"
      "[Lone]\nPrimary=Gun\nSecondary=Deck\n";
  // A primary spawner on a type without Spawns gets a rocket: DMISL for the weapon named
  // DredLauncher, V3ROCKET for the others, or the name [General] gives in their place. Ship's
  // SpawnsNumber=0 is then raised to 1, while Boat names its own spawn and keeps 0. Lone's spawner
  // is its secondary weapon, and it gets no rocket.
  const Case cases[] = {
      {"", "Ship", "DMISL", 1, 40.0},
      {"[General]\nDMislType=MYMISL\n", "Ship", "MYMISL", 1, 40.0},
      {"", "Sled", "V3ROCKET", 1, 30.0},
      {"[General]\nV3RocketType=LONG\n", "Sled", "LONG", 1, 30.0},
      {"", "Boat", "HORNET", 0, 20.0},
      {"", "Lone", "", 1, 0.0},  // the count is read before the empty spawn clears it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.rules);
    const RulesText t(c.rules + weapons + types);
    const AnType a = resolve_combat_unit(t.rules, c.type).combat.an_type;
    EXPECT_EQ(a.spawns, c.spawns);
    EXPECT_EQ(a.spawns_number, c.number);
    // The range is that of the spawning weapon, so Boat reports the 20 of Deck and not the 4 of
    // Gun.
    EXPECT_EQ(a.spawner_range, c.range);
  }
  const RulesText t(weapons + types);
  // spawner_kind tells which weapon spawns: 0 for the primary, 1 for the secondary, -1 for none.
  EXPECT_EQ(resolve_combat_unit(t.rules, "Ship").combat.an_type.spawner_kind, 0);
  const AnType boat = resolve_combat_unit(t.rules, "Boat").combat.an_type;
  EXPECT_EQ(boat.spawner_kind, 1);
  EXPECT_EQ(boat.spawn_reload_rate, 7);
  EXPECT_EQ(resolve_combat_unit(t.rules, "Lone").combat.an_type.spawner_kind, -1);
}

TEST(ResolveCombatUnit, LauncherOfTheLongRocketHitsWithItsNumbers) {
  // Launcher and warhead have small numbers of their own, 5 damage and 0.1 spread, so a result
  // shows whether the rocket's numbers replaced them.
  const std::string base =
      "[Sled]\nPrimary=Launcher\n[Launcher]\nSpawner=yes\nDamage=5\nWarhead=Small\nRange=20\n"
      "[Small]\nVerses=10%,10%\nCellSpread=0.1\nAffectsAllies=no\n"
      "[V3WH]\nVerses=100%,50%,20%\nCellSpread=1.5\nPercentAtMax=0.5\n";
  struct Case { const char* extra; int damage; double spread; };
  // The extra text opens [Sled] a second time, which adds Spawns to the section begun in `base`.
  // The rocket's numbers replace the launcher's just when the spawn is named exactly V3ROCKET and
  // is a missile. Its damage is V3RocketDamage, 200 by default, with 333.9 truncated to 333.
  const Case cases[] = {
      {"[Sled]\nSpawns=V3ROCKET\n[V3ROCKET]\nMissileSpawn=yes\n", 200, 1.5},
      {"[Sled]\nSpawns=V3ROCKET\n[V3ROCKET]\nMissileSpawn=yes\n[General]\nV3RocketDamage=333.9\n", 333,
       1.5},
      {"[Sled]\nSpawns=v3rocket\n[v3rocket]\nMissileSpawn=yes\n", 5, 0.1},  // case-sensitive
      {"[Sled]\nSpawns=V3ROCKET\n[V3ROCKET]\nSpeed=3\n", 5, 0.1},            // not a missile
      {"[Sled]\nSpawns=HORNET\n[HORNET]\nMissileSpawn=yes\n", 5, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    const RulesText t(base + c.extra);
    const UnitCombat u = resolve_combat_unit(t.rules, "Sled").combat;
    EXPECT_EQ(u.damage, c.damage);
    EXPECT_EQ(u.cell_spread, c.spread);
    EXPECT_FALSE(u.affects_allies);  // the launcher's own warhead keeps this
  }
  const RulesText t(base + "[Sled]\nSpawns=V3ROCKET\n[V3ROCKET]\nMissileSpawn=yes\n");
  const UnitCombat u = resolve_combat_unit(t.rules, "Sled").combat;
  // These come from [V3WH], the warhead used when [CombatDamage] names none.
  EXPECT_EQ(u.verses, (std::vector<std::int32_t>{100, 50, 20}));
  EXPECT_EQ(u.percent_at_max, 0.5);
  const RulesText own(base + "[CombatDamage]\nV3Warhead=Big\n[Big]\nVerses=7%\n"
                             "[Sled]\nSpawns=V3ROCKET\n[V3ROCKET]\nMissileSpawn=yes\n");
  // V3Warhead replaces [V3WH] completely: the result is the single verse of [Big].
  EXPECT_EQ(resolve_combat_unit(own.rules, "Sled").combat.verses, (std::vector<std::int32_t>{7}));
}

TEST(ResolveCombatUnit, DeathWeapon) {
  const RulesText t(
      "[Tank]\nPrimary=Gun\nDeathWeaponDamageModifier=1.5\n"
      "[Bomb]\nPrimary=Gun\nDeathWeapon=Blast\n"
      "[Dud]\nPrimary=Gun\nDeathWeapon=Fizzle\n"
      "[Gun]\nDamage=33\nRange=4\nWarhead=AP\n[AP]\nVerses=50%\nInfDeath=2\nWood=yes\n"
      "[Blast]\nDamage=300\nRange=2.5\nWarhead=Boom\n"
      "[Boom]\nVerses=100%,90%\nCellSpread=3\nPercentAtMax=0.4\nAffectsAllies=no\n"
      "[Fizzle]\nDamage=10\n");
  const WeaponSpec own = resolve_combat_unit(t.rules, "Tank").combat.an_type.death_weapon;
  EXPECT_TRUE(own.present);
  // Tank names no death weapon, so its primary is used with the modifier applied: 33 × 1.5 = 49.5,
  // truncated to 49. Range and warhead values are the gun's.
  EXPECT_EQ(own.damage, 49);
  EXPECT_EQ(own.range, 4.0);
  EXPECT_EQ(own.verses, (std::vector<std::int32_t>{50}));
  EXPECT_EQ(own.inf_death, 2);
  EXPECT_EQ(own.wall_flags, kWoodBit);
  const WeaponSpec blast = resolve_combat_unit(t.rules, "Bomb").combat.an_type.death_weapon;
  EXPECT_TRUE(blast.present);
  EXPECT_EQ(blast.damage, 300);
  EXPECT_EQ(blast.cell_spread, 3.0);
  EXPECT_EQ(blast.percent_at_max, 0.4);
  EXPECT_FALSE(blast.affects_allies);
  // [Blast] has no ROF, and the primary's numbers are not mixed in.
  EXPECT_EQ(blast.rof, 0);
  // [Fizzle] gives damage but neither range nor warhead, and such a death weapon counts as absent.
  EXPECT_FALSE(resolve_combat_unit(t.rules, "Dud").combat.an_type.death_weapon.present);
}

TEST(ResolveCombatUnit, ElitePrimaryAndSonicDamage) {
  // CanPassiveAquire is spelled here as the resolver looks it up, so the key must not be corrected
  // in this text alone.
  const RulesText t(
      "[Ship]\nPrimary=Wave\nElitePrimary=BigWave\nOrganic=no\nCanPassiveAquire=no\n"
      "NavalTargeting=3.9\nSensorsSight=6\nWeight=2.5\n"
      "[Plain]\nPrimary=Wave\nElitePrimary=Gun\n"
      "[Wave]\nDamage=20\nIsSonic=yes\nAmbientDamage=12.6\n"
      "[BigWave]\nDamage=40\nROF=30\nRange=7\nBurst=3\nIsSonic=yes\nAmbientDamage=25\nWarhead=Sea\n"
      "Projectile=Shell\n"
      "[Sea]\nVerses=100%,60%\nCellSpread=2\nPercentAtMax=0.3\nInfDeath=5\nSonic=yes\n"
      "[Shell]\nShrapnelWeapon=Shard\nShrapnelCount=4\n[Shard]\nDamage=9\nRange=1.5\n"
      "[Gun]\nDamage=1\n[E1]\nPrimary=Gun\n[InfantryTypes]\n0=E1\n");
  const UnitCombat c = resolve_combat_unit(t.rules, "Ship").combat;
  EXPECT_TRUE(c.has_elite_stats);
  EXPECT_EQ(c.elite_stats.damage, 40);
  EXPECT_EQ(c.elite_stats.rof, 30);
  EXPECT_EQ(c.elite_stats.range, 7.0);
  EXPECT_EQ(c.elite_stats.burst, 3);
  EXPECT_TRUE(c.elite_stats.sonic);
  EXPECT_EQ(c.elite_stats.verses, (std::vector<std::int32_t>{100, 60}));
  EXPECT_EQ(c.elite_stats.cell_spread, 2.0);
  EXPECT_EQ(c.elite_stats.percent_at_max, 0.3);
  EXPECT_EQ(c.elite_stats.inf_death, 5);
  // Shrapnel is found through the projectile: BigWave fires Shell, which names Shard and a count
  // of 4, and the damage of 9 is Shard's.
  EXPECT_EQ(c.elite_stats.shrapnel_count, 4);
  EXPECT_EQ(c.elite_stats.shrapnel_damage, 9);
  EXPECT_TRUE(c.has_elite_primary);
  // AmbientDamage=12.6 is truncated to 12. The elite value comes from BigWave, which is sonic
  // itself.
  EXPECT_EQ(c.an_type.ambient_damage, 12);
  EXPECT_EQ(c.an_type.elite_ambient_damage, 25);
  EXPECT_TRUE(c.an_type.no_passive_acquire);
  EXPECT_FALSE(c.an_type.organic);
  EXPECT_EQ(c.an_type.naval_targeting, 3);
  EXPECT_EQ(c.an_type.sensors_sight, 6);
  EXPECT_EQ(c.an_type.weight, 2.5);
  const AnType plain = resolve_combat_unit(t.rules, "Plain").combat.an_type;
  EXPECT_EQ(plain.elite_ambient_damage, 12);  // a plain elite weapon keeps the primary's
  const AnType inf = resolve_combat_unit(t.rules, "E1").combat.an_type;
  // E1 has no Organic key; being listed in [InfantryTypes] makes it organic.
  EXPECT_TRUE(inf.organic);
  EXPECT_FALSE(inf.no_passive_acquire);
  // [Gun] is not sonic, so there is no ambient damage.
  EXPECT_EQ(inf.ambient_damage, 0);
}

}  // namespace
}  // namespace qv7engine
