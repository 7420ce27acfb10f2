#include "engine/world/weapon_choice.h"

#include <gtest/gtest.h>

namespace qv7engine {
namespace {

WeaponSlot slot(bool aa, bool ag, std::vector<std::int32_t> verses = {}) {
  WeaponSlot s;
  s.present = true;
  s.anti_air = aa;
  s.anti_ground = ag;
  s.verses = std::move(verses);
  s.damage = 40;
  s.rof = 20;
  s.range = 6;
  return s;
}

Unit attacker() {
  Unit u;
  u.primary_aa = false;
  u.primary_ag = true;
  u.vet.weapon_stats.damage = 100;
  u.vet.weapon_stats.rof = 30;
  u.vet.weapon_stats.range = 5;
  u.air_naval.an_type.naval_targeting = 5;
  return u;
}

TEST(WeaponChoice, VersesAndSlots) {
  EXPECT_TRUE(verses_allows({}, 3));
  EXPECT_FALSE(verses_allows({100, 0}, 1));
  EXPECT_TRUE(verses_allows({100, 0, 0, 0, 0}, 9));  // outside the list: entry 0
  WeaponSlot never = slot(true, true);
  never.never_use = true;
  EXPECT_FALSE(slot_can_target(never, false, 0));
  EXPECT_EQ(choose_weapon(slot(false, true, {100, 0}), never, false, 1), -1);
  EXPECT_EQ(choose_weapon(slot(false, true, {100, 0}), slot(false, true), false, 1), 1);
  EXPECT_EQ(choose_weapon(slot(false, true), slot(false, true), false, 1), 0);
  EXPECT_EQ(choose_weapon(slot(false, true), slot(true, false), true, 1), 1);
}

TEST(WeaponChoice, AirborneTargets) {
  Unit a = attacker();
  a.secondary = slot(false, true);
  Unit jet;
  jet.flier = true;
  jet.altitude = 500;
  jet.vehicle = true;
  EXPECT_EQ(unit_weapon_for_unit(a, jet), -1);
  jet.altitude = 0;
  EXPECT_EQ(unit_weapon_for_unit(a, jet), 0);
}

TEST(WeaponChoice, DeployedAndBombRules) {
  Unit a = attacker();
  a.deploy_fire = true;
  a.deployed = true;
  a.deployed_weapon = 1;
  Unit target;
  target.vehicle = true;
  EXPECT_EQ(unit_weapon_for_unit(a, target), 0);  // no secondary: primary
  Unit disarmer = attacker();
  disarmer.secondary = slot(false, true);
  disarmer.secondary.bomb_disarm = true;
  disarmer.vet.weapon_stats.verses = {0};
  disarmer.verses = {0};
  EXPECT_EQ(unit_weapon_for_unit(disarmer, target), -1);
  target.bomb_frame = 400;
  EXPECT_EQ(unit_weapon_for_unit(disarmer, target), 1);
  Unit only = attacker();
  only.w6.type_w6.bomb_disarm = true;
  target.bomb_frame = -1;
  EXPECT_FALSE(unit_primary_can_fire_at(only, target));
  target.bomb_frame = 10;
  EXPECT_TRUE(unit_primary_can_fire_at(only, target));
  EXPECT_EQ(unit_weapon_for_building(only, 0, false, false), -1);
  EXPECT_EQ(unit_weapon_for_building(only, 0, true, false), 0);
}

// One row of the naval choice: the targeting code, the slot combat chose, whether the
// shooter has a second weapon, the target's facts, and the slot to use.
struct NavalCase {
  int naval, land, slot;
  bool second, water, underwater, submerged, soft, hover, airborne;
  int want;
};

TEST(WeaponChoice, NavalSlotFollowsTheTargetingTable) {
  const NavalCase cases[] = {
      // A target in the air keeps the chosen slot whatever the codes say.
      {6, 1, 1, true, true, true, true, true, true, true, 1},
      // Off the water: land targeting 1 and naval targeting 2 refuse; the rest keep the slot.
      {0, 1, 0, true, false, false, false, false, false, false, -1},
      {2, 0, 0, true, false, false, false, false, false, false, -1},
      {6, 0, 1, true, false, false, false, false, false, false, 1},
      {3, 0, 1, true, false, false, false, true, false, false, 1},
      // 0: a submerged submarine is out of reach; anything else takes the first weapon.
      {0, 0, 1, true, true, true, true, false, false, false, -1},
      {0, 0, 1, true, true, true, false, false, false, false, 0},
      {0, 0, 1, false, true, false, true, false, false, false, 1},
      // 1: the second weapon against submarines, the first against the rest.
      {1, 0, 0, true, true, true, false, false, false, false, 1},
      {1, 0, 0, false, true, true, false, false, false, false, -1},
      {1, 0, 1, true, true, false, false, false, false, false, 0},
      // 2: submarines only.
      {2, 0, 1, true, true, true, true, false, false, false, 0},
      {2, 0, 0, false, true, true, false, false, false, false, 0},
      {2, 0, 0, true, true, false, false, false, false, false, -1},
      // 3: the second weapon against soft targets.
      {3, 0, 0, true, true, false, false, true, false, false, 1},
      {3, 0, 0, false, true, false, false, true, false, false, -1},
      {3, 0, 1, true, true, true, true, false, false, false, 0},
      // 4: the first weapon against hovering or soft targets, else the second.
      {4, 0, 1, true, true, false, false, false, true, false, 0},
      {4, 0, 1, true, true, false, false, true, false, false, 0},
      {4, 0, 0, true, true, false, false, false, false, false, 1},
      {4, 0, 0, false, true, false, false, false, false, false, -1},
      // 5: the first weapon when there is a second, else the chosen slot raised to 0.
      {5, 0, 1, true, true, true, true, false, false, false, 0},
      {5, 0, -1, false, true, false, false, false, false, false, 0},
      {5, 0, 1, false, true, false, false, false, false, false, 1},
      // 6: never at a target on water.
      {6, 0, 0, true, true, false, false, false, false, false, -1},
      // Other codes behave as the first weapon rule.
      {9, 0, 1, true, true, true, true, false, false, false, 0},
      {9, 0, -1, false, true, false, false, false, false, false, -1},
  };
  for (const NavalCase& c : cases) {
    AnType t;
    t.naval_targeting = c.naval;
    t.land_targeting = c.land;
    for (const bool last : {false, true})
      EXPECT_EQ(an_naval_slot(t, c.slot, c.second, c.water, c.underwater, c.submerged, c.soft,
                              c.hover, c.airborne, last),
                c.want)
          << "naval " << c.naval << " land " << c.land << " slot " << c.slot << " second "
          << c.second << " water " << c.water << " under " << c.underwater << " sub "
          << c.submerged << " soft " << c.soft << " hover " << c.hover;
  }
}

TEST(WeaponChoice, NavalFactsComeFromTheTargetsAirAndNavalState) {
  Unit a = attacker();
  a.air_naval.an_type.naval_targeting = 2;  // a submarine hunter: only submarines on water
  Unit ship;
  ship.naval = true;
  ship.vehicle = true;
  EXPECT_EQ(unit_weapon_for_unit(a, ship), -1) << "a ship is afloat but no submarine";
  ship.air_naval.on_water_target = true;
  EXPECT_EQ(unit_weapon_for_unit(a, ship), -1);
  Unit sub = ship;
  sub.air_naval.an_type.underwater = true;
  sub.air_naval.submerged = true;
  EXPECT_EQ(unit_weapon_for_unit(a, sub), 0);
  sub.air_naval.on_water_target = false;
  EXPECT_EQ(unit_weapon_for_unit(a, sub), -1) << "not afloat and not on water: a land target";
  // A land unit counts as on water by its on_water state alone.
  Unit amphib;
  amphib.vehicle = true;
  amphib.air_naval.an_type.underwater = true;
  EXPECT_EQ(unit_weapon_for_unit(a, amphib), -1);
  amphib.air_naval.on_water = true;
  EXPECT_EQ(unit_weapon_for_unit(a, amphib), 0);
  // Code 0 spares a submerged submarine but fires once it surfaces.
  a.air_naval.an_type.naval_targeting = 0;
  sub.air_naval.on_water_target = true;
  EXPECT_EQ(unit_weapon_for_unit(a, sub), -1);
  sub.air_naval.submerged = false;
  EXPECT_EQ(unit_weapon_for_unit(a, sub), 0);
}

TEST(ActivateWeaponSlot, PlainVeteranBonusAndNoOps) {
  Unit u = attacker();
  u.rank = 1;
  u.vet.weapon_stats.damage = 7;
  u.secondary = slot(true, false);
  activate_weapon_slot(u, 1, nullptr);
  EXPECT_EQ(u.weapon_slot, 1);
  EXPECT_EQ(u.damage, 44);
  EXPECT_TRUE(u.weapon_aa);
  EXPECT_FALSE(u.weapon_ag);
  activate_weapon_slot(u, 0, nullptr);
  EXPECT_EQ(u.damage, 8);
  EXPECT_EQ(u.rof, 30);
  EXPECT_EQ(u.range, 5);
  u.vet.weapon_stats.damage = 100;
  u.weapon_slot = 1;
  activate_weapon_slot(u, 0, nullptr);
  EXPECT_EQ(u.damage, 110);
  const Unit before = u;
  activate_weapon_slot(u, 0, nullptr);
  EXPECT_EQ(u, before);
  Unit bare = attacker();
  bare.weapon_slot = 0;
  activate_weapon_slot(bare, 1, nullptr);
  EXPECT_EQ(bare.weapon_slot, 0);
}

TEST(ActivateWeaponSlot, EliteSlotsWithRules) {
  const VeterancyRules rules;
  Unit u = attacker();
  u.vet.vet_armed = true;
  u.vet.veterancy = 2.0f;
  u.secondary = slot(false, true);
  u.elite_secondary = slot(false, true);
  u.elite_secondary.damage = 90;
  u.vet.has_elite_stats = true;
  u.vet.elite_stats.damage = 300;
  u.has_elite_primary = true;
  u.elite_projectile.kind = 3;
  activate_weapon_slot(u, 1, &rules);
  EXPECT_EQ(u.damage, 90);
  activate_weapon_slot(u, 0, &rules);
  EXPECT_EQ(u.damage, 300);
  EXPECT_EQ(u.projectile.kind, 3);
}

// The choice reads the primary's verses where they are kept instead of copying the slot: it
// gives what the choice over the copied slot gives, for random mixes of active slot, rank,
// elite primary, secondary and elite secondary, deploying, layers and verses.
TEST(WeaponChoiceInPlace, ChoosesAsTheCopiedPrimarySlotDoes) {
  std::uint32_t seed = 2024;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  auto verses = [&] {
    std::vector<std::int32_t> v(static_cast<std::size_t>(next(4)));
    for (auto& e : v) e = next(3) == 0 ? 0 : 100;
    return v;
  };
  auto copied_choice = [](const Unit& a, bool air, int armor) {
    const WeaponSlot primary = primary_view(a);
    if (a.deploy_fire) {
      if (a.deployed) return a.deployed_weapon == 1 && a.secondary.present ? 1 : 0;
      if (a.infantry) return slot_can_target(primary, air, armor) ? 0 : -1;
    }
    if (a.secondary.present) return choose_weapon(primary, secondary_view(a), air, armor);
    return slot_can_target(primary, air, armor) ? 0 : -1;
  };
  int chose[3] = {0, 0, 0};
  for (int k = 0; k < 4000; ++k) {
    Unit a;
    a.weapon_slot = next(2);
    a.vet.vet_armed = next(2) == 0;
    a.vet.veterancy = next(2) == 0 ? 2.0f : 0.0f;
    a.vet.has_elite_stats = next(2) == 0;
    a.verses = verses();
    a.vet.weapon_stats.verses = verses();
    a.vet.elite_stats.verses = verses();
    a.primary_aa = next(2) == 0;
    a.primary_ag = next(3) != 0;
    a.deploy_fire = next(4) == 0;
    a.deployed = next(2) == 0;
    a.deployed_weapon = next(2);
    a.infantry = next(2) == 0;
    for (WeaponSlot* s : {&a.secondary, &a.elite_secondary}) {
      s->present = next(2) == 0;
      s->never_use = next(5) == 0;
      s->anti_air = next(2) == 0;
      s->anti_ground = next(3) != 0;
      s->verses = verses();
    }
    Unit t;
    t.armor = next(5) - 1;
    t.flier = next(3) == 0;
    t.altitude = t.flier ? 300 : 0;
    const bool air = unit_airborne(t);
    const int want = copied_choice(a, air, t.armor);
    ASSERT_EQ(unit_weapon_for_unit(a, t), want) << k;
    ASSERT_EQ(unit_primary_can_fire_at(a, t), slot_can_target(primary_view(a), air, t.armor)) << k;
    ASSERT_EQ(primary_verses(a), primary_view(a).verses) << k;
    ++chose[want + 1];
  }
  for (const int n : chose) EXPECT_GT(n, 200);  // none, primary and secondary all come up
}

}  // namespace
}  // namespace qv7engine
