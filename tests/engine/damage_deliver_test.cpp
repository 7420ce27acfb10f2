/*
 * Checks how damage reaches its victims: direct hits on a unit or a building, and spread damage
 * around a centre unit. The fixture puts units of given houses in a small flat world; each test
 * sets the shooter's damage fields by hand and calls the delivery function itself, with no combat
 * step in between. Results are read back from the same records.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/combat_damage.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

class DamageDeliver : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(16, 16);
  World w{map};

  // Returns an index, which relies on add_unit appending. add_unit takes whole cells, so the
  // fractional position is written afterwards. With 100 points of strength, what is left reads as
  // 100 minus the damage.
  int unit(double x, double y, int owner) {
    Unit& u = w.add_unit(static_cast<int>(x), static_cast<int>(y), "U", 0);
    u.pos_x = x;
    u.pos_y = y;
    u.house = owner;
    u.strength = u.max_strength = 100;
    return static_cast<int>(w.units_.size()) - 1;
  }
  Unit& at(int i) { return w.units_[static_cast<std::size_t>(i)]; }
};

TEST_F(DamageDeliver, ArmourOfADirectHit) {
  const int a = unit(1, 1, 1);
  const int v = unit(2, 2, 2);
  at(a).damage = 3;
  at(a).verses = {30};
  EXPECT_EQ(deliver_unit_hit(w.units_, w.occ_, a, v), 99);  // a product below 100: one point
  EXPECT_EQ(at(v).target_unit, a);  // no hit log: it answers
  at(v).target_unit = -1;
  at(a).damage = 50;
  at(a).verses = {0};
  EXPECT_EQ(deliver_unit_hit(w.units_, w.occ_, a, v), 99);  // 0%: nothing, no reaction
  EXPECT_EQ(at(v).target_unit, -1);
  // 50 * 60 / 100 = 30, and 99 - 30 = 69.
  at(a).verses = {60};
  EXPECT_EQ(deliver_unit_hit(w.units_, w.occ_, a, v), 69);
  EXPECT_EQ(at(v).target_unit, a);
  // An empty list means unscaled damage: 80 against the 69 left kills, and death_clock goes to 0.
  at(a).verses.clear();
  at(a).damage = 80;
  EXPECT_LT(deliver_unit_hit(w.units_, w.occ_, a, v), 1);
  EXPECT_EQ(at(v).death_clock, 0);
  EXPECT_EQ(at(v).vet.killer, a);
  // Dying already: not hit again, the killer stays.
  const int other = unit(3, 3, 1);
  at(other).damage = 10;
  deliver_unit_hit(w.units_, w.occ_, other, v);
  EXPECT_EQ(at(v).vet.killer, a);
  EXPECT_EQ(deliver_unit_hit(w.units_, w.occ_, a, 99), 0);  // no such victim
}

TEST_F(DamageDeliver, ProtectedVictimStillTurnsOnItsAttackerAndLogsNothing) {
  const int a = unit(1, 1, 1);
  const int v = unit(2, 2, 2);
  at(a).damage = 50;
  at(v).warp_remaining = 1;
  EXPECT_EQ(deliver_unit_hit(w.units_, w.occ_, a, v), 100);
  EXPECT_EQ(at(v).target_unit, a);
  std::vector<HitRec> hits;
  // hit_log() hands out the pointer itself, so the old value is saved and put back before an
  // ASSERT can return early; otherwise it would still point at the local list after the test.
  std::vector<HitRec>* before = hit_log();
  hit_log() = &hits;
  at(v).warp_remaining = 0;
  deliver_hit_from(w.units_, w.occ_, at(a), -1, 4, v);  // a building's shot
  hit_log() = before;
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].attacker_unit, -1);
  EXPECT_EQ(hits[0].attacker_building, 4);
  EXPECT_EQ(hits[0].source_x, 1);  // the shooter record's own cell
  EXPECT_EQ(at(v).strength, 50);
}

TEST_F(DamageDeliver, BuildingHitKillsAndClearsEveryAim) {
  // Strength 100, armour 1: the shooter's second entry applies, so each hit takes 100 * 50 / 100 =
  // 50 and the second one destroys it.
  const int b = w.add_building(-1, 5, 5, 2, 2, 2, 100, 1, 0, true, 0, false);
  const int a = unit(1, 1, 1);
  const int other = unit(2, 1, 1);
  at(a).damage = 100;
  at(a).verses = {100, 50};
  at(a).target_building = b;
  at(a).attack_ordered = true;
  at(other).target_building = b;
  at(other).attack_ordered = true;
  deliver_building_hit(w.units_, w.buildings_, a, b);
  EXPECT_EQ(w.buildings_[0].strength, 50);
  EXPECT_EQ(w.buildings_[0].state, kBuildingComplete);
  deliver_building_hit(w.units_, w.buildings_, a, b);
  EXPECT_EQ(w.buildings_[0].state, kBuildingDestroyed);
  EXPECT_EQ(w.buildings_[0].killer, a);
  EXPECT_EQ(at(a).target_building, -1);
  EXPECT_FALSE(at(a).attack_ordered);
  EXPECT_EQ(at(other).target_building, -1);
  EXPECT_TRUE(at(other).attack_ordered);  // only the shooter's order ends
}

TEST_F(DamageDeliver, SpreadWithNoReachHitsTheCentreInFull) {
  // Radius 0 used to divide 0 by 0 and deal nothing.
  const int a = unit(1, 1, 1);
  at(a).damage = 40;
  at(a).cell_spread = 0.3;  // rounds to 0 cells
  at(a).percent_at_max = 0.25;
  const int c = unit(5, 5, 2);
  const int same = unit(5, 5, 2);
  // 0.1 cell off is the same map cell, yet outside a reach of 0: distance counts, not the cell.
  const int off = unit(5.1, 5, 2);
  apply_spread_damage(w.units_, w.occ_, at(a), at(c));
  EXPECT_EQ(at(c).strength, 60);
  EXPECT_EQ(at(same).strength, 60);
  EXPECT_EQ(at(off).strength, 100);
}

TEST_F(DamageDeliver, SpreadFallsOffAndSparesItsOwnSide) {
  const int a = unit(1, 1, 1);
  at(a).damage = 100;
  at(a).cell_spread = 2.5;  // halves away from zero: 3 cells, 768 leptons
  at(a).percent_at_max = 0.25;
  const int c = unit(5, 5, 2);
  const int near = unit(6.5, 5, 2);  // 384 away: 1 - 0.75 / 2 = 0.625
  const int far = unit(8.5, 5, 2);   // beyond the reach
  // Stands at the very centre, so only its house can spare it.
  const int own = unit(5, 5, 1);
  const int air = unit(5, 5, 2);
  at(air).flier = true;
  at(air).altitude = 100;
  at(c).strength = 50;
  apply_spread_damage(w.units_, w.occ_, at(a), at(c));
  EXPECT_EQ(at(c).death_clock, 0);
  EXPECT_EQ(at(c).vet.killer, a);
  // 100 * 0.625 = 62.5, cut to 62.
  EXPECT_EQ(at(near).strength, 100 - 62);
  EXPECT_EQ(at(far).strength, 100);
  EXPECT_EQ(at(own).strength, 100);
  EXPECT_EQ(at(air).strength, 100);  // the centre stands on the ground
  // An attacker outside the table kills without credit.
  Unit outsider = at(a);
  at(near).strength = 10;
  // Killer 7 is a marker: the copy has the same fields as a but is no element of units_, so the
  // kill must leave the 7 alone.
  at(near).vet.killer = 7;
  apply_spread_damage(w.units_, w.occ_, outsider, at(near));
  EXPECT_EQ(at(near).death_clock, 0);
  EXPECT_EQ(at(near).vet.killer, 7);
}

}  // namespace
}  // namespace qv7engine
