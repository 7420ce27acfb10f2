// Defaults of the unit type records, the air and naval type record and the ability records.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/ability_records.h"
#include "engine/world/an_type.h"
#include "engine/world/unit_combat.h"
#include "engine/world/unit_type_def.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// The comparison with a fresh WeaponSlot would hold whatever the defaults were, so the lines below
// it pin the actual values: absent, a burst of one, and factors of 1.0.
void expect_empty_slot(const WeaponSlot& s) {
  EXPECT_EQ(s, WeaponSlot{});
  EXPECT_FALSE(s.present);
  EXPECT_EQ(s.burst, 1);
  EXPECT_EQ(s.percent_at_max, 1.0);
  EXPECT_EQ(s.prone_damage, 1.0);
}

TEST(UnitCombatRecord, Defaults) {
  const UnitCombat p;
  EXPECT_EQ(p.strength, 1);
  EXPECT_EQ(p.size, 1);
  EXPECT_TRUE(p.trainable);
  EXPECT_EQ(p.speed_type, -1);
  // -1 is outside the kinds 0 to 7 that the locomotor lookup yields, so an unfilled record cannot
  // pass for kind 0.
  EXPECT_EQ(p.loco.kind, -1);
  // Slot 1 is the secondary weapon, the one deploy fire uses unless DeployFireWeapon picks
  // another.
  EXPECT_EQ(p.deployed_weapon, 1);
  EXPECT_EQ(p.loco.slowdown_distance, 500);
  // The doubles are compared exactly, which works because both sides come from the same literal;
  // storing the field as float would break it.
  EXPECT_EQ(p.loco.acceleration_factor, 0.03);
  EXPECT_EQ(p.loco.deacceleration_factor, 0.002);
  EXPECT_EQ(p.prone_damage, 1.0);
  EXPECT_EQ(p.percent_at_max, 1.0);
  EXPECT_TRUE(p.affects_allies);
  EXPECT_TRUE(p.primary_ag);
  EXPECT_FALSE(p.primary_aa);
  EXPECT_FALSE(p.vehicle);
  EXPECT_EQ(p.primary_projectile, ProjectileSpec{});
  expect_empty_slot(p.secondary);
  expect_empty_slot(p.elite_secondary);
  expect_empty_slot(p.occupy_weapon);
  expect_empty_slot(p.elite_occupy_weapon);
  EXPECT_EQ(p.elite_stats, WeaponStats{});
  EXPECT_EQ(p.elite_stats.burst, 1);
  EXPECT_EQ(p.an_type, AnType{});
}

TEST(UnitCombatRecord, NestedBlockDefaults) {
  const UnitTypeW6 w6;
  EXPECT_EQ(w6.burst, 1);
  EXPECT_EQ(w6.open_transport_weapon, -1);
  EXPECT_TRUE(w6.deployed_crushable);
  EXPECT_TRUE(w6.can_approach_target);
  EXPECT_TRUE(w6.decloak_to_fire);
  EXPECT_EQ(w6.wall_flags, 0);
  const UnitTypeTgt tgt;
  EXPECT_TRUE(tgt.name.empty());
  EXPECT_TRUE(tgt.legal_target);
  EXPECT_FALSE(tgt.immune_to_psionics);
  EXPECT_FALSE(tgt.opportunity_fire);
  const UnitTypeW7 w7;
  EXPECT_TRUE(w7.move_to_shroud);
  // The bare record says true, but a type read from rules without a Turret key gets false, so this
  // default lasts only until the extras are filled in.
  EXPECT_TRUE(w7.turret);
  EXPECT_EQ(w7.undeploy_delay, -1);
  EXPECT_EQ(w7.mind_control_capacity, 1);
  EXPECT_EQ(w7.build_time_multiplier, 1.0);
}

TEST(UnitCombatRecord, CopiesAreDeep) {
  UnitCombat a;
  a.verses = {100, 50};
  a.secondary.name = "Gun";
  a.an_type.spawns = "HORNET";
  // The copy is changed after it is made, and the original must keep its vector and strings. A
  // member that shared its storage, such as a raw or shared pointer, would let edits to one record
  // reach another.
  UnitCombat b = a;
  b.verses.push_back(25);
  b.secondary.name = "Other";
  b.an_type.spawns = "V3";
  EXPECT_EQ(a.verses, (std::vector<std::int32_t>{100, 50}));
  EXPECT_EQ(a.secondary.name, "Gun");
  EXPECT_EQ(a.an_type.spawns, "HORNET");
}

