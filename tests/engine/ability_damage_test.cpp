// The ability layer's damage, kills, erases, delayed kills, death chains and teleporting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/world/abilities.h"
#include "tests/engine/ability_fixture.h"

namespace qv7engine {
namespace {

using testing::ability_ev;
using testing::ability_weapon;
using testing::ability_world;
using testing::add_typed;
using testing::at;
using testing::events_of;
using testing::run_frames;
using K = AbilityEventKind;

TEST(AbilityFormulas, TableOfCases) {
  AbilityRules r;  // factor 48, minimum 16, range minimum 0, trigger on
  // 2560 / 48 is 53.3, cut to 53.
  EXPECT_EQ(teleport_delay_frames(2560, r), 53);
  EXPECT_EQ(teleport_delay_frames(256, r), 16);  // 5 is below the minimum
  r.chrono_trigger = false;
  // With the trigger off, distance no longer counts and the minimum applies.
  EXPECT_EQ(teleport_delay_frames(2560, r), 16);
  r.chrono_trigger = true;
  r.chrono_range_minimum = 3000;
  // A jump shorter than the range minimum, 2560 against 3000, also costs the minimum delay.
  EXPECT_EQ(teleport_delay_frames(2560, r), 16);
  r.chrono_range_minimum = 0;
  r.chrono_distance_factor = 0;
  // A factor of 0 must not be divided by; the minimum is the answer here too.
  EXPECT_EQ(teleport_delay_frames(2560, r), 16);

  // Twice the hit less the threshold: 2 * 120 - 100 = 140. The hit has to exceed the threshold, so
  // 100 against 100 gives 0 and not 100.
  EXPECT_EQ(suppression_frames(120, 100), 140);
  EXPECT_EQ(suppression_frames(100, 100), 0);
  // Ten erase points for each point of strength.
  EXPECT_EQ(warp_remaining_init(125), 1250);
  EXPECT_EQ(c4_delay_frames(0.03), 27);
  // A delay too large for a frame count gives 0 instead of an overflowing conversion.
  EXPECT_EQ(c4_delay_frames(1e30), 0);
  // A bomb frame of -1 means no bomb. The comparison is strict: a bomb set for frame 5 is due from
  // frame 6.
  EXPECT_FALSE(bomb_due(-1, 5));
  EXPECT_FALSE(bomb_due(5, 5));
  EXPECT_TRUE(bomb_due(5, 6));
  EXPECT_EQ(ifv_weapon_index(2, 4), 2);
  // A mode past the end of the weapon list or below zero falls back to weapon 0. Mode 18 does so
  // even with 30 weapons, so the size of the list is not the only limit.
  EXPECT_EQ(ifv_weapon_index(4, 4), 0);
  EXPECT_EQ(ifv_weapon_index(18, 30), 0);
  EXPECT_EQ(ifv_weapon_index(-1, 4), 0);
  // The scale falls in a straight line from 1 at the centre to 0.5 at the edge: halfway, 1 - 0.5 *
  // 128 / 256 = 0.75. Beyond the spread -1 marks a miss, and a spread of 0 still gives a hit at
  // distance 0 its full damage.
  EXPECT_DOUBLE_EQ(area_scale(128, 256, 0.5), 0.75);
  EXPECT_DOUBLE_EQ(area_scale(300, 256, 0.5), -1.0);
  EXPECT_DOUBLE_EQ(area_scale(0, 0, 0.5), 1.0);
  // Halves round away from zero on both sides, and a value outside the range of int truncates to
  // 0.
  EXPECT_EQ(ability_round(2.5), 3);
  EXPECT_EQ(ability_round(-2.5), -3);
  EXPECT_EQ(ability_trunc(5e9), 0);
}

TEST(AbilityTeleport, FreezesForTheDelayOfTheJump) {
  struct Case {
    int to_x, frames;
  };
  // Ten cells are 2560 units and 53 frames; one cell is 256 units, whose 5 frames are raised to
  // the minimum of 16.
  for (const Case c : {Case{12, 53}, Case{3, 16}}) {
    World w = ability_world();
    const int u = add_typed(w, 2, 2, "CHRONO", 0, 100);
    w.teleport_unit(u, c.to_x, 2);
    const int distance = (c.to_x - 2) * 256;
    EXPECT_EQ(at(w, u).cell_x, c.to_x);
    EXPECT_DOUBLE_EQ(at(w, u).pos_x, c.to_x);
    EXPECT_EQ(w.occ_.at(c.to_x, 2), u);
    EXPECT_EQ(w.occ_.at(2, 2), -1);
    EXPECT_TRUE(at(w, u).frozen);
    EXPECT_EQ(w.ability_events_,
              (std::vector<AbilityEvent>{ability_ev(K::Teleported, u, -1, distance, c.frames)}));
    // No profile was registered, so the ability step has to be switched on by hand, or nothing
    // would thaw the unit.
    w.abilities_any_ = true;
    // The jump came before the first step, so a delay of 53 covers steps 1 to 53: still frozen
    // after 52, free after one more.
    run_frames(w, c.frames - 1);
    EXPECT_TRUE(at(w, u).frozen) << c.to_x;
    run_frames(w, 1);
    EXPECT_FALSE(at(w, u).frozen) << c.to_x;
    EXPECT_EQ(events_of(w, K::Unfrozen),
              (std::vector<AbilityEvent>{ability_ev(K::Unfrozen, u, -1, c.frames, 0)}));
    EXPECT_EQ(at(w, u).frozen_until, -1);
  }
}

TEST(AbilityTeleport, TakesTheNearestFreeCellAndIgnoresItsOwnCell) {
  World w = ability_world();
  const int u = add_typed(w, 2, 2, "CHRONO", 0, 100);
  const int other = add_typed(w, 10, 5, "U", 0, 100);
  w.teleport_unit(u, 10, 5);  // held by another unit
  // Packs both coordinates into one number, so that a change in either is enough. Rows stay below
  // 100 on this map, which keeps the numbers distinct.
  EXPECT_NE(at(w, u).cell_x * 100 + at(w, u).cell_y, 10 * 100 + 5);
  EXPECT_LE(std::abs(at(w, u).cell_x - 10), 1);
  EXPECT_LE(std::abs(at(w, u).cell_y - 5), 1);
  EXPECT_EQ(w.occ_.at(10, 5), other);

  World still = ability_world();
  const int s = add_typed(still, 4, 4, "CHRONO", 0, 100);
  // A jump to the unit's own cell is no jump: it queues no event and costs no freeze.
  still.teleport_unit(s, 4, 4);
  EXPECT_TRUE(still.ability_events_.empty());
  EXPECT_FALSE(at(still, s).frozen);
}

TEST(AbilityTeleport, AHostLeavesItsParasiteBehindStunned) {
  World w = ability_world();
  const int host = add_typed(w, 2, 2, "CHRONO", 0, 100);
  const int parasite = add_typed(w, 0, 0, "P", 1, 100);
  // add_typed put the parasite on the map. Inside a host it must hold no cell, so its claim is
  // released before the two units are linked from both sides.
  w.occ_.release_all_of(parasite, -1, -1);
  at(w, parasite).carrier = host;
  at(w, parasite).rof = 20;
  at(w, host).parasite = parasite;
  at(w, host).infected_strength = 100;
  w.teleport_unit(host, 12, 2);
  const Unit& p = at(w, parasite);
  EXPECT_EQ(at(w, host).parasite, -1);
  EXPECT_EQ(at(w, host).infected_strength, -1);
  EXPECT_EQ(p.carrier, -1);
  EXPECT_TRUE(p.alive);
  EXPECT_TRUE(p.frozen);
  // Three times its rate of fire of 20, counted from ability frame 0.
  EXPECT_EQ(exit_stun_until(p), 60);
  // The host's cell was still held when the parasite looked for room.
  EXPECT_LE(std::abs(p.cell_x - 2), 1);
  EXPECT_LE(std::abs(p.cell_y - 2), 1);
  EXPECT_EQ(w.occ_.at(p.cell_x, p.cell_y), parasite);
  // The order matters: the parasite leaves before the host's jump is reported, and the exit names
  // the cell it was given.
  EXPECT_EQ(w.ability_events_,
            (std::vector<AbilityEvent>{
                ability_ev(K::ParasiteExit, parasite, host, p.cell_x, p.cell_y),
                ability_ev(K::Teleported, host, -1, 2560, 53)}));
}

TEST(AbilityTeleport, TheMoveOrderOfATeleporterJumps) {
  World w = ability_world();
  AbilityProfile p;
  p.teleporter = true;
  w.register_ability_profile("CHRONO", p);
  const int u = add_typed(w, 2, 2, "CHRONO", 0, 100);
  w.ability_bind_unit(u);
  w.order_unit_move(u, 9, 2);
  EXPECT_EQ(at(w, u).cell_x, 9);
  // The jump replaces walking, so no path may be left for the unit to follow once it thaws.
  EXPECT_TRUE(at(w, u).path.empty());
  EXPECT_EQ(events_of(w, K::Teleported).size(), 1u);
  w.order_unit_move(u, 2, 2);  // frozen: ignored
  EXPECT_EQ(at(w, u).cell_x, 9);
}

// Erasing is not killing: the unit is gone at once, its death clock never starts, and its death
// counts as handled so that the death pass leaves it alone.
TEST(AbilityErase, AnErasedUnitNeverFiresItsDeathWeapon) {
  World w = ability_world();
  AbilityProfile p;
  p.explodes = true;
  // The spread of 2 cells covers the neighbour one cell away, so a death weapon fired by mistake
  // would show in its strength.
  p.death_weapon = ability_weapon(500, 2);
  w.register_ability_profile("BOOM", p);
  const int u = add_typed(w, 5, 5, "BOOM", 0, 100);
  const int near = add_typed(w, 6, 5, "U", 0, 100);
  w.ability_bind_unit(u);
  w.ability_erase_unit(u);
  EXPECT_TRUE(at(w, u).ability_death_done);
  EXPECT_FALSE(at(w, u).alive);
  EXPECT_EQ(at(w, u).death_clock, -1.0);
  EXPECT_EQ(w.occ_.at(5, 5), -1);
  // Gives the death pass two chances to fire the weapon.
  run_frames(w, 2);
  EXPECT_TRUE(events_of(w, K::DeathWeaponFired).empty());
  EXPECT_EQ(at(w, near).strength, 100);
}

TEST(AbilityErase, TheParasiteOfAnErasedHostGetsOut) {
  World w = ability_world();
  const int host = add_typed(w, 5, 5, "U", 0, 100);
  const int parasite = add_typed(w, 0, 0, "P", 1, 100);
  w.occ_.release_all_of(parasite, -1, -1);
  at(w, parasite).carrier = host;
  at(w, host).parasite = parasite;
  w.ability_erase_unit(host);
  // The host still stands in its cell while its parasite looks for room: the first cell of
  // the ring around it.
  EXPECT_EQ(at(w, host).parasite, -1);
  EXPECT_EQ(at(w, parasite).carrier, -1);
  EXPECT_EQ(at(w, parasite).cell_x, 4);
  EXPECT_EQ(at(w, parasite).cell_y, 4);
  EXPECT_EQ(w.occ_.at(4, 4), parasite);
  // The host's cell is freed once the parasite has found its place.
  EXPECT_EQ(w.occ_.at(5, 5), -1);
  EXPECT_EQ(w.ability_events_,
            (std::vector<AbilityEvent>{ability_ev(K::ParasiteExit, parasite, host, 4, 4)}));
}

TEST(AbilityDamage, InvulnerableUnitsAndBuildingsIgnoreIt) {
  World w = ability_world();
  const int u = add_typed(w, 5, 5, "U", 0, 100);
  // While the curtain lasts a hit is dropped whole, not reduced.
  at(w, u).air_naval.curtain_frames = 10;
  w.ability_damage_unit(u, 500, -1);
  EXPECT_EQ(at(w, u).strength, 100);
  at(w, u).air_naval.curtain_frames = 0;
  // The last argument is the kind of death. This hit leaves 60 strength, so no death starts.
  w.ability_damage_unit(u, 40, 3);
  EXPECT_EQ(at(w, u).strength, 60);
  EXPECT_EQ(at(w, u).death_clock, -1.0);
  // Takes exactly the remaining 60. Reaching zero is lethal: the death clock starts at 0 and the
  // kind of death is stored for the unit and its animation.
  w.ability_damage_unit(u, 60, 3);
  EXPECT_EQ(at(w, u).death_clock, 0.0);
  EXPECT_EQ(at(w, u).inf_death, 3);
  EXPECT_EQ(at(w, u).anim.death_kind, 3);

  const int b = w.add_building(0, 10, 5, 2, 2, 1, 300, 0, 0, true, 0, false);
  // Buildings follow the same rule with a counter of their own: 300 holds while it runs, then 100
  // leaves 200, and 200 more destroys the building.
  w.buildings_[static_cast<std::size_t>(b)].invulnerable_frames = 5;
  w.ability_damage_building(b, 1000);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].strength, 300);
  w.buildings_[static_cast<std::size_t>(b)].invulnerable_frames = 0;
  w.ability_damage_building(b, 100);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].strength, 200);
  w.ability_damage_building(b, 200);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].state, kBuildingDestroyed);
}

