/*
 * Pins down the veterancy arithmetic on bare functions first, then the same rules run through a
 * World. Kills raise a unit's vet.veterancy up to 2, and its whole part is the rank. The credit
 * comes through credit_kill or through step_veterancy, which finds dead units and buildings that
 * carry a killer index. refresh_vet_stats then turns the value into damage, rate of fire and
 * speed, so a test that writes the value or a weapon by hand has to refresh before it reads those
 * stats. Each World test enables veterancy before it adds its units.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/veterancy.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// Ranks begin at whole values: 0.99 is still a rookie, 1.0 a veteran and 2.0 an elite. is_veteran
// means exactly the middle rank, so an elite unit fails it.
TEST(VeterancyMath, RanksAndAbilities) {
  EXPECT_EQ(vet_rank(0.99), 0);
  EXPECT_EQ(vet_rank(1.0), 1);
  EXPECT_EQ(vet_rank(2.0), 2);
  EXPECT_TRUE(is_veteran(1.5));
  EXPECT_FALSE(is_veteran(2.0));
  // Each ability is one bit, with one mask granted at veteran and another at elite. The masks add
  // up: at 2.0 the unit has Rof from the elite mask and keeps Faster from the veteran one, while
  // at 0.5 it has no Faster yet.
  const std::uint32_t vb = 1u << static_cast<int>(Ability::Faster);
  const std::uint32_t eb = 1u << static_cast<int>(Ability::Rof);
  EXPECT_FALSE(has_ability(0.5, vb, eb, Ability::Faster));
  EXPECT_TRUE(has_ability(1.0, vb, eb, Ability::Faster));
  EXPECT_FALSE(has_ability(1.0, vb, eb, Ability::Rof));
  EXPECT_TRUE(has_ability(2.0, vb, eb, Ability::Rof));
  EXPECT_TRUE(has_ability(2.0, vb, eb, Ability::Faster));
  EXPECT_STREQ(kAbilityNames[static_cast<int>(Ability::Crusher)], "CRUSHER");
}

TEST(VeterancyMath, GainsAndCap) {
  const VeterancyRules r;
  // The gain is the victim's value divided by three times the killer's own cost: 1500 / (3 x 1000)
  // = 0.5. On the next line an elite victim counts triple, so 3000 / 3000 = 1.0.
  EXPECT_FLOAT_EQ(veterancy_add(0, 1000, kill_value(1500, 0.0, false), r), 0.5f);
  EXPECT_FLOAT_EQ(veterancy_add(0, 1000, kill_value(1000, 2.0, false), r), 1.0f);
  // 30000 / 3000 would add ten ranks, but the sum stops at 2.0.
  EXPECT_EQ(veterancy_add(1.9f, 1000, 30000, r), 2.0f);
  // The victim's whole rank sets the multiplier: 1.2 is rank 1 and gives 2 x 1000, not 2.2 x 1000.
  // A true last argument makes even an elite victim worth nothing.
  EXPECT_EQ(kill_value(1000, 1.2, false), 2000);
  EXPECT_EQ(kill_value(1000, 2.5, true), 0);
  // A unit without a worth of its own gains nothing.
  EXPECT_EQ(veterancy_add(0.25f, 0, 5000, r), 0.25f);
  EXPECT_EQ(veterancy_add(0.25f, -10, 5000, r), 0.25f);
}

TEST(VeterancyMath, FactorsTruncate) {
  // The veteran factor counts only when the flag is true, and fractions are cut off: 7 x 1.5 =
  // 10.5 becomes 10, with the 1.1 left out.
  EXPECT_EQ(fire_damage(100, 1.0, true, 1.1, 1.0), 110);
  EXPECT_EQ(fire_damage(7, 1.0, false, 1.1, 1.5), 10);
  // Received damage is divided by its factor, 100 / 1.5 = 66.67 cut to 66, and a result of 0 is
  // raised to 1.
  EXPECT_EQ(receive_damage(0, 1.0, false, 1.5), 1);
  EXPECT_EQ(receive_damage(100, 1.0, true, 1.5), 66);
  // Fewer frames mean faster fire, so the veteran factor is below 1: 30 x 0.6 = 18. Without the
  // flag only the other factor applies, 30 x 1.5 = 45.
  EXPECT_EQ(rof_frames(30, false, 0.6, 1.5), 45);
  EXPECT_EQ(rof_frames(30, true, 0.6, 1.0), 18);
  EXPECT_EQ(speed_value(200, 1.0, true, 1.2), 240);
  // A sight factor of 0 leaves the sight at 6 instead of blinding the unit.
  EXPECT_EQ(sight_value(6, true, 0.0), 6);
  EXPECT_EQ(sight_value(6, true, 1.5), 9);
  EXPECT_EQ(self_heal_interval(0.016), 14);
  // Healing needs a frame that is a multiple of the interval, here 28 = 2 x 14, and a strength
  // above zero but below the maximum. The refusals below change one condition each; an interval of
  // 0 means no healing.
  EXPECT_TRUE(should_self_heal(28, 14, true, 5, 10));
  EXPECT_FALSE(should_self_heal(29, 14, true, 5, 10));
  EXPECT_FALSE(should_self_heal(28, 14, true, 10, 10));
  EXPECT_FALSE(should_self_heal(28, 14, true, 0, 10));
  EXPECT_FALSE(should_self_heal(28, 0, true, 5, 10));
}

TEST(VeterancyMath, PromoteLevels) {
  // Promotion lands on whole ranks and drops the fraction: 0.3 plus one level is 1.0, not 1.3. One
  // and a half levels end where two do, zero levels change nothing, and a value already past the
  // cap, 2.6, is not pulled down to 2.0.
  EXPECT_EQ(promote_levels(0.3f, 1), 1.0f);
  EXPECT_EQ(promote_levels(0.3f, 2), 2.0f);
  EXPECT_EQ(promote_levels(1.7f, 1), 2.0f);
  EXPECT_EQ(promote_levels(2.6f, 3), 2.6f);
  EXPECT_EQ(promote_levels(0.3f, 1.5), 2.0f);
  EXPECT_EQ(promote_levels(0.3f, 0), 0.3f);
}

class VetWorld : public ::testing::Test {
 protected:
  // Declared before w because members are built in declaration order and w is built from the map.
  qv7assets::MapFile map = testing::flat_map(10, 10);
  World w{map};
  // Damage 50 and rof 30 are the base numbers from which later expectations are worked out.
  UnitCombat profile(int cost) {
    UnitCombat p;
    p.cost = cost;
    p.strength = 100;
    p.damage = 50;
    p.rof = 30;
    return p;
  }
  // The returned index relies on new units being appended to the end of units_.
  int add(int owner, int cost) {
    w.add_combat_unit(1, 1, owner, profile(cost));
    return static_cast<int>(w.units_.size()) - 1;
  }
};

TEST_F(VetWorld, KillsCreditTheKillerAndRanksQueueEvents) {
  w.enable_veterancy(VeterancyRules{}, {});
  const int killer = add(0, 1000);
  const int victim = add(1, 2000);
  w.step_veterancy();  // sets ranks, no event
  EXPECT_TRUE(w.take_vet_events().empty());
  EXPECT_EQ(w.units_[static_cast<std::size_t>(killer)].vet.rank_seen, 0);
  // The death is staged by hand: step_veterancy has to find a unit that is not alive and has a
  // killer index, then credit that killer.
  Unit& v = w.units_[static_cast<std::size_t>(victim)];
  v.vet.veterancy = 2.0f;  // an elite victim is worth three times its cost
  v.alive = false;
  v.vet.killer = killer;
  w.step_veterancy();
  const Unit& k = w.units_[static_cast<std::size_t>(killer)];
  EXPECT_EQ(k.vet.veterancy, 2.0f);  // 3 x 2000 / (1000 x 3)
  EXPECT_EQ(k.vet.rank_seen, 2);
  // Reaching elite starts a countdown at 150. The last step of this test takes it to 149 and does
  // not start it anew.
  EXPECT_EQ(k.vet.elite_flash, 150);
  const auto events = w.take_vet_events();
  // The jump from rookie straight to elite queues one event, not one for each rank passed. Taking
  // the events empties the queue.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (VetEvent{killer, 0, 2}));
  EXPECT_TRUE(w.take_vet_events().empty());
  w.step_veterancy();  // credited once only
  EXPECT_EQ(w.units_[static_cast<std::size_t>(killer)].vet.elite_flash, 149);
}

TEST_F(VetWorld, FriendlyKillsGainNothing) {
  w.enable_veterancy(VeterancyRules{}, {});
  const int killer = add(0, 1000);
  // The second argument is the victim's owner, so house 0 is killing its own here. The call with
  // 1500 for house 1 does count: 1500 / (3 x 1000) = 0.5.
  w.credit_kill(killer, 0, 1000, 0.0, false);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(killer)].vet.veterancy, 0.0f);
  w.credit_kill(killer, 1, 1000, 0.0, true);  // no credit
  EXPECT_EQ(w.units_[static_cast<std::size_t>(killer)].vet.veterancy, 0.0f);
  w.credit_kill(killer, 1, 1500, 0.0, false);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(killer)].vet.veterancy, 0.5f);
  w.credit_kill(99, 1, 1500, 0.0, false);  // not a unit
}

TEST_F(VetWorld, ZeroCostUnitGainsNothing) {
  w.enable_veterancy(VeterancyRules{}, {});
  // The killer's cost is part of the divisor, so a cost of 0 has to be caught before the division.
  const int killer = add(0, 0);
  w.credit_kill(killer, 1, 1000, 0.0, false);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(killer)].vet.veterancy, 0.0f);
}

TEST_F(VetWorld, BuildingsCreditTheirKiller) {
  // The list gives costs by building type: type 1 costs 3000, which is worth 3000 / (3 x 1000) =
  // 1.0 to the killer.
  w.enable_veterancy(VeterancyRules{}, {0, 3000});
  const int killer = add(0, 1000);
  const int b = w.add_building(1, 5, 5, 1, 1, 1, 10, 0, 0, true, 0, false);
  const int lone = w.add_building(1, 7, 7, 1, 1, 1, 10, 0, 0, true, 0, false);
  w.buildings_[static_cast<std::size_t>(b)].killer = killer;
  kill_building(w.buildings_[static_cast<std::size_t>(b)]);
  kill_building(w.buildings_[static_cast<std::size_t>(lone)]);  // no killer: nobody credited
  w.step_veterancy();
  EXPECT_EQ(w.units_[static_cast<std::size_t>(killer)].vet.veterancy, 1.0f);
}

TEST_F(VetWorld, SelfHealEvery14Frames) {
  w.enable_veterancy(VeterancyRules{}, {});
  UnitCombat p = profile(100);
  p.self_healing = true;
  w.add_combat_unit(2, 2, 0, p);
  w.units_[0].strength = 50;
  // The frame count starts at 0 and moves on with each step, so 29 calls heal three times by one
  // point.
  for (int f = 0; f < 29; ++f) w.step_veterancy();  // frames 0, 14 and 28
  EXPECT_EQ(w.units_[0].strength, 53);
}

TEST_F(VetWorld, RefreshAppliesRankFactors) {
  VeterancyRules r;
  w.enable_veterancy(r, {});
  UnitCombat p = profile(100);
  p.veteran_abilities = (1u << static_cast<int>(Ability::Firepower)) |
                        (1u << static_cast<int>(Ability::Rof)) |
                        (1u << static_cast<int>(Ability::Crusher));
  p.rules_speed = 50;
  p.speed = 2.0;
  p.sight = 5;
  w.add_combat_unit(2, 2, 0, p);
  Unit& u = w.units_[0];
  EXPECT_EQ(u.damage, 50);
  u.vet.veterancy = 1.0f;
  w.set_house_handicap(0, 2.0, 1.0);  // refreshes the house's units
  EXPECT_EQ(u.damage, 110);  // trunc(2 * 50) then trunc(1.1 * 100)
  EXPECT_EQ(u.rof, 18);
  EXPECT_TRUE(u.crusher);
  // These targeting fields hold the house's own factor and the 30 frames before the veteran 0.6,
  // so they differ from u.rof.
  EXPECT_EQ(u.tgt.firepower_mul, 2.0);
  EXPECT_EQ(u.tgt.rof_frames, 30);
  EXPECT_EQ(u.speed, 2.0);  // FASTER not granted: unchanged
}

TEST_F(VetWorld, FlyingUnitScalesBothFlightSpeedsFromTheirFirstValues) {
  w.enable_veterancy(VeterancyRules{}, {});
  UnitCombat p = profile(100);
  p.flier = true;
  p.cruise_speed = 10.0;
  p.an_type.flight_speed = 12.5;
  p.veteran_abilities = 1u << static_cast<int>(Ability::Faster);
  w.add_combat_unit(2, 2, 0, p);
  Unit& u = w.units_[0];
  // Adding the unit stores both unscaled speeds. Refreshes multiply from these, 10 to 12 and 12.5
  // to 15, which is why repeating one cannot stack the factor.
  EXPECT_EQ(u.w5.air_speed_base, 10.0);
  EXPECT_EQ(u.w5.an_speed_base, 12.5);
  EXPECT_EQ(u.air_naval.an_type.flight_speed, 12.5);
  u.vet.veterancy = 1.0f;
  w.refresh_vet_stats(0);
  EXPECT_EQ(u.cruise_speed, 10.0 * 1.2);
  EXPECT_EQ(u.air_naval.an_type.flight_speed, 12.5 * 1.2);
  w.refresh_vet_stats(0);  // no compounding
  EXPECT_EQ(u.air_naval.an_type.flight_speed, 12.5 * 1.2);
  u.vet.veterancy = 0.5f;  // a lost rank restores the unscaled speeds
  w.refresh_vet_stats(0);
  EXPECT_EQ(u.cruise_speed, 10.0);
  EXPECT_EQ(u.air_naval.an_type.flight_speed, 12.5);
}

// A gunner vehicle whose passenger selects weapon 1.
class GunnerVetWorld : public VetWorld {
 protected:
  static WeaponSpec spec(int damage, int rof) {
    WeaponSpec s;
    s.present = true;
    s.damage = damage;
    s.rof = rof;
    s.range = 5.5;
    s.verses = {100, 50};
    s.cell_spread = 1.0;
    s.percent_at_max = 0.5;
    s.burst = 2;
    return s;
  }
  // The weapon lists, the index and the rank are written after the unit is added, so its stats
  // stay out of date until a refresh. Entry 0 has other numbers than entry 1, so a wrong index
  // would show.
  Unit& gunner(float value, std::vector<WeaponSpec> elite, int owner = 0) {
    w.enable_veterancy(VeterancyRules{}, {});
    UnitCombat p = profile(100);
    p.veteran_abilities = (1u << static_cast<int>(Ability::Firepower)) |
                          (1u << static_cast<int>(Ability::Rof));
    w.add_combat_unit(2, 2, owner, p);
    Unit& u = w.units_.back();
    u.ability.gunner = true;
    u.ability.ifv_weapons = {spec(30, 20), spec(40, 50)};
    u.ability.ifv_elite_weapons = std::move(elite);
    u.ifv_weapon = 1;
    u.vet.veterancy = value;
    return u;
  }
};

TEST_F(GunnerVetWorld, EliteTakesTheEliteEntryElseThePlainOne) {
  // A veteran gets 1.1 x 40 = 44 and 0.6 x 50 = 30. A usable elite entry replaces the base numbers
  // but still takes the factors: 1.1 x 80 = 88 and 0.6 x 70 = 42. Without one, an elite unit falls
  // back to the plain entry and reads the same as a veteran.
  const struct {
    const char* name;
    float value;
    std::vector<WeaponSpec> elite;
    int damage;
    int rof;
  } cases[] = {
      {"rookie", 0.0f, {spec(1, 1), spec(80, 70)}, 40, 50},
      {"veteran", 1.0f, {spec(1, 1), spec(80, 70)}, 44, 30},
      {"elite entry", 2.0f, {spec(1, 1), spec(80, 70)}, 88, 42},
      {"elite entry invalid", 2.0f, {spec(1, 1), WeaponSpec{}}, 44, 30},
      {"elite list shorter", 2.0f, {spec(1, 1)}, 44, 30},
      {"no elite list", 2.0f, {}, 44, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Unit& u = gunner(c.value, c.elite);
    // Each case adds another gunner to the same World, so the one to refresh is the last.
    w.refresh_vet_stats(static_cast<int>(w.units_.size()) - 1);
    EXPECT_EQ(u.damage, c.damage);
    EXPECT_EQ(u.rof, c.rof);
    EXPECT_EQ(u.range, 5.5);
    EXPECT_EQ(u.w6.burst, 2);
    EXPECT_EQ(u.verses, (std::vector<std::int32_t>{100, 50}));
  }
}

TEST_F(GunnerVetWorld, ComputerPlayerFactorsOnlyForComputerHouses) {
  w.ai_houses_.resize(2);
  w.ai_houses_[1].enabled = true;
  w.ai_houses_[1].config.edit([](qv7engine::AiHouseConfig& c) {
    c.mods.fire_power = 2.0;
    c.mods.rof = 0.5;
  });
  // This gunner is checked before the second one is added, so the reference is not used after the
  // unit list has grown.
  Unit& human = gunner(1.0f, {});
  w.set_house_handicap(0, 3.0, 2.0);  // a campaign handicap leaves the passenger weapon alone
  EXPECT_EQ(human.damage, 44);        // trunc(1.1 x 40)
  EXPECT_EQ(human.rof, 30);           // trunc(0.6 x 50)
  Unit& ai = gunner(1.0f, {}, 1);
  w.refresh_vet_stats(static_cast<int>(w.units_.size()) - 1);
  EXPECT_EQ(ai.damage, 88);  // trunc(1.1 x trunc(2 x 40))
  EXPECT_EQ(ai.rof, 15);     // trunc(0.6 x trunc(0.5 x 50))
}

TEST_F(GunnerVetWorld, HealingWeaponSetsTheHealerFlags) {
  Unit& u = gunner(1.0f, {});
  u.ability.ifv_weapons[1].damage = -25;
  // These targets stand for an attack in progress; switching to a healing weapon has to drop them
  // all.
  u.target_unit = 0;
  u.target_building = 3;
  u.attack_ordered = true;
  const int i = static_cast<int>(w.units_.size()) - 1;
  w.refresh_vet_stats(i);
  EXPECT_EQ(u.damage, -25);  // a healing weapon gets no firepower factor
  EXPECT_EQ(u.rof, 30);
  EXPECT_TRUE(u.ability.no_passive_acquire);
  EXPECT_EQ(u.target_unit, -1);
  EXPECT_EQ(u.target_building, -1);
  EXPECT_FALSE(u.attack_ordered);
  // Back to positive damage, the refresh lifts the ban on passive acquiring and leaves a target
  // alone.
  u.ability.ifv_weapons[1].damage = 40;
  u.target_unit = 0;
  w.refresh_vet_stats(i);
  EXPECT_FALSE(u.ability.no_passive_acquire);
  EXPECT_EQ(u.target_unit, 0);
}

TEST_F(GunnerVetWorld, WeaponFieldsAndWhenTheyApply) {
  Unit& u = gunner(1.0f, {});
  WeaponSpec& w1 = u.ability.ifv_weapons[1];
  w1.special_kind = WeaponSpecial::Temporal;
  w1.slot_present = true;
  w1.anti_air = true;
  w1.anti_ground = false;
  w1.projectile.speed = 77;
  w1.omni_fire = true;
  w1.wall_flags = 3;
  const int i = static_cast<int>(w.units_.size()) - 1;
  w.refresh_vet_stats(i);
  EXPECT_EQ(u.ability.primary_special, WeaponSpecial::Temporal);
  EXPECT_TRUE(u.primary_aa && u.weapon_aa);
  EXPECT_FALSE(u.primary_ag || u.weapon_ag);
  EXPECT_EQ(u.projectile.speed, 77);
  EXPECT_EQ(u.w6.omni_fire, 1);
  EXPECT_EQ(u.w6.wall_flags, 3);
  EXPECT_EQ(u.percent_at_max, 0.5);

  u.vet.vet_armed = false;  // veterancy does not count for it: the numbers as they are
  w.refresh_vet_stats(i);
  // The rank is still 1.0, yet neither the 1.1 nor the 0.6 is applied.
  EXPECT_EQ(u.damage, 40);
  EXPECT_EQ(u.rof, 50);

  u.vet.vet_armed = true;
  // The list has two entries, so 2 is just past its end. The refresh must also go back to the
  // unit's own 50 and 30, not keep weapon 1's numbers from the round before.
  for (const int idx : {0, 2, -1}) {  // weapon 0 and indices off the list keep the primary
    SCOPED_TRACE(idx);
    u.ifv_weapon = idx;
    w.refresh_vet_stats(i);
    EXPECT_EQ(u.damage, 55);  // trunc(1.1 x 50)
    EXPECT_EQ(u.rof, 18);     // trunc(0.6 x 30)
  }
  u.ifv_weapon = 1;
  u.ability.gunner = false;  // the list alone decides, not the gunner flag
  w.refresh_vet_stats(i);
  EXPECT_EQ(u.damage, 44);
}

TEST_F(VetWorld, CreatedVeteranWithVeterancyOn) {
  w.enable_veterancy(VeterancyRules{}, {});
  UnitCombat p = profile(100);
  // A starting rank of 2 is turned into a veterancy of 2.0 when the unit is added.
  p.initial_rank = 2;
  w.add_combat_unit(2, 2, 0, p);
  EXPECT_EQ(w.units_[0].vet.veterancy, 2.0f);
  EXPECT_TRUE(w.units_[0].vet.vet_armed);
  EXPECT_EQ(w.units_[0].max_strength, 100);  // no plain bonus while veterancy runs
}

}  // namespace
}  // namespace qv7engine