TEST(UnitCombatRecord, PrimaryNumbersGatherAndSpreadBack) {
  WeaponStats w;
  w.damage = 40;
  w.rof = 30;
  w.range = 5.5;
  w.verses = {100, 80};
  w.cell_spread = 1.0;
  w.percent_at_max = 0.5;
  w.affects_allies = false;
  w.inf_death = 4;
  w.prone_damage = 0.75;
  w.burst = 3;
  w.omni_fire = true;
  w.sonic = true;
  w.wall_flags = 5;
  w.shrapnel_count = 2;
  w.shrapnel_damage = 9;
  w.shrapnel_range = 1.5;
  w.shrapnel_verses = {50};
  UnitCombat p;
  // set_primary_stats spreads the numbers over flat fields of UnitCombat and its w6 block, and
  // primary_stats has to collect them from the same places. The round trip at the end catches a
  // field added to WeaponStats but forgotten in one of the two, provided it is given a value other
  // than its default here.
  set_primary_stats(p, w);
  EXPECT_EQ(p.damage, 40);
  EXPECT_EQ(p.w6.burst, 3);
  EXPECT_EQ(p.w6.omni_fire, 1);
  EXPECT_EQ(p.w6.sonic, 1);
  EXPECT_EQ(p.w6.wall_flags, 5);
  EXPECT_EQ(p.shrapnel_count, 2);
  EXPECT_EQ(p.shrapnel_verses, (std::vector<std::int32_t>{50}));
  EXPECT_EQ(primary_stats(p), w);
}

TEST(AnTypeRecord, Defaults) {
  const AnType a;
  EXPECT_EQ(a.weight, 1.0);
  EXPECT_EQ(a.rocket_kind, -1);
  EXPECT_EQ(a.spawner_kind, -1);
  EXPECT_EQ(a.slowdown_distance, 500);
  EXPECT_EQ(a.jumpjet_accel, 2.0);
  EXPECT_EQ(a.ammo, 0);
  EXPECT_EQ(a.spawns_number, 0);
  EXPECT_EQ(a.naval_targeting, 0);
  EXPECT_FALSE(a.no_passive_acquire);
  EXPECT_TRUE(a.spawns.empty());
  EXPECT_EQ(a.death_weapon, WeaponSpec{});
  EXPECT_EQ(a.spawner_range, 0.0);
}

TEST(AnTypeRecord, AUnitCarriesItsTypesCopy) {
  const auto map = testing::flat_map(6, 6);
  World w(map);
  UnitCombat p;
  // These values differ from the defaults, so the equality cannot hold by accident; it shows that
  // add_combat_unit hands the type's record on to the unit's own air_naval block.
  p.an_type.naval_targeting = 3;
  p.an_type.death_weapon.present = true;
  p.an_type.death_weapon.damage = 300;
  p.an_type.spawns = "HORNET";
  const Unit& u = w.add_combat_unit(2, 2, 0, p);
  EXPECT_EQ(u.air_naval.an_type, p.an_type);
}

TEST(WeaponSpecRecord, Defaults) {
  const WeaponSpec s;
  EXPECT_FALSE(s.present);
  EXPECT_EQ(s.damage, 0);
  EXPECT_EQ(s.percent_at_max, 1.0);
  EXPECT_EQ(s.special_kind, WeaponSpecial::None);
  EXPECT_FALSE(s.anti_air);
  EXPECT_TRUE(s.anti_ground);
  EXPECT_EQ(s.delay_kill_at_max, 1.0);
  EXPECT_EQ(s.burst, 1);
  EXPECT_TRUE(s.affects_allies);
  EXPECT_EQ(s.prone_damage, 1.0);
  EXPECT_EQ(s.projectile, ProjectileSpec{});
  // The number itself is pinned, so an enumerator inserted before Suicide fails here instead of
  // shifting the values unnoticed.
  EXPECT_EQ(static_cast<int>(WeaponSpecial::Suicide), 4);
}