// A building type eligible for delayed kills, and one such building of 100 strength.
int delay_kill_target(World& w) {
  BuildingTypeDef t;
  t.w5.eligible_for_delay_kill = true;
  // The one definition takes index 0, the type that add_building is given below.
  w.refresh_building_types({t});
  return w.add_building(0, 10, 5, 1, 1, 1, 100, 0, 0, true, 0, false);
}

TEST(AbilityDelayKill, ALethalHitLeavesOneStrengthAndABurningFuse) {
  World w = ability_world();
  const int b = delay_kill_target(w);
  WeaponSpec spec = ability_weapon(150);
  spec.causes_delay_kill = true;
  spec.delay_kill_frames = 100;
  // A frame other than 0 shows that the fuse counts from the current frame: 20 + 100 = 120.
  w.ability_frame_ = 20;
  w.ability_area_damage(10.0, 5.0, spec, 150, kAbilityGroundZ);
  const Building& x = w.buildings_[static_cast<std::size_t>(b)];
  EXPECT_EQ(x.strength, 1);
  EXPECT_NE(x.state, kBuildingDestroyed);
  EXPECT_TRUE(x.delayed_kill);
  EXPECT_EQ(x.delayed_kill_frame, 120);

  // A later blast does not postpone it; an earlier one brings it forward.
  w.ability_frame_ = 30;
  // Frame 30 plus 100 is 130, later than 120, so the earlier fuse stands. With a delay of 40 it
  // becomes 30 + 40 = 70, which replaces it.
  w.ability_delay_kill(b, spec, 0);
  EXPECT_EQ(x.delayed_kill_frame, 120);
  spec.delay_kill_frames = 40;
  w.ability_delay_kill(b, spec, 0);
  EXPECT_EQ(x.delayed_kill_frame, 70);

  // A hit below the strength is ordinary damage.
  World weak = ability_world();
  const int wb = delay_kill_target(weak);
  weak.ability_area_damage(10.0, 5.0, spec, 60, kAbilityGroundZ);
  EXPECT_EQ(weak.buildings_[static_cast<std::size_t>(wb)].strength, 40);
  EXPECT_FALSE(weak.buildings_[static_cast<std::size_t>(wb)].delayed_kill);
}

