/*
 * Fires single shots through damage_area and checks who is hit, in what order and how hard. The
 * function walks rings of cells around an impact point, applies falloff, armour and protection to
 * each victim, and returns the total damage packed together with the last unit hit. The tests set
 * the weapon fields on a shooter parked in the corner and call hit, which turns cells into leptons
 * at 256 a cell. Results are read from the victims, the hit log or the damage feed. A LogScope
 * turns the log on while it lives, and idle victims aim back only when there is no log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat_fixture.h"
#include "engine/world/combat_damage.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace damage_area_test {

using testing::LogScope;

constexpr int kW = 24;

struct FeedRec {
  bool building;
  int victim, house, damage;
};
// A plain function, as the feed takes a function pointer with a user pointer; here that pointer is
// the vector the records go into.
void record_feed(void* user, bool building, int victim, int house, int damage) {
  static_cast<std::vector<FeedRec>*>(user)->push_back({building, victim, house, damage});
}

class DamageArea : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(kW, kW);
  World w{map};

  // A unit of `owner` with 100 hit points; its index.
  int unit(int x, int y, int owner = 2) {
    Unit& u = w.add_unit(x, y, "U", 0);
    u.house = owner;
    u.strength = u.max_strength = 100;
    return static_cast<int>(w.units_.size()) - 1;
  }
  Unit& at(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  // A shooter far off in a corner with a plain 40-point weapon.
  int shooter(int owner = 1) {
    const int s = unit(0, 0, owner);
    at(s).damage = 40;
    at(s).affects_allies = false;
    // Full damage out to the edge of the reach, so a test sees falloff only if it lowers this.
    at(s).percent_at_max = 1.0;
    return s;
  }
  // The shot comes from unit s and from no building, hence the -1 after it.
  std::int64_t hit(int s, int cx, int cy, int z = 0) {
    return damage_area(w, w.units_, w.buildings_, w.occ_, at(s), s, -1, cx * 256, cy * 256, z);
  }
};

TEST_F(DamageArea, VictimsInRingOrderThenIndexOrder) {
  const int s = shooter();
  at(s).cell_spread = 1.5;
  const int a = unit(10, 9);   // (0, -1): entry 2
  const int b = unit(11, 9);   // (1, -1): entry 1, a higher index
  const int c = unit(10, 10);  // centre
  const int d = unit(10, 10);  // same cell, higher index
  LogScope log;
  const std::int64_t r = hit(s, 10, 10);
  ASSERT_EQ(log.hits.size(), 4u);
  const int order[] = {c, d, b, a};
  // The centre cell comes first with its two units by index, then ring 1, where the entry of b
  // precedes that of a although a has the lower index.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(log.hits[static_cast<std::size_t>(k)].victim, order[k]);
  EXPECT_EQ(damage_result_total(r), 160);
  EXPECT_EQ(damage_result_unit(r), a);
  EXPECT_EQ(log.hits[0].attacker_unit, s);
  EXPECT_EQ(log.hits[0].source_x, 0);
  EXPECT_EQ(log.hits[0].attacker_house, 1);
}

TEST_F(DamageArea, RingsFromWholeCellsReachFromTheFraction) {
  // Spread 1.9: rings 0 and 1 only, but a reach of 486 leptons.
  const int s = shooter();
  at(s).cell_spread = 1.9;
  // On the diagonal the distance is 362, beyond one cell, so this hit shows that the reach keeps
  // the fraction of the spread.
  const int diag = unit(11, 11);  // 362 away, ring 1
  const int two = unit(12, 10);   // 512 away, ring 2
  const std::int64_t r = hit(s, 10, 10);
  EXPECT_EQ(at(diag).strength, 60);
  EXPECT_EQ(at(two).strength, 100);
  EXPECT_EQ(damage_result_total(r), 40);
}

TEST_F(DamageArea, FalloffAndArmourPerVictim) {
  const int s = shooter();
  at(s).damage = 100;
  at(s).cell_spread = 3;
  at(s).percent_at_max = 0.5;
  // Percentages indexed by the victim's armour: armour 0 takes all of the damage and armour 1
  // takes half.
  at(s).verses = {100, 50};
  const int near = unit(10, 10);
  const int one = unit(11, 10);
  const int armoured = unit(12, 10);
  at(armoured).armor = 1;
  hit(s, 10, 10);
  EXPECT_EQ(at(near).strength, 0);                 // 100, dies
  EXPECT_EQ(at(one).strength, 100 - 83);           // 768 reach: 100 → 50 over 768
  EXPECT_EQ(at(armoured).strength, 100 - 66 / 2);  // 66 at 512, then half for armour
}

TEST_F(DamageArea, DeathStartsTheClockAndCreditsTheShooter) {
  const int s = shooter();
  at(s).inf_death = 3;
  const int v = unit(5, 5);
  at(v).strength = 30;
  // A target and a path are given so that the checks below can see death clear them.
  at(v).target_unit = 7;
  at(v).path = {{5, 5}, {6, 5}};
  ASSERT_EQ(w.occ_.at(5, 5), v);
  hit(s, 5, 5);
  EXPECT_EQ(at(v).death_clock, 0);
  EXPECT_EQ(at(v).vet.killer, s);
  EXPECT_EQ(at(v).anim.death_kind, 3);
  EXPECT_EQ(at(v).target_unit, -1);
  EXPECT_TRUE(at(v).path.empty());
  EXPECT_EQ(w.occ_.at(5, 5), -1);
  // A dying unit is not hit again.
  const std::int64_t again = hit(s, 5, 5);
  EXPECT_EQ(damage_result_total(again), 0);
  EXPECT_EQ(damage_result_unit(again), -1);
}

TEST_F(DamageArea, FriendsAreSparedUnlessTheWarheadHitsAlliesOrTheShotHasNoOrigin) {
  const int s = shooter(1);
  const int own = unit(5, 5, 1);
  hit(s, 5, 5);
  EXPECT_EQ(at(own).strength, 100);
  // With neither a unit nor a building as origin there is no one to be a friend of, so the
  // shooter's own unit drops to 60. The warhead that hits allies then takes it to 20.
  damage_area(w, w.units_, w.buildings_, w.occ_, at(s), -1, -1, 5 * 256, 5 * 256, 0);
  EXPECT_EQ(at(own).strength, 60);
  at(s).affects_allies = true;
  hit(s, 5, 5);
  EXPECT_EQ(at(own).strength, 20);
}

TEST_F(DamageArea, ProtectedVictimsAndZeroDamage) {
  const int s = shooter();
  const int curtained = unit(5, 5);
  at(curtained).air_naval.curtain_frames = 10;
  at(curtained).parasite = 3;
  at(s).w6.parasite_hitter = 1;
  hit(s, 5, 5);
  EXPECT_EQ(at(curtained).strength, 100);
  EXPECT_EQ(at(curtained).w6.parasite_hit, 1);  // marked before the protection test
  EXPECT_EQ(at(curtained).w7.parasite_damage, 40);
  at(s).damage = 0;
  at(curtained).air_naval.curtain_frames = 0;
  // Protection is gone by now, so it is the zero damage alone that gives an empty result: total 0
  // and no unit.
  EXPECT_EQ(hit(s, 5, 5), pack_damage_result(0, -1));
  EXPECT_EQ(at(curtained).strength, 100);
}

TEST_F(DamageArea, WithoutALogAnIdleEnemyTurnsOnItsAttacker) {
  const int s = shooter();
  const int idle = unit(5, 5);
  const int busy = unit(5, 5);
  at(busy).path = {{5, 5}, {6, 5}};
  // Guards the precondition: a log left on by another test would keep the idle unit from turning
  // on its attacker.
  ASSERT_EQ(hit_log(), nullptr);
  hit(s, 5, 5);
  EXPECT_EQ(at(idle).target_unit, s);
  // The anchor is the cell on which the unit stood when it was hit.
  EXPECT_EQ(at(idle).anchor_x, 5);
  EXPECT_EQ(at(busy).target_unit, -1);  // on its way somewhere: keeps going
}

TEST_F(DamageArea, TellsTheDamageFeed) {
  std::vector<FeedRec> seen;
  // The feed is shared by the whole program. It is saved here and put back before the first
  // ASSERT, because an early return would otherwise leave it pointing at the local vector.
  const DamageFeed before = damage_feed();
  damage_feed() = {&seen, record_feed};
  const int s = shooter();
  const int v = unit(5, 5);
  hit(s, 5, 5);
  damage_feed() = before;
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].building);
  EXPECT_EQ(seen[0].victim, v);
  // The house reported is the attacker's, not the victim's 2.
  EXPECT_EQ(seen[0].house, 1);
  EXPECT_EQ(seen[0].damage, 40);
}

TEST_F(DamageArea, FlyingVictimsOnlyFromAboveAtHalfTheFalloff) {
  const int s = shooter();
  at(s).damage = 100;
  at(s).cell_spread = 4;
  // Damage falls in a straight line to nothing at the full reach of 4 x 256 = 1024, so the
  // distance used can be read off the strength.
  at(s).percent_at_max = 0.0;
  const int air = unit(12, 10);  // 512 away on the ground plan
  at(air).flier = true;
  at(air).altitude = 0.5;         // height 0: the distance is 512
  hit(s, 10, 10, 0);              // impact on the ground: not hit
  EXPECT_EQ(at(air).strength, 100);
  hit(s, 10, 10, 1);
  // 512 (height 1 away, floor of the root) halved: 256 of a 1024 reach, 75 of 100.
  EXPECT_EQ(at(air).strength, 25);
}

TEST_F(DamageArea, ABridgeDeckSeparatesItsTwoLevels) {
  std::vector<std::uint8_t> grid(kW * kW, 0);
  grid[10 * kW + 10] = 1;
  w.set_high_bridges(grid);
  const int s = shooter();
  const int under = unit(10, 10);
  const int above = unit(10, 10);
  at(above).on_deck = 1;
  // An impact at ground height reaches only the unit under the bridge, and one at deck height only
  // the unit on it, though both share a cell.
  hit(s, 10, 10, 0);
  EXPECT_EQ(at(under).strength, 60);
  EXPECT_EQ(at(above).strength, 100);
  hit(s, 10, 10, kDeckHeight);
  EXPECT_EQ(at(under).strength, 60);
  EXPECT_EQ(at(above).strength, 60);
}

TEST_F(DamageArea, EachFoundationCellIsItsOwnHit) {
  const int s = shooter();
  at(s).cell_spread = 2;
  const int b = w.add_building(-1, 9, 9, 3, 3, 2, 1000, 0, 0, true, 0, false);
  LogScope log;
  const std::int64_t r = hit(s, 10, 10);
  // The 3 by 3 foundation lies around the impact and within the spread, so the building is hit
  // nine times at 40 each and not once as a whole.
  EXPECT_EQ(log.hits.size(), 9u);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].strength, 1000 - 9 * 40);
  EXPECT_EQ(damage_result_total(r), 9 * 40);
  EXPECT_EQ(damage_result_unit(r), -1);
  EXPECT_TRUE(log.hits[0].victim_is_building);
}

TEST_F(DamageArea, ABuildingFallsMidHitAndNoOneAimsAtItAfterwards) {
  const int s = shooter();
  at(s).cell_spread = 2;
  const int b = w.add_building(-1, 9, 9, 3, 3, 2, 100, 0, 0, true, 0, false);
  const int aimer = unit(1, 1, 1);
  at(aimer).target_building = b;
  at(aimer).attack_ordered = true;
  const std::int64_t r = hit(s, 10, 10);
  const Building& bb = w.buildings_[static_cast<std::size_t>(b)];
  EXPECT_EQ(bb.state, kBuildingDestroyed);
  EXPECT_EQ(bb.killer, s);
  // The total counts full hits: 40 + 40 + 40 against a strength of 100, without cutting the last
  // one to the 20 that were left. The other six cells add nothing.
  EXPECT_EQ(damage_result_total(r), 120);  // three cells, then it is gone
  EXPECT_EQ(at(aimer).target_building, -1);
  EXPECT_FALSE(at(aimer).attack_ordered);
}

TEST_F(DamageArea, AFilterSparesBuildingCells) {
  const int s = shooter();
  at(s).cell_spread = 2;
  const int b = w.add_building(-1, 9, 9, 3, 3, 2, 1000, 0, 0, true, 0, false);
  int asked = 0;
  damage_area(w, w.units_, w.buildings_, w.occ_, at(s), s, -1, 2560, 2560, 0,
              [&](int bi, int d, int) {
                ++asked;
                return bi == b && d == 40;
              });
  EXPECT_EQ(asked, 9);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].strength, 1000);
}

TEST_F(DamageArea, BuildingsOfFriendsAndProtectedOnesTakeNothing) {
  const int s = shooter(1);
  const int own = w.add_building(-1, 5, 5, 1, 1, 1, 500, 0, 0, true, 0, false);
  const int shielded = w.add_building(-1, 7, 7, 1, 1, 2, 500, 0, 0, true, 0, false);
  w.buildings_[static_cast<std::size_t>(shielded)].invulnerable_frames = 3;
  hit(s, 5, 5);
  hit(s, 7, 7);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(own)].strength, 500);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(shielded)].strength, 500);
  // A shot without any origin spares no one.
  damage_area(w, w.units_, w.buildings_, w.occ_, at(s), -1, -1, 5 * 256, 5 * 256, 0);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(own)].strength, 460);
  // The shooting building itself is passed over.
  damage_area(w, w.units_, w.buildings_, w.occ_, at(s), -1, own, 5 * 256, 5 * 256, 0);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(own)].strength, 460);
}

TEST_F(DamageArea, AnImpactHighAboveABuildingCellKeepsItsHeight) {
  const int s = shooter();
  at(s).damage = 100;
  at(s).cell_spread = 2;
  // With no damage left at the edge of the 512 reach, half of that distance means half of the
  // damage: 50 of 100.
  at(s).percent_at_max = 0.0;
  const int b = w.add_building(-1, 5, 5, 1, 1, 2, 1000, 0, 0, true, 0, false);
  hit(s, 5, 5, 200);  // up to 208 above the ground counts as in the cell: full damage
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].strength, 900);
  hit(s, 5, 5, 464);  // 464 above: 464 - 208 = 256 leptons off, half of the reach
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].strength, 850);
}

TEST_F(DamageArea, WallBuildingsTakeStagesWhenTheirCornerIsInTheRings) {
  BuildingTypeDef wall;
  // One level means that a single counted stage brings the wall down.
  wall.damage_levels = 1;
  w.types_ = {wall};
  const int s = shooter();
  at(s).damage = 400;  // at least the walls' 300: every hit counts
  at(s).cell_spread = 1;
  at(s).w6.wall_flags = 1;
  // One cell from the impact and inside ring 1. It falls although it belongs to the shooter's own
  // house, while the wall two cells away is outside the rings.
  const int near = w.add_building(0, 6, 5, 1, 1, 1, 300, 0, 0, true, 0, false);  // own house
  const int far = w.add_building(0, 7, 5, 1, 1, 2, 300, 0, 0, true, 0, false);
  hit(s, 5, 5);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(near)].state, kBuildingDestroyed);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(far)].state, kBuildingComplete);
}

TEST_F(DamageArea, VeteranArmourLessensTheHit) {
  const int s = shooter();
  at(s).damage = 90;
  const int vet = unit(5, 5);
  at(vet).vet.vet_armed = true;
  at(vet).vet.veterancy = 2.0f;  // elite
  // The armour bonus needs the ability bit for the unit's rank as well as the factor: 90 / 1.5 =
  // 60.
  at(vet).vet.elite_abilities = 1u << static_cast<int>(Ability::Stronger);
  at(vet).vet.vet_armor = 1.5;
  hit(s, 5, 5);
  EXPECT_EQ(at(vet).strength, 100 - 60);
  const int plain = unit(8, 8);
  at(plain).vet.vet_armed = true;  // tracked but without the ability: only the divisor of 1
  hit(s, 8, 8);
  EXPECT_EQ(at(plain).strength, 10);
}

}  // namespace damage_area_test
}  // namespace qv7engine