TEST(AbilityProfileRecord, Defaults) {
  const AbilityProfile p;
  EXPECT_EQ(p.primary_special, WeaponSpecial::None);
  EXPECT_FALSE(ability_fires(p));
  EXPECT_FALSE(p.c4);
  EXPECT_EQ(p.c4_range, 0.0);
  EXPECT_TRUE(p.parasiteable);
  EXPECT_TRUE(p.warpable);
  EXPECT_FALSE(p.explodes);
  EXPECT_FALSE(p.deploy_fire);
  EXPECT_EQ(p.death_weapon, WeaponSpec{});
  EXPECT_EQ(p.deploy_fire_weapon, WeaponSpec{});
  EXPECT_TRUE(p.ifv_weapons.empty());
  EXPECT_TRUE(p.ifv_elite_weapons.empty());
  EXPECT_EQ(p.ifv_mode, 0);
}

TEST(AbilityProfileRecord, AnyWeaponKindButNoneIsFiredByTheAbilityLayer) {
  for (const WeaponSpecial k : {WeaponSpecial::Parasite, WeaponSpecial::Temporal,
                                WeaponSpecial::IvanBomb, WeaponSpecial::Suicide}) {
    AbilityProfile p;
    p.primary_special = k;
    EXPECT_TRUE(ability_fires(p)) << static_cast<int>(k);
  }
}

TEST(AbilityRulesRecord, DefaultsOfANewWorld) {
  const auto map = testing::flat_map(4, 4);
  // No rules are loaded, so these are the values a World works with until something overwrites
  // ability_rules_.
  const World w(map);
  const AbilityRules& r = w.ability_rules_;
  EXPECT_EQ(r, AbilityRules{});
  EXPECT_EQ(r.rad_duration_multiple, 1);
  EXPECT_EQ(r.rad_application_delay, 16);
  EXPECT_EQ(r.rad_level_max, 500);
  EXPECT_EQ(r.rad_level_delay, 90);
  EXPECT_EQ(r.rad_level_factor, 0.2);
  // The vector comparison checks the length too: eleven entries, as many as in the blast verses
  // below.
  EXPECT_EQ(r.rad_site_verses, (std::vector<std::int32_t>{100, 100, 100, 50, 10, 10, 0, 0, 0, 100, 100}));
  EXPECT_EQ(r.chrono_distance_factor, 48);
  EXPECT_TRUE(r.chrono_trigger);
  EXPECT_EQ(r.chrono_minimum_delay, 16);
  EXPECT_EQ(r.chrono_range_minimum, 0);
  EXPECT_EQ(r.c4_delay, 0.03);
  EXPECT_EQ(r.ivan_damage, 450);
  EXPECT_EQ(r.ivan_timed_delay, 450);
  // Unlike a bare WeaponSpec, the blast starts present and with its own damage and verses. Its
  // damage equals ivan_damage, but they are separate fields, so setting one alone leaves them
  // apart.
  EXPECT_TRUE(r.ivan_blast.present);
  EXPECT_EQ(r.ivan_blast.damage, 450);
  EXPECT_EQ(r.ivan_blast.verses,
            (std::vector<std::int32_t>{100, 100, 100, 100, 100, 100, 100, 250, 20, 100, 100}));
  EXPECT_EQ(r.ivan_blast.cell_spread, 1.5);
  EXPECT_EQ(r.ivan_blast.percent_at_max, 0.25);
  EXPECT_TRUE(r.ivan_blast.affects_allies);
  EXPECT_EQ(r.ivan_blast.burst, 1);
}

TEST(AbilityEventRecord, IndexFieldsStartAtNone) {
  const World::AbilityEvent e;
  EXPECT_EQ(e.kind, 0);
  // 0 is a valid unit index, so an event that names no unit needs -1; value_a and value_b are
  // plain numbers and start at 0.
  EXPECT_EQ(e.unit, -1);
  EXPECT_EQ(e.other, -1);
  EXPECT_EQ(e.value_a, 0);
  EXPECT_EQ(e.value_b, 0);
  EXPECT_FALSE(e.other_is_building);
  EXPECT_EQ(static_cast<int>(AbilityEventKind::DeployToggled), 17);
  EXPECT_EQ(static_cast<int>(AbilityEventKind::C4Planted), 10);
}

TEST(UnitTypeDefRecord, Defaults) {
  const UnitTypeDef d;
  EXPECT_TRUE(d.name.empty());
  EXPECT_EQ(d.kind, kUnitKindInfantry);
  EXPECT_EQ(d.combat, UnitCombat{});
  EXPECT_FALSE(d.naval);
  EXPECT_EQ(d.storage, 0);
  // 0 means that no stolen technology is needed, so the gate leaves such a type's level alone.
  EXPECT_EQ(d.stolen_tech_bits, 0);
}

}  // namespace
}  // namespace qv7engine