TEST(AbilityDelayKill, TheDelayGrowsTowardTheEdgeOfTheSpread) {
  World w = ability_world();
  const int b = delay_kill_target(w);
  WeaponSpec spec = ability_weapon(150, 2.0);
  spec.delay_kill_frames = 100;
  // The delay doubles at the edge of the spread: 100 frames at the centre, 200 at two cells, or
  // 512 units.
  spec.delay_kill_at_max = 2.0;
  w.ability_delay_kill(b, spec, 256.9);  // 100 + 100 * 256 / 512
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].delayed_kill_frame, 150);
}

TEST(AbilityDelayKill, TheFuseDestroysTheBuildingInTheAbilityStep) {
  World w = ability_world();
  w.abilities_any_ = true;
  const int b = delay_kill_target(w);
  WeaponSpec spec = ability_weapon(150);
  spec.delay_kill_frames = 10;
  w.ability_delay_kill(b, spec, 0);
  // Ten steps run ability frames 0 to 9; the fuse is set for frame 10, which is the eleventh step.
  run_frames(w, 10);
  EXPECT_NE(w.buildings_[static_cast<std::size_t>(b)].state, kBuildingDestroyed);
  run_frames(w, 1);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].state, kBuildingDestroyed);
  // Nobody planted a charge, so the event carries -1 as its first party.
  EXPECT_EQ(events_of(w, K::C4Blast),
            (std::vector<AbilityEvent>{ability_ev(K::C4Blast, -1, b, 1, 0, true)}));
}

