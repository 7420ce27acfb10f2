/*
 * Calls the target-range, acquisition, threat, validity, crushing and position functions directly,
 * without running a combat pass. The range tests lay out a single row of cells, place a shooter
 * whose range is given in cells, and probe reach in leptons, at 256 to a cell and 104 to a height
 * level. Where an edge matters, a passing value is paired with a failing one a lepton away.
 * Several tests keep changing the same world or unit, so statement order matters: later
 * expectations rely on fields set earlier.
 */
#include "engine/world/combat_target.h"
#include "engine/world/crush.h"

#include <gtest/gtest.h>

#include "engine/world/om.h"

#include "tests/engine/combat_fixture.h"

namespace qv7engine {
namespace {

using testing::add_shooter;
using testing::level_map;
using testing::unit;

// A distance in whole leptons as the simulation measures it (table root, truncated).
std::int32_t dist(double dx, double dy = 0, double dz = 0) {
  // Expected edges are built from this helper instead of fixed literals, so the root's own
  // rounding cancels out. A literal could be one lepton off, which is why the sanity checks on 208
  // and 976 allow a difference of 1.
  return static_cast<std::int32_t>(om::ftol(om::sqrt(dx * dx + dy * dy + dz * dz)));
}

// A row of cells at the given levels, 1 row high.
qv7assets::MapFile row_map(const std::vector<std::uint8_t>& levels) {
  // The width comes from the list, so entry i is the level of cell (i, 0).
  return level_map(static_cast<int>(levels.size()), 1, levels);
}

TEST(TargetRange, UnlimitedRangeReachesEverything) {
  const auto map = row_map({8, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  World w(map);
  const int a = add_shooter(w, 9, 0, 0, -2.0);
  Unit& u = unit(w, a);
  w.elev_rules_.enabled = true;
  for (bool cliffs : {false, true}) {
    u.projectile.subject_to_cliffs = cliffs;
    EXPECT_TRUE(weapon_in_range(w, u, 0, 0, 8 * 104, 0));
    // This point is far outside the map, at a negative x, and must still count as in reach.
    EXPECT_TRUE(weapon_in_range(w, u, -100000, 900000, 0, 0));
  }
}

TEST(TargetRange, ReachIsRangePlusSlackIn3d) {
  const auto map = row_map(std::vector<std::uint8_t>(12, 0));
  World w(map);
  const Unit& u = unit(w, add_shooter(w, 0, 0, 0, 4.0));
  // In reach exactly while range (1024) + slack is not below the truncated distance.
  const std::int32_t d = dist(1100);
  // Equality counts as in reach: 1024 + (d - 1024) is exactly d. One lepton less slack leaves the
  // reach at d - 1 and fails.
  EXPECT_TRUE(weapon_in_range(w, u, 1100, 0, 0, d - 1024));
  EXPECT_FALSE(weapon_in_range(w, u, 1100, 0, 0, d - 1025));
  // Height counts.
  const std::int32_t d3 = dist(600, 0, 900);
  // The root of 600² + 900² is about 1081, so some 57 leptons of slack are needed. The same ground
  // point at height 0 is only 600 away and needs none, which shows that height alone makes the
  // difference.
  EXPECT_GT(d3, 1024);
  EXPECT_TRUE(weapon_in_range(w, u, 600, 0, 900, d3 - 1024));
  EXPECT_FALSE(weapon_in_range(w, u, 600, 0, 900, d3 - 1025));
  EXPECT_TRUE(weapon_in_range(w, u, 600, 0, 0, 0));
}

// The slack that puts a level target at x exactly at the edge of reach without elevation.
std::int32_t edge_slack(double range_cells, std::int32_t x) {
  // For a range of 3 cells and x = 1700 this gives about 1700 - 768 = 932. Taking an expected gain
  // off this slack must leave the target just in reach, so the result passed on may be negative: a
  // gain of 1319 leaves about -387.
  return dist(x) - static_cast<std::int32_t>(range_cells * 256);
}

TEST(TargetRange, FiringDownAddsTheHeightAndCappedBonusSteps) {
  struct Case {
    std::uint8_t level;  // of the shooter's cell; the target stands at level 0
    double bonus_cap;
    std::int32_t gain;  // leptons added to the reach
  };
  // Height and bonus combine as the sides of a right triangle, not as a sum: 832 of height with
  // 512 of bonus gives 976, not 1344. Eight levels make two steps worth 4 cells, and the cap then
  // cuts that to 2 cells in the second case.
  const Case cases[] = {
      {2, 2, dist(208)},        // 2 levels, 4 per step: no step, the height alone
      {8, 2, dist(832, 512)},   // 2 steps of 2 cells, capped at 2 cells
      {8, 8, dist(832, 1024)},  // uncapped: 4 cells
  };
  EXPECT_NEAR(dist(208), 208, 1);
  EXPECT_NEAR(dist(832, 512), 976, 1);
  for (const Case& c : cases) {
    std::vector<std::uint8_t> levels(14, 0);
    levels[0] = c.level;
    const auto map = row_map(levels);
    World w(map);
    Unit& u = unit(w, add_shooter(w, 0, 0, 0, 3.0));
    u.projectile.subject_to_elevation = true;
    w.elev_rules_.enabled = true;
    w.elev_rules_.bonus_cap = c.bonus_cap;
    // The aim point sits at the shooter's own height, yet the bonus is still expected, so it has
    // to come from the level of the map cell under the target (x 1700 is cell 6, level 0) and not
    // from the z passed in.
    const std::int32_t z = unit_lept_z(u);  // level with the shooter: the ground distance alone
    const std::int32_t x = 1700;
    const std::int32_t edge = edge_slack(3, x);
    EXPECT_TRUE(weapon_in_range(w, u, x, 0, z, edge - c.gain)) << int(c.level);
    EXPECT_FALSE(weapon_in_range(w, u, x, 0, z, edge - c.gain - 1)) << int(c.level);
    // The rule switch and the projectile flag are both required. With either one off, slack a
    // single lepton below the plain edge already fails.
    w.elev_rules_.enabled = false;
    EXPECT_FALSE(weapon_in_range(w, u, x, 0, z, edge - 1));
    w.elev_rules_.enabled = true;
    u.projectile.subject_to_elevation = false;
    EXPECT_FALSE(weapon_in_range(w, u, x, 0, z, edge - 1));
  }
}

TEST(TargetRange, CliffsBlockFromFourLevelsButNotInTheTargetCell) {
  struct Case {
    std::vector<std::uint8_t> levels;
    bool in_range;
  };
  // The target stands in cell 4, and only the cells between it and the shooter can block.
  const Case cases[] = {
      {{0, 0, 3, 3, 3}, true},   // three levels: no block
      {{0, 0, 4, 4, 4}, false},  // four levels on the way
      {{0, 0, 0, 0, 4}, true},   // four levels in the target's own cell
      {{0, 4, 0, 0, 0}, false},  // a wall in the first cell after the shooter
  };
  for (const Case& c : cases) {
    const auto map = row_map(c.levels);
    World w(map);
    // A range of 10 cells covers the 4-cell distance easily, so a false result can only come from
    // the cliff check.
    Unit& u = unit(w, add_shooter(w, 0, 0, 0, 10.0));
    u.projectile.subject_to_cliffs = true;
    w.elev_rules_.enabled = true;
    EXPECT_EQ(weapon_in_range(w, u, 4 * 256, 0, 0, 0), c.in_range) << int(c.levels[2]);
    w.elev_rules_.enabled = false;
    EXPECT_TRUE(weapon_in_range(w, u, 4 * 256, 0, 0, 0));
  }
}

// Points go to the nearest corner with halves rounded up: 600 is 2.34 cells and becomes 512, just
// within the range of 2 cells, while 640 is exactly 2.5 cells and becomes 768.
TEST(TargetRange, CellAimSnapsBothPointsToCellCorners) {
  const auto map = row_map(std::vector<std::uint8_t>(8, 0));
  World w(map);
  Unit& u = unit(w, add_shooter(w, 0, 0, 0, 2.0));
  EXPECT_FALSE(weapon_in_range_from(w, u, 0, 0, 0, 600, 0, 0, 0));
  u.air_naval.an_type.cell_rangefinding = true;
  EXPECT_TRUE(weapon_in_range_from(w, u, 0, 0, 0, 600, 0, 0, 0));   // 600 -> 512
  EXPECT_FALSE(weapon_in_range_from(w, u, 0, 0, 0, 640, 0, 0, 0));  // 640 -> 768
  // With the other slot active the flag no longer helps: 600 is measured as it is and exceeds 512.
  u.weapon_slot = 1;
  EXPECT_FALSE(weapon_in_range_from(w, u, 0, 0, 0, 600, 0, 0, 0));
}

TEST(TargetRange, AirTargetsUseTheAirBonusAsSlack) {
  const auto map = row_map(std::vector<std::uint8_t>(10, 0));
  World w(map);
  const int ui = add_shooter(w, 0, 0, 0, 3.0);
  const int ti = add_shooter(w, 4, 0, 1);
  Unit& u = unit(w, ui);
  Unit& t = unit(w, ti);
  t.flier = true;
  t.altitude = 0;
  EXPECT_FALSE(unit_in_weapon_range(w, u, t));
  u.w6.type_w6.air_range_bonus = 1.0;
  // Four cells are 1024 leptons and 768 + 256 would reach exactly that, so this failure shows the
  // bonus is withheld from a flier on the ground.
  EXPECT_FALSE(unit_in_weapon_range(w, u, t));  // on the ground: no slack
  t.altitude = 100;  // airborne: 768 + 256 < 1028
  EXPECT_FALSE(unit_in_weapon_range(w, u, t));
  // At altitude 100 the distance grows to 1028. The bonus of 1.1 cells truncates to 281 leptons,
  // for a reach of 1049.
  u.w6.type_w6.air_range_bonus = 1.1;  // 768 + 281
  EXPECT_TRUE(unit_in_weapon_range(w, u, t));
}

TEST(TargetScore, AcquireRadius) {
  struct Case {
    bool area_guard;
    double guard_range;
    double weapon;
    double air_bonus;
    double radius;
  };
  // An area guard doubles its guard range, or its weapon range when the guard range is 0, up to 16
  // cells. Otherwise a nonzero guard range is used truncated. The two values near 7 bracket the
  // epsilon: falling 1e-8 short is too much, 1e-10 is forgiven.
  const Case cases[] = {
      {true, 10, 5, 0, 16},            // min(16, 20)
      {true, 0, 5.5, 0, 11},           // min(16, 11)
      {false, 6.99999999, 5, 0, 6},    // truncates below 7
      {false, 6.9999999999, 5, 0, 7},  // the epsilon reaches 7
      {false, 0, 5.5, 0, 6},           // floor(5.5) + 1
      {false, 0, 5.5, 1.5, 7},         // + floor(air bonus)
  };
  for (const Case& c : cases) {
    Unit u;
    u.range = c.weapon;
    u.tgt.area_guard = c.area_guard;
    u.tgt.tgt_type.guard_range = c.guard_range;
    u.w6.type_w6.air_range_bonus = c.air_bonus;
    EXPECT_DOUBLE_EQ(acquire_radius(u), c.radius) << c.guard_range << " " << c.weapon;
  }
}

TEST(TargetScore, SecondaryReachCountsWhenLonger) {
  Unit u;
  u.range = 3;
  u.vet.weapon_stats.range = 3;
  u.secondary.present = true;
  u.secondary.range = 7.5;
  EXPECT_DOUBLE_EQ(weapon_reach(u), 7.5);
  EXPECT_DOUBLE_EQ(slot_range(u, 1), 7.5);
  EXPECT_DOUBLE_EQ(slot_range(u, 0), 3);
  // The range field holds the active slot's value, so once slot 1 is active, slot 0 has to be read
  // from the veterancy weapon stats, which still say 3. The radius is then floor(7.5) + 1 = 8.
  u.weapon_slot = 1;
  u.range = 7.5;
  EXPECT_DOUBLE_EQ(slot_range(u, 0), 3);
  EXPECT_DOUBLE_EQ(acquire_radius(u), 8);
}

TEST(TargetScore, VersesReadEntryZeroOutsideTheList) {
  Unit u;
  // Entries are percentages for indices 0 to 10. Index 11 and index -1 both fall back to the first
  // entry, 40, while an empty list means full effect.
  u.verses = {40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_DOUBLE_EQ(slot_verses(u, 0, 11), 0.4);
  EXPECT_DOUBLE_EQ(slot_verses(u, 0, 10), 0.1);
  EXPECT_DOUBLE_EQ(slot_verses(u, 0, -1), 0.4);
  u.verses.clear();
  EXPECT_DOUBLE_EQ(slot_verses(u, 0, 3), 1.0);
  // An inactive slot without its own list falls back to the unit's.
  u.verses = {50, 25};
  u.secondary.present = true;
  EXPECT_DOUBLE_EQ(slot_verses(u, 1, 1), 0.25);
  u.secondary.verses = {100, 75};
  EXPECT_DOUBLE_EQ(slot_verses(u, 1, 1), 0.75);
}

TEST(TargetScore, ThreatOfUnitsWithTheDefaults) {
  const auto map = row_map(std::vector<std::uint8_t>(16, 0));
  World w(map);
  const int a = add_shooter(w, 0, 0, 0, 5.0);
  const int near = add_shooter(w, 3, 0, 1, 5.0);
  const int far = add_shooter(w, 13, 0, 1, 5.0);  // 8 cells beyond reach
  Unit& t = unit(w, near);
  // Healthy (-200), dangerous to the shooter (-200), the shooter fully effective (+200).
  EXPECT_EQ(threat_value_unit(w, unit(w, a), a, t), 99800);
  t.target_unit = a;  // already shooting at the shooter: a bonus instead
  EXPECT_EQ(threat_value_unit(w, unit(w, a), a, t), 100200);
  // The strength penalty scales with health: at half strength -200 becomes -100, lifting 100200 to
  // 100300.
  t.strength = 50;
  EXPECT_EQ(threat_value_unit(w, unit(w, a), a, t), 100300);
  // Cells beyond reach cost 10 points each: 13 - 5 = 8 cells, so 80. The nearer target at 3 cells
  // is within reach and pays nothing.
  EXPECT_EQ(threat_value_unit(w, unit(w, a), a, unit(w, far)), 99800 - 80);
  unit(w, far).tgt.tgt_type.special_threat_value = 1.5;
  EXPECT_EQ(threat_value_unit(w, unit(w, a), a, unit(w, far)), 99800 - 80 + 300);
}

TEST(TargetScore, ThreatBelowOneBecomesOne) {
  const auto map = row_map(std::vector<std::uint8_t>(8, 0));
  World w(map);
  const int a = add_shooter(w, 0, 0, 0);
  const int t = add_shooter(w, 1, 0, 1);
  // With the other coefficients at zero and the target at full health, the score is 100000 plus
  // this number, which lets the test step across the floor of 1.
  w.w7_rules_.my_effectiveness_coefficient = 0;
  w.w7_rules_.target_effectiveness_coefficient = 0;
  w.w7_rules_.target_strength_coefficient = -100005;  // value -5
  EXPECT_EQ(threat_value_unit(w, unit(w, a), a, unit(w, t)), 1);
  w.w7_rules_.target_strength_coefficient = -99999;  // value 1
  EXPECT_EQ(threat_value_unit(w, unit(w, a), a, unit(w, t)), 1);
  w.w7_rules_.target_strength_coefficient = -99998;
  EXPECT_EQ(threat_value_unit(w, unit(w, a), a, unit(w, t)), 2);
  // A huge score does not rank highest: 1e300 ends up at the floor of 1, whereas 1e12 is clamped
  // to the int32 maximum.
  w.w7_rules_.target_special_threat_coefficient = 1e300;  // far past any integer
  unit(w, t).tgt.tgt_type.special_threat_value = 1;
  EXPECT_EQ(threat_value_unit(w, unit(w, a), a, unit(w, t)), 1);
  w.w7_rules_.target_special_threat_coefficient = 1e12;  // past int32: saturates
  EXPECT_EQ(threat_value_unit(w, unit(w, a), a, unit(w, t)), 2147483647);
}

TEST(TargetScore, ThreatOfBuildings) {
  const auto map = level_map(20, 20, {});
  World w(map);
  BuildingTypeDef armed;
  armed.armed = true;
  armed.weapons[0].present = true;
  // Half effect against the shooter halves the danger term from -200 to -100. The hut has no
  // weapon and gets no such term.
  armed.weapons[0].verses = {50};
  BuildingTypeDef plain;
  w.refresh_building_types({armed, plain});
  const int a = add_shooter(w, 0, 0, 0, 2.0);
  const int gun = w.add_building(0, 2, 0, 1, 1, 1, 100, 0, 0, true, 0, false);
  const int hut = w.add_building(1, 10, 0, 2, 2, 1, 100, 0, 0, true, 0, false);
  w.buildings_[static_cast<std::size_t>(gun)].max_strength = 100;
  w.buildings_[static_cast<std::size_t>(hut)].max_strength = 100;
  w.buildings_[static_cast<std::size_t>(hut)].strength = 50;
  // -200 strength, -100 for a gun half effective against the shooter, +200 effectiveness.
  EXPECT_EQ(threat_value_building(w, unit(w, a), w.buildings_[static_cast<std::size_t>(gun)]),
            99900);
  // Unarmed, centre (2688, 128): 10 cells away, 8 beyond reach; half health.
  const Building& h = w.buildings_[static_cast<std::size_t>(hut)];
  EXPECT_EQ(threat_value_building(w, unit(w, a), h), 100000 + 200 - 100 - 80);
  w.ai_houses_.resize(1);
  w.ai_houses_[0].enabled = true;
  // The extra 400 applies only while the building's owner is the enemy house of the shooter's AI
  // house. Pointing it at house 2 takes the bonus away again.
  w.ai_houses_[0].enemy_house = 1;
  ASSERT_TRUE(w.ai_enabled(0));
  EXPECT_EQ(threat_value_building(w, unit(w, a), h), 100000 + 200 - 100 - 80 + 400);
  w.ai_houses_[0].enemy_house = 2;
  EXPECT_EQ(threat_value_building(w, unit(w, a), h), 100000 + 200 - 100 - 80);
}

TEST(TargetScore, ValidTargets) {
  const auto map = row_map(std::vector<std::uint8_t>(8, 0));
  World w(map);
  const int a = add_shooter(w, 0, 0, 0);
  const int t = add_shooter(w, 2, 0, 1);
  const int own = add_shooter(w, 3, 0, 0);
  Unit& c = unit(w, t);
  EXPECT_TRUE(valid_target(w.units_, w, unit(w, a), t));
  EXPECT_FALSE(valid_target(w.units_, w, unit(w, a), own));
  EXPECT_FALSE(valid_target(w.units_, w, unit(w, a), 99));
  EXPECT_FALSE(valid_target(w.units_, w, unit(w, a), -1));
  // Each step below alters the same target, and whatever blocks it must be lifted before the next
  // condition is tried. Otherwise a false result would prove nothing about the new one.
  c.air_naval.submerged = true;
  EXPECT_FALSE(valid_target(w.units_, w, unit(w, a), t));
  c.air_naval.detected_by = 1u;
  EXPECT_TRUE(valid_target(w.units_, w, unit(w, a), t));
  c.air_naval.an_type.missile_spawn = true;
  EXPECT_FALSE(valid_target(w.units_, w, unit(w, a), t));
  c.air_naval.rocket.phase = 3;
  EXPECT_TRUE(valid_target(w.units_, w, unit(w, a), t));
  c.carrier = 1;
  EXPECT_FALSE(valid_target(w.units_, w, unit(w, a), t));
  c.carrier = -1;
  // A clock of 0 or more marks a dying unit, and -1 one that is not dying.
  c.death_clock = 0.5;
  EXPECT_FALSE(valid_target(w.units_, w, unit(w, a), t));
  c.death_clock = -1;
  // Both copies of the primary weapon's list are zeroed, so neither can supply a usable effect.
  unit(w, a).verses = {0};  // the weapon does nothing to this armour
  unit(w, a).vet.weapon_stats.verses = {0};
  EXPECT_FALSE(valid_target(w.units_, w, unit(w, a), t));
}

TEST(TargetScore, Crushing) {
  Unit tank;
  tank.vehicle = true;
  Unit soldier;
  soldier.crushable = true;
  EXPECT_TRUE(can_crush(tank, soldier));
  Unit deployed = soldier;
  deployed.deployed = true;
  deployed.w6.type_w6.deployed_crushable = false;
  EXPECT_FALSE(can_crush(tank, deployed));
  // The car keeps the soldier's crushable flag, yet being a vehicle protects it from an ordinary
  // tank. An omni crusher ignores that, but not another omni crusher, crush resistance or a
  // running curtain.
  Unit car = soldier;
  car.vehicle = true;
  EXPECT_FALSE(can_crush(tank, car));
  Unit omni = tank;
  omni.w6.type_w6.omni_crusher = true;
  EXPECT_TRUE(can_crush(omni, car));
  EXPECT_TRUE(can_crush(omni, tank));
  EXPECT_FALSE(can_crush(omni, omni));
  car.w6.type_w6.omni_crush_resistant = true;
  EXPECT_FALSE(can_crush(omni, car));
  Unit shielded = soldier;
  shielded.air_naval.curtain_frames = 5;
  EXPECT_FALSE(can_crush(omni, shielded));
  Unit boat = soldier;
  boat.naval = true;
  EXPECT_FALSE(can_crush(tank, boat));
}

TEST(TargetScore, LeptonPositions) {
  Unit u;
  u.pos_x = 2.5;
  u.pos_y = 1.0;
  u.offset_x = 10.9;
  u.height = 2;
  // 2.5 cells are 640 leptons, and the offset of 10.9 adds 10 after truncation.
  EXPECT_EQ(unit_lept_x(u), 650);
  EXPECT_EQ(unit_lept_y(u), 256);
  EXPECT_EQ(unit_lept_z(u), 208);
  // Standing on the deck adds 416 leptons, the height of four levels.
  u.on_deck = 1;
  EXPECT_EQ(unit_lept_z(u), 208 + 416);
  // For a flier the altitude replaces the deck height even though the deck flag is still set: 208
  // + 300 = 508.
  u.flier = true;
  u.altitude = 300.7;
  EXPECT_EQ(unit_lept_z(u), 508);
  // A coordinate too large for an integer yields 0 rather than a clamped maximum.
  u.pos_x = 1e300;
  EXPECT_EQ(unit_lept_x(u), 0);
  Building b;
  b.cell_x = 3;
  b.cell_y = 4;
  b.width = 2;
  b.height = 3;
  std::int32_t x = 0, y = 0, z = 0;
  // The aim point lies half a cell further for each cell of size beyond the first: x is 3 * 256 +
  // 128 = 896 and y is 4 * 256 + 2 * 128 = 1280. A 1x1 building is therefore aimed at on its
  // cell's own coordinates, as units are.
  building_aim_lept(b, 1, x, y, z);
  EXPECT_EQ(x, 896);
  EXPECT_EQ(y, 1280);
  EXPECT_EQ(z, 104);
}

}  // namespace
}  // namespace qv7engine