TEST(AbilityDeaths, AChainLongerThanSixteenLinksFinishesNextFrame) {
  World w = ability_world();
  AbilityProfile p;
  p.explodes = true;
  // A spread of 1.2 cells reaches the next unit in the row but not the one after it, so the chain
  // goes link by link.
  p.death_weapon = ability_weapon(1000, 1.2);
  w.register_ability_profile("BOOM", p);
  // The chain runs toward lower indices, so each link waits for the next pass.
  constexpr int kLinks = 20;
  // Unit 0 stands at x = 21 and unit 19 at x = 2, so the blast that starts at unit 19 moves right
  // through falling indices.
  for (int i = 0; i < kLinks; ++i) add_typed(w, 2 + (kLinks - 1 - i), 5, "BOOM", 0, 100);
  w.ability_kill_unit(kLinks - 1, -1);
  run_frames(w, 1);
  // One frame handles at most 16 links: units 19 down to 4 fire. Unit 3 has been killed by the
  // last of them, but its own weapon waits.
  EXPECT_EQ(events_of(w, K::DeathWeaponFired).size(), 16u);
  EXPECT_EQ(at(w, 3).death_clock >= 0, true);
  EXPECT_FALSE(at(w, 3).ability_death_done);
  EXPECT_TRUE(at(w, 4).ability_death_done);
  // The remaining units 3 to 0 fire now, which brings the total to 20.
  run_frames(w, 1);
  EXPECT_EQ(events_of(w, K::DeathWeaponFired).size(), static_cast<std::size_t>(kLinks));
  EXPECT_EQ(events_of(w, K::DeathWeaponFired).front(),
            ability_ev(K::DeathWeaponFired, kLinks - 1, -1, 1000, 0));
}

TEST(AbilityDeaths, ABuildingsDeathWeaponAndBombGoOffOnceAndNotAfterASale) {
  struct Case {
    bool sold;
    bool neighbour_dies;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    World w = ability_world();
    w.abilities_any_ = true;
    BuildingTypeDef t;
    t.w5.explodes = true;
    t.w5.death_weapon = ability_weapon(300, 3.0);
    // Radiation comes with the death weapon, so the number of sites below tells whether the weapon
    // fired.
    t.w5.death_weapon.rad_level = 50;
    w.refresh_building_types({t});
    const int b = w.add_building(0, 10, 5, 2, 2, 1, 100, 0, 0, true, 0, false);
    const int near = add_typed(w, 12, 6, "U", 0, 100);
    Building& x = w.buildings_[static_cast<std::size_t>(b)];
    x.selling = c.sold;  // killed below: a completed sale
    // Far beyond the two frames run here, so only the death of the building can set the bomb off.
    x.bomb_frame = 1000;
    x.bomb_planter = 7;
    kill_building(x);
    // The second frame would show a weapon or bomb that goes off again.
    run_frames(w, 2);
    EXPECT_EQ(at(w, near).strength < 1, c.neighbour_dies) << c.sold;
    EXPECT_TRUE(w.buildings_[static_cast<std::size_t>(b)].death_processed);
    // The bomb goes off either way, once.
    EXPECT_EQ(events_of(w, K::BombBlast),
              (std::vector<AbilityEvent>{ability_ev(K::BombBlast, 7, b, 0, 0, true)}));
    EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].bomb_frame, -1);
    // Centre (10.5, 5.5) rounds to (11, 6).
    EXPECT_EQ(w.rad_.sites.size(), c.sold ? 0u : 1u);
    if (!c.sold) {
      EXPECT_EQ(w.rad_.sites[0].cell_x, 11);
      EXPECT_EQ(w.rad_.sites[0].cell_y, 6);
    }
  }
}

}  // namespace
}  // namespace qv7engine
