// Collecting crates, their powerups, expiry and the crates laid on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/crate.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine::testing {
namespace {

// A match on a flat square map with veterancy and crates already switched on. The map is declared
// before the world because members are built in declaration order and the world is constructed
// from the map.
struct CrateMatch {
  qv7assets::MapFile map;
  World w;

  explicit CrateMatch(int size = 20, std::uint32_t seed = 21) : map(flat_map(size, size)), w(map) {
    // This has to come first: enable_crates returns false in a world without veterancy.
    w.enable_veterancy(VeterancyRules{}, {});
    World::CrateConfig c;
    c.seed = seed;
    // EXPECT instead of ASSERT, since a fatal gtest assertion returns from the function and cannot
    // be used in a constructor.
    EXPECT_TRUE(w.enable_crates(c));
  }
  // Hands back the index, not the reference, so that a test can still name the unit after more
  // units have been appended.
  int unit(int x, int y, int owner) {
    Unit& u = w.add_unit(x, y, "U", 0);
    u.house = owner;
    return static_cast<int>(w.units_.size()) - 1;
  }
  Unit& at(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  // A crate of the powerup in slot 0 under the given unit, collected.
  CrateEvent collect(int powerup, int collector) {
    const Unit& u = at(collector);
    // Every slot is emptied first. An earlier collection leaves a replacement crate at a random
    // cell, and crate_slot_place refuses a cell that already holds one, so repeated calls in one
    // match could otherwise fail.
    for (Crate& c : w.crates_) c = Crate{};
    EXPECT_TRUE(w.crate_slot_place(0, u.cell_x, u.cell_y, powerup));
    w.collect_crate(0, collector);
    // Taking the events also empties the queue, so the single event expected here belongs to this
    // collection.
    const std::vector<CrateEvent> ev = w.take_crate_events();
    EXPECT_EQ(ev.size(), 1u);
    // A failed EXPECT does not stop the helper, so an empty list gives a default event instead of
    // a read past its end.
    return ev.empty() ? CrateEvent{} : ev[0];
  }
  // Counts the slots in use; a cell_x of -1 marks an empty one.
  int laid() const {
    int n = 0;
    for (const Crate& c : w.crates_) n += c.cell_x != -1 ? 1 : 0;
    return n;
  }
};

// A pool entry with just enough set for a unit crate to build from. The image is what the tests
// later find as the new unit's type_name.
UnitCombat tank(const std::string& image) {
  UnitCombat p;
  p.image = image;
  p.vehicle = true;
  p.strength = 300;
  return p;
}

// The table covers 0 to 18, so -1 and 19 probe the values just outside both ends, and INT_MIN an
// index far below.
TEST(CratePowerups, NamesFollowTheTableAndAnythingElseIsAQuestionMark) {
  struct Case {
    int index;
    std::string name;
  } const cases[] = {{0, "Money"},     {1, "Unit"},      {2, "HealBase"},   {3, "Cloak"},
                     {4, "Explosion"}, {5, "Napalm"},    {6, "Squad"},      {7, "Darkness"},
                     {8, "Reveal"},    {9, "Armor"},     {10, "Speed"},     {11, "Firepower"},
                     {12, "ICBM"},     {13, "Invulnerability"},             {14, "Veteran"},
                     {15, "IonStorm"}, {16, "Gas"},      {17, "Veviziri"},  {18, "Pod"},
                     {-1, "?"},        {19, "?"},        {INT_MIN, "?"}};
  for (const Case& k : cases) EXPECT_EQ(powerup_name(k.index), k.name) << k.index;
}

// Shares 3, 1 and 4 in rows 2, 5 and 11 give a total of 8. A roll of 1 to 3 takes row 2, a 4 takes
// row 5 and 5 to 8 take row 11; rows without a share never match.
TEST(CratePowerups, TheDrawPicksTheFirstRowWhoseRunningTotalReachesTheRoll) {
  std::array<PowerupDef, kPowerupCount> rows{};
  rows[2].share = 3;
  rows[5].share = 1;
  rows[11].share = 4;
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    GameRandom rng(seed);
    // A second generator with the same seed foretells the roll, and being equal to the first one
    // afterwards shows that the pick used exactly one draw.
    GameRandom copy(seed);
    const int r = copy.ranged(1, 8);
    const int want = r <= 3 ? 2 : r <= 4 ? 5 : 11;
    EXPECT_EQ(pick_powerup(rng, rows), want) << seed;
    EXPECT_EQ(rng, copy) << "one draw per pick";
  }
}

TEST(CratePowerups, NothingToDrawGivesMinusOneWithoutADraw) {
  std::array<PowerupDef, kPowerupCount> rows{};
  GameRandom rng(5);
  EXPECT_EQ(pick_powerup(rng, rows), -1);
  // The stream is untouched when there is nothing to draw, so a table without shares does not
  // shift later random results.
  EXPECT_EQ(rng, GameRandom(5));
  rows[3].share = -10;  // a negative share draws nothing, rather than cancelling others
  rows[7].share = 4;
  // Were the -10 added in, the total would be -6 and the pick would fail; counted as nothing, it
  // leaves row 7 as the only candidate.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(pick_powerup(rng, rows), 7);
  rows[7].share = 0;
  EXPECT_EQ(pick_powerup(rng, rows), -1);
}

TEST(CratePowerups, HugeSharesAddUpWithoutOverflow) {
  // In 32 bits these two shares would sum to a negative number and nothing would be drawn.
  std::array<PowerupDef, kPowerupCount> rows{};
  rows[0].share = INT_MAX;
  rows[1].share = INT_MAX;
  GameRandom rng(9);
  // The first row wins all twenty picks, so the rolls stay within its INT_MAX and never reach the
  // second huge share.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(pick_powerup(rng, rows), 0);
  // The same again with the huge shares in rows 1 and 18: the earlier of the two wins by its place
  // in the table, not because it is row 0.
  rows[0].share = 0;
  rows[18].share = INT_MAX;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(pick_powerup(rng, rows), 1);
}

TEST(CrateCollect, AMoneyCrateOf2000Pays2000To2900ToTheIncomeAccount) {
  int lowest = INT_MAX;
  int highest = INT_MIN;
  // A new match for each seed, so every payment is the first one drawn from its own stream.
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    CrateMatch m(20, seed);
    const int u = m.unit(4, 5, 1);
    m.w.house_credits_[1] = 100;
    const CrateEvent e = m.collect(kPowerupMoney, u);
    // The paid amount is copied into the expected event, so this line pins the other fields: the
    // powerup rolled and applied, the house, the unit, the cell and an affected count of 0. The
    // range checks below cover the amount.
    EXPECT_EQ(e, (CrateEvent{0, 0, 1, u, 4, 5, e.value, 0}));
    EXPECT_GE(e.value, 2000);
    EXPECT_LE(e.value, 2900);
    EXPECT_EQ(m.w.house_credits_[1], 100.0 + e.value);
    EXPECT_EQ(m.w.house_credits_[0], 0.0);
    lowest = std::min(lowest, e.value);
    highest = std::max(highest, e.value);
  }
  // Without this a payment fixed at one value inside the range would pass as well.
  EXPECT_LT(lowest, highest);
}

TEST(CrateCollect, TheCrateIsReplacedAtOnceElsewhere) {
  CrateMatch m;
  const int u = m.unit(4, 5, 0);
  ASSERT_TRUE(m.w.crate_slot_place(0, 4, 5, kPowerupReveal));
  m.w.collect_crate(0, u);
  EXPECT_EQ(m.laid(), 1);
  EXPECT_FALSE(m.w.crates_[0].cell_x == 4 && m.w.crates_[0].cell_y == 5);  // the collector holds it
  // The replacement has no powerup yet. A crate holding -1 gets its kind by a draw when it is
  // collected.
  EXPECT_EQ(m.w.crates_[0].powerup, -1);
}

TEST(CrateCollect, PowerupsThatCannotApplyPayMoneyAndReportMoney) {
  struct Case {
    const char* what;
    int powerup;
    // Changes the collector before the crate is picked up. A plain function pointer is enough
    // because none of the lambdas captures anything.
    void (*prepare)(Unit&);
  } const cases[] = {
      {"armour already raised", kPowerupArmor, [](Unit& u) { u.vet.crate_armor = 1.5; }},
      {"speed already raised", kPowerupSpeed, [](Unit& u) { u.vet.crate_speed = 0.9; }},
      {"airborne", kPowerupSpeed,
       [](Unit& u) {
         u.flier = true;
         u.altitude = 200;
       }},
      {"unarmed", kPowerupFirepower, [](Unit&) {}},
      {"firepower already raised", kPowerupFirepower,
       [](Unit& u) {
         // The unit is armed here so that the multiplier already raised is the only reason left
         // for the refusal; without damage this would repeat the unarmed case.
         u.vet.weapon_stats.damage = 20;
         u.vet.crate_firepower = 2.0;
       }},
      {"untrainable", kPowerupVeteran, [](Unit& u) { u.vet.trainable = false; }},
      {"already elite", kPowerupVeteran, [](Unit& u) { u.vet.veterancy = 2.0f; }},
      {"a squad", kPowerupSquad, [](Unit&) {}},
      {"an unknown powerup", 25, [](Unit&) {}},
      {"a unit with an empty pool", kPowerupUnit, [](Unit&) {}},
  };
  for (const Case& k : cases) {
    CrateMatch m;
    const int u = m.unit(6, 6, 2);
    k.prepare(m.at(u));
    // A copy, not a reference, since a reference would compare the unit with itself after the
    // collection.
    const Unit before = m.at(u);
    const CrateEvent e = m.collect(k.powerup, u);
    // The event keeps both sides of the downgrade: rolled is still the powerup that was in the
    // crate, even the unknown 25, while applied tells what the house got.
    EXPECT_EQ(e.rolled, k.powerup) << k.what;
    EXPECT_EQ(e.applied, kPowerupMoney) << k.what;
    EXPECT_GE(e.value, 2000) << k.what;
    EXPECT_LE(e.value, 2900) << k.what;
    EXPECT_EQ(m.w.house_credits_[2], e.value) << k.what;
    // The refused powerup must leave no trace on the unit, so the whole veterancy block is
    // compared and not just one multiplier.
    EXPECT_EQ(m.at(u).vet, before.vet) << k.what;
    EXPECT_EQ(m.w.units_.size(), 1u) << k.what;
  }
}

TEST(CrateCollect, AnEmptyPoolIsSeenBeforeAnyUnitIsDrawn) {
  // The crate pays exactly what a money crate pays from the same stream: no pool draw first.
  CrateMatch unit_crate;
  // Both matches use the default seed and the same layout, so their streams start equal. One extra
  // draw in the unit crate would change the payment or the final state of the generator.
  CrateMatch money_crate;
  const CrateEvent a = unit_crate.collect(kPowerupUnit, unit_crate.unit(3, 3, 0));
  const CrateEvent b = money_crate.collect(kPowerupMoney, money_crate.unit(3, 3, 0));
  EXPECT_EQ(a.value, b.value);
  EXPECT_EQ(unit_crate.w.crate_rng_, money_crate.w.crate_rng_);
}

TEST(CrateCollect, NoSharesMeansTheDrawnCrateStillPaysMoney) {
  CrateMatch m;
  for (PowerupDef& p : m.w.crate_rules_.powerups) p.share = 0;
  // With every share at 0 the draw gives -1, which the event reports as rolled while the money row
  // still pays its usual amount.
  const CrateEvent e = m.collect(-1, m.unit(2, 2, 0));
  EXPECT_EQ(e.rolled, -1);
  EXPECT_EQ(e.applied, kPowerupMoney);
  EXPECT_GE(e.value, 2000);
  EXPECT_LE(e.value, 2900);
}

TEST(CrateCollect, AMoneyRowOfShareZeroStillSetsTheMoneyOfEveryDowngrade) {
  CrateMatch m;
  // The share of 0 keeps the money row out of the draw, but its argument of 100 remains the base
  // of the payment: 100 to 1000, where the default 2000 gives 2000 to 2900.
  m.w.crate_rules_.powerups[kPowerupMoney] = PowerupDef{0, "MONEY", true, 100};
  for (int i = 0; i < 30; ++i) {
    // Thirty collectors on a map 20 cells wide: twenty fill row 8 and the other ten go on row 9.
    const int u = m.unit(i % 20, 8 + i / 20, 0);
    // An armour multiplier that is already raised forces the downgrade to money.
    m.at(u).vet.crate_armor = 1.5;
    const CrateEvent e = m.collect(kPowerupArmor, u);
    EXPECT_EQ(e.applied, kPowerupMoney);
    EXPECT_GE(e.value, 100);
    EXPECT_LE(e.value, 1000);
  }
}

TEST(CrateCollect, AreaPowerupsReachEveryHouseWithinTheRadius) {
  CrateMatch m;
  const int collector = m.unit(10, 10, 0);
  const int enemy = m.unit(12, 12, 1);       // 724 leptons away
  const int far = m.unit(13, 10, 1);         // 768: not below the radius
  const int raised = m.unit(10, 11, 0);      // speed already changed
  const int flying = m.unit(9, 10, 1);       // airborne
  const int dying = m.unit(11, 10, 0);
  m.at(raised).vet.crate_speed = 1.3;
  m.at(flying).flier = true;
  m.at(flying).altitude = 300;
  // A unit whose death clock has started no longer counts as a receiver, though it stands right
  // beside the collector.
  m.at(dying).death_clock = 0.5;
  const CrateEvent speed = m.collect(kPowerupSpeed, collector);
  EXPECT_EQ(speed.applied, kPowerupSpeed);
  // Only the collector and the enemy. The other four are too far away, already raised, airborne or
  // dying.
  EXPECT_EQ(speed.affected, 2);
  EXPECT_EQ(m.at(collector).vet.crate_speed, 1.2);
  EXPECT_EQ(m.at(enemy).vet.crate_speed, 1.2);
  EXPECT_EQ(m.at(far).vet.crate_speed, 1.0);
  EXPECT_EQ(m.at(raised).vet.crate_speed, 1.3);
  EXPECT_EQ(m.at(flying).vet.crate_speed, 1.0);
  EXPECT_EQ(m.at(dying).vet.crate_speed, 1.0);

  // Armour reaches the flying unit too, and the structures near the crate.
  const int near_b = m.w.add_building(0, 11, 11, 2, 2, 1, 500, 0, 0, true, 0, false);
  // Four cells from the crate, 1024 leptons, and so out of reach.
  const int far_b = m.w.add_building(0, 14, 10, 1, 1, 0, 500, 0, 0, true, 0, false);
  // The collector already has raised speed, yet armour still applies: each multiplier is tested on
  // its own.
  const CrateEvent armor = m.collect(kPowerupArmor, collector);
  EXPECT_EQ(armor.applied, kPowerupArmor);
  EXPECT_EQ(m.at(enemy).vet.crate_armor, 1.5);
  EXPECT_EQ(m.at(flying).vet.crate_armor, 1.5);
  EXPECT_EQ(m.at(far).vet.crate_armor, 1.0);
  EXPECT_EQ(m.w.buildings_[static_cast<std::size_t>(near_b)].armor_factor, 1.5);
  EXPECT_EQ(m.w.buildings_[static_cast<std::size_t>(far_b)].armor_factor, 1.0);
  EXPECT_EQ(armor.affected, 5);  // collector, enemy, raised, flying and one structure
}

TEST(CrateCollect, FirepowerDoublesTheDamageOfArmedUnits) {
  CrateMatch m;
  const int u = m.unit(5, 5, 0);
  // The weapon's base damage. The unit's own damage field is worked out from it, so the doubling
  // shows there as 30 x 2 = 60.
  m.at(u).vet.weapon_stats.damage = 30;
  m.at(u).vet.weapon_stats.range = 5;
  const int unarmed = m.unit(6, 5, 0);
  const CrateEvent e = m.collect(kPowerupFirepower, u);
  EXPECT_EQ(e.applied, kPowerupFirepower);
  EXPECT_EQ(e.affected, 2);  // the unarmed neighbour's multiplier is raised as well
  EXPECT_EQ(m.at(u).vet.crate_firepower, 2.0);
  EXPECT_EQ(m.at(u).damage, 60);
  EXPECT_EQ(m.at(unarmed).vet.crate_firepower, 2.0);
}

TEST(CrateCollect, VeteranPromotesTrainableUnitsNearby) {
  CrateMatch m;
  const int u = m.unit(5, 5, 0);
  const int veteran = m.unit(6, 5, 1);
  const int elite = m.unit(5, 6, 1);
  const int untrained = m.unit(4, 5, 0);
  m.at(veteran).vet.veterancy = 1.0f;
  m.at(elite).vet.veterancy = 2.0f;
  m.at(untrained).vet.trainable = false;
  const CrateEvent e = m.collect(kPowerupVeteran, u);
  EXPECT_EQ(e.applied, kPowerupVeteran);
  // The collector rises from 0 to 1 and the veteran from 1 to 2. The elite unit is at the top
  // already and the untrainable one is skipped, so neither is counted.
  EXPECT_EQ(e.affected, 2);
  EXPECT_EQ(m.at(u).vet.veterancy, 1.0f);
  EXPECT_EQ(m.at(veteran).vet.veterancy, 2.0f);
  EXPECT_EQ(m.at(elite).vet.veterancy, 2.0f);
  EXPECT_EQ(m.at(untrained).vet.veterancy, 0.0f);

  // An argument of 0 promotes by no rank. The crate still counts as applied and is not turned into
  // money, because the collector could have been promoted.
  m.w.crate_rules_.powerups[kPowerupVeteran].argument = 0;
  const CrateEvent none = m.collect(kPowerupVeteran, u);
  EXPECT_EQ(none.applied, kPowerupVeteran);
  EXPECT_EQ(none.affected, 0);
  EXPECT_EQ(m.at(u).vet.veterancy, 1.0f);

  m.w.crate_rules_.powerups[kPowerupVeteran].argument = 4e18;  // ends at elite, at once
  // Only the collector is left below elite, as the neighbouring veteran reached rank 2 with the
  // first crate.
  EXPECT_EQ(m.collect(kPowerupVeteran, u).affected, 1);
  EXPECT_EQ(m.at(u).vet.veterancy, 2.0f);
}

TEST(CrateCollect, HealBaseRepairsTheOwnersStandingStructures) {
  CrateMatch m;
  // The collector stands more than nine cells from the nearest structure, so the repair is not
  // bound to the radius that limits speed and armour.
  const int u = m.unit(1, 1, 0);
  std::vector<int> b;
  for (int i = 0; i < 4; ++i)
    b.push_back(m.w.add_building(0, 4 + 2 * i, 10, 1, 1, i == 3 ? 1 : 0, 400, 0, 0, true, 0,
                                 false));
  // Looks the structure up by index on every call instead of keeping references into the list.
  auto bld = [&](int i) -> Building& { return m.w.buildings_[static_cast<std::size_t>(b[i])]; };
  bld(0).strength = 100;
  bld(1).strength = 200;
  // A destroyed structure stays in the list, and its strength of 200 must not be brought back to
  // 400.
  bld(1).state = kBuildingDestroyed;
  bld(3).strength = 50;  // another house's
  const CrateEvent e = m.collect(kPowerupHealBase, u);
  EXPECT_EQ(e.applied, kPowerupHealBase);
  // The third structure was at full strength from the start, so it does not add to the count.
  EXPECT_EQ(e.affected, 1);
  EXPECT_EQ(bld(0).strength, 400);
  EXPECT_EQ(bld(1).strength, 200);
  EXPECT_EQ(bld(2).strength, 400);
  EXPECT_EQ(bld(3).strength, 50);
}

TEST(CrateCollect, RevealUncoversTheMapForTheCollectorsHouse) {
  CrateMatch m;
  m.w.enable_shroud(true);
  const CrateEvent e = m.collect(kPowerupReveal, m.unit(3, 3, 1));
  EXPECT_EQ(e.applied, kPowerupReveal);
  // The corner farthest from the crate is uncovered, so the reveal covers the map and not only the
  // surroundings; house 0 gains nothing from it.
  EXPECT_TRUE(m.w.explored_at(1, 19, 19));
  EXPECT_FALSE(m.w.explored_at(0, 19, 19));
}

TEST(CrateCollect, EventOnlyPowerupsChangeNothingButTheCrate) {
  // These powerups are reported as applied and not turned into money. Value and affected stay 0,
  // so the event is their whole result.
  for (int p : {3, 4, 5, 7, 12, 13, 15, 16}) {
    CrateMatch m;
    const int u = m.unit(3, 3, 0);
    const CrateEvent e = m.collect(p, u);
    EXPECT_EQ(e, (CrateEvent{p, p, 0, u, 3, 3, 0, 0})) << powerup_name(p);
    EXPECT_EQ(m.w.house_credits_[0], 0.0);
  }
}

TEST(CrateCollect, AUnitCrateAddsAPoolUnitOnTheNearestFreeCell) {
  CrateMatch m;
  m.w.crate_pool_ = {tank("HTNK")};
  const int u = m.unit(5, 5, 1);
  m.unit(4, 4, 0);  // the first cell of ring 1 is held
  const CrateEvent e = m.collect(kPowerupUnit, u);
  EXPECT_EQ(e.applied, kPowerupUnit);
  EXPECT_EQ(e.affected, 1);
  // For a unit crate the value is the index of the new unit: 2, after the collector and the
  // blocker. It is an ASSERT because that unit is read next.
  ASSERT_EQ(e.value, 2);
  const Unit& got = m.at(2);
  EXPECT_EQ(got.type_name, "HTNK");
  EXPECT_EQ(got.house, 1);
  EXPECT_EQ(got.cell_x, 5);
  // Ring 1 is searched row by row from its top-left corner, so with (4, 4) held the next cell is
  // (5, 4).
  EXPECT_EQ(got.cell_y, 4);
}

TEST(CrateCollect, AUnitCrateWithoutRoomIsStillUsedUp) {
  CrateMatch m(3);
  m.w.crate_pool_ = {tank("HTNK")};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) m.unit(x, y, 0);
  ASSERT_TRUE(m.w.crate_slot_place(0, 1, 1, kPowerupUnit));
  // Unit 4 is the one on the centre cell: the loop fills the rows in order, and 1 x 3 + 1 = 4.
  m.w.collect_crate(0, 4);
  const std::vector<CrateEvent> ev = m.w.take_crate_events();
  ASSERT_EQ(ev.size(), 1u);
  // Applied remains the unit powerup with nothing affected. Lack of room does not lead to money,
  // unlike an empty pool, which is noticed beforehand.
  EXPECT_EQ(ev[0], (CrateEvent{1, 1, 0, 4, 1, 1, 0, 0}));
  EXPECT_EQ(m.w.units_.size(), 9u);
  EXPECT_EQ(m.laid(), 0);  // no free cell for a replacement either
}

TEST(CrateCollect, AUnitCrateForACrowdedHousePaysMoney) {
  CrateMatch m(30);
  m.w.crate_pool_ = {tank("HTNK")};
  // With the collector the house has 52 living units, which is too many. After two of them die 50
  // are left and the next unit crate works.
  for (int i = 0; i < 51; ++i) m.unit(i % 30, 10 + i / 30, 0);
  const int u = m.unit(2, 2, 0);
  EXPECT_EQ(m.collect(kPowerupUnit, u).applied, kPowerupMoney);
  m.at(0).alive = false;  // fifty others and the collector: no longer more than fifty
  m.at(1).alive = false;
  const CrateEvent e = m.collect(kPowerupUnit, u);
  EXPECT_EQ(e.applied, kPowerupUnit);
  EXPECT_EQ(e.affected, 1);
}

// A match whose only water is the cell (5, 5). The grid holds 20 x 20 = 400 cells, indexed by row
// times width plus column.
struct WaterCrate : CrateMatch {
  WaterCrate() {
    w.water_passable_.assign(400, 0);
    w.water_passable_[5 * 20 + 5] = 1;
  }
};

TEST(CrateCollect, AUnitCrateOnWaterAlwaysPaysMoney) {
  for (bool flag : {false, true}) {
    WaterCrate m;
    // The pool is filled so that the water, and not an empty pool, is the reason for the money.
    m.w.crate_pool_ = {tank("HTNK")};
    m.w.crate_rules_.powerups[kPowerupUnit].water = flag;
    const CrateEvent e = m.collect(kPowerupUnit, m.unit(5, 5, 0));
    EXPECT_EQ(e.applied, kPowerupMoney) << flag;
  }
}

TEST(CrateCollect, APowerupNotAllowedOnWaterPaysMoneyThere) {
  WaterCrate m;
  m.w.crate_rules_.powerups[kPowerupReveal].water = false;
  EXPECT_EQ(m.collect(kPowerupReveal, m.unit(5, 5, 0)).applied, kPowerupMoney);
  // The same match and the same rule one cell further on dry land: the powerup applies, so only
  // the cell made the difference.
  EXPECT_EQ(m.collect(kPowerupReveal, m.unit(6, 5, 0)).applied, kPowerupReveal);
}

// A match in which a house without structures can be given a vehicle instead of a crate's money.
// Building types 1 and 2 each have a unit tied to them by index, and the pool stays empty, so any
// vehicle handed out comes from these two.
struct Rescue : CrateMatch {
  Rescue() {
    std::vector<BuildingTypeDef> types(3);
    types[0].name = "GAPOWR";
    types[1].name = "GACNST";
    types[2].name = "NACNST";
    w.refresh_building_types(types);
    w.set_undeploy_unit(1, tank("AMCV"));
    w.set_undeploy_unit(2, tank("SMCV"));
    w.mcv_redeploys_ = true;
  }
};

TEST(CrateCollect, AHouseWithNothingLeftGetsTheVehicleOfItsSide) {
  struct Case {
    int house;
    const char* image;
  } const cases[] = {{0, "AMCV"}, {1, "SMCV"}};
  for (const Case& k : cases) {
    Rescue m;
    m.w.house_credits_[static_cast<std::size_t>(k.house)] = 2000;
    const int u = m.unit(5, 5, k.house);
    const CrateEvent e = m.collect(kPowerupMoney, u);
    EXPECT_EQ(e.rolled, kPowerupMoney);
    // A money crate was rolled, yet a unit is what the house gets, and its 2000 credits stay as
    // they were because the vehicle replaces the payment.
    EXPECT_EQ(e.applied, kPowerupUnit);
    EXPECT_EQ(e.affected, 1);
    ASSERT_EQ(e.value, 1);
    EXPECT_EQ(m.at(1).type_name, k.image);
    EXPECT_EQ(m.at(1).house, k.house);
    EXPECT_EQ(m.w.house_credits_[static_cast<std::size_t>(k.house)], 2000.0);
  }
}

TEST(CrateCollect, NoRescueWhileTheHouseHasABaseMoneyOrRedeploysAreOff) {
  struct Case {
    const char* what;
    void (*prepare)(Rescue&);
  } const cases[] = {
      {"redeploys off", [](Rescue& m) { m.w.mcv_redeploys_ = false; }},
      {"1500 credits", [](Rescue& m) { m.w.house_credits_[0] = 1500; }},
      {"a structure left",
       [](Rescue& m) { m.w.add_building(0, 15, 15, 1, 1, 0, 100, 0, 0, true, 0, false); }},
  };
  for (const Case& k : cases) {
    Rescue m;
    // The state that allows a rescue comes first and prepare then breaks one condition of it. The
    // other way round, this line would overwrite the 1500 credits of the second case.
    m.w.house_credits_[0] = 2000;
    k.prepare(m);
    const CrateEvent e = m.collect(kPowerupMoney, m.unit(5, 5, 0));
    EXPECT_EQ(e.applied, kPowerupMoney) << k.what;
    EXPECT_EQ(m.w.units_.size(), 1u) << k.what;
  }
}

TEST(CrateCollect, ARescueOnWaterNeedsTheUnitRowsWaterFlag) {
  for (bool flag : {false, true}) {
    Rescue m;
    m.w.water_passable_.assign(400, 0);
    m.w.water_passable_[5 * 20 + 5] = 1;
    m.w.house_credits_[0] = 2000;
    m.w.crate_rules_.powerups[kPowerupUnit].water = flag;
    const CrateEvent e = m.collect(kPowerupMoney, m.unit(5, 5, 0));
    // The crate rolled was money, but the flag of the unit row decides. A rescue can therefore
    // happen on water, where a unit crate from the pool never gives its unit.
    EXPECT_EQ(e.applied, flag ? kPowerupUnit : kPowerupMoney) << flag;
  }
}

TEST(CrateStep, GroundUnitsCollectTheCratesUnderThem) {
  CrateMatch m;
  ASSERT_TRUE(m.w.crate_slot_place(3, 7, 7, kPowerupReveal));
  ASSERT_TRUE(m.w.crate_slot_place(5, 9, 9, kPowerupCloak));
  ASSERT_TRUE(m.w.crate_slot_place(6, 11, 11, kPowerupCloak));
  const int carried = m.unit(9, 9, 2);
  // Index 0 is already a valid carrier, so this unit counts as carried and cannot collect.
  m.at(carried).carrier = 0;
  const int flying = m.unit(9, 9, 2);
  m.at(flying).flier = true;
  m.at(flying).altitude = 100;
  const int dying = m.unit(9, 9, 2);
  // A clock at exactly 0 already means dying.
  m.at(dying).death_clock = 0;
  const int first = m.unit(11, 11, 1);
  const int second = m.unit(7, 7, 0);
  m.w.step_crates();
  const std::vector<CrateEvent> ev = m.w.take_crate_events();
  ASSERT_EQ(ev.size(), 2u);
  // Events follow the order of the units, not of the slots: the unit on (11, 11) was added before
  // the one on (7, 7), so slot 6 is collected before slot 3.
  EXPECT_EQ(ev[0], (CrateEvent{3, 3, 1, first, 11, 11, 0, 0}));
  EXPECT_EQ(ev[1], (CrateEvent{8, 8, 0, second, 7, 7, 0, 0}));
  EXPECT_TRUE(m.w.take_crate_events().empty());
  // The crate under the three units that cannot collect is untouched. Its lifetime is random and
  // therefore taken from the crate itself.
  EXPECT_EQ(m.w.crates_[5], (Crate{9, 9, kPowerupCloak, 0, m.w.crates_[5].lifetime_frames}));
  EXPECT_EQ(m.laid(), 3);  // two collected, two replaced
}

TEST(CrateStep, ACrateExpiresAtTheFirstStepItsLifetimeHasPassed) {
  CrateMatch m;
  // Set before the crate is laid, because the placement stamps the crate with this frame.
  m.w.vet_frame_ = 100;
  ASSERT_TRUE(m.w.crate_slot_place(0, 4, 4, -1));
  const std::int64_t life = m.w.crates_[0].lifetime_frames;
  ASSERT_GT(life, 0);
  // The last frame of its life: placed at 100 with a lifetime of L, the crate is still there at
  // 100 + L - 1 and goes at 100 + L.
  m.w.vet_frame_ = 100 + static_cast<std::uint64_t>(life) - 1;
  m.w.step_crates();
  EXPECT_EQ(m.w.crates_[0].cell_x, 4);
  m.w.vet_frame_ += 1;
  m.w.step_crates();
  EXPECT_EQ(m.laid(), 1);
  EXPECT_FALSE(m.w.crates_[0].cell_x == 4 && m.w.crates_[0].cell_y == 4);
  // The expired crate is replaced in the same step, with a new start time. No one collected it, so
  // no event is recorded.
  EXPECT_EQ(m.w.crates_[0].placed_frame, m.w.vet_frame_);
  EXPECT_TRUE(m.w.take_crate_events().empty());
}

TEST(CrateStep, CratesRunWithTheWorldsFrameAndNotWhileSwitchedOff) {
  const qv7assets::MapFile map = flat_map(10, 10);
  // Crates were never switched on here: laying one is refused, and a step runs without producing
  // events.
  World off(map);
  off.add_unit(2, 2, "U", 0);
  EXPECT_FALSE(off.place_crate(2, 2, kPowerupMoney));
  off.step(1.0 / 15);
  EXPECT_TRUE(off.take_crate_events().empty());

  CrateMatch m(10);
  const int u = m.unit(2, 2, 0);
  m.w.order_unit_move(u, 6, 2);
  ASSERT_TRUE(m.w.place_crate(5, 2, kPowerupMoney));
  std::vector<CrateEvent> got;
  // At most 150 frames, ten seconds of game time, for a walk that crosses the crate's cell on the
  // way to (6, 2). The loop ends at the first event.
  for (int f = 0; f < 150 && got.empty(); ++f) {
    m.w.step(1.0 / 15);
    got = m.w.take_crate_events();
  }
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].unit, u);
  EXPECT_EQ(got[0].cell_x, 5);
  EXPECT_EQ(m.w.house_credits_[0], got[0].value);
}

TEST(CratePlace, AFixedCrateLiesAtOrNearTheCell) {
  CrateMatch m;
  m.w.vet_frame_ = 40;
  m.unit(6, 6, 0);
  ASSERT_TRUE(m.w.place_crate(6, 6, kPowerupArmor));  // the cell is held: ring 1
  EXPECT_EQ(m.w.crates_[0].cell_x, 5);
  EXPECT_EQ(m.w.crates_[0].cell_y, 5);
  EXPECT_EQ(m.w.crates_[0].powerup, kPowerupArmor);
  EXPECT_EQ(m.w.crates_[0].placed_frame, 40u);
  // The bounds follow from the default regeneration time of three minutes, from half to twice of
  // it in frames.
  EXPECT_GE(m.w.crates_[0].lifetime_frames, 1350);
  EXPECT_LE(m.w.crates_[0].lifetime_frames, 5400);
  // The nearby search looks at units only; the cell it finds already holds the crate.
  EXPECT_FALSE(m.w.place_crate(6, 6, -1));
  EXPECT_EQ(m.w.crates_[1], Crate{});
  ASSERT_TRUE(m.w.place_crate(6, 5, -1));
  EXPECT_EQ(m.w.crates_[1].cell_x, 6);
  EXPECT_EQ(m.w.crates_[1].cell_y, 5);
  // The crate in slot 1 already lies on (6, 5), so another slot cannot use the cell.
  EXPECT_FALSE(m.w.crate_slot_place(2, 6, 5, 0));
  // Slots run from 0 to 255 and columns from 0 to 19 here, so 256, -1 and x = 20 are each refused.
  EXPECT_FALSE(m.w.crate_slot_place(256, 1, 1, 0));
  EXPECT_FALSE(m.w.crate_slot_place(-1, 1, 1, 0));
  EXPECT_FALSE(m.w.crate_slot_place(2, 20, 1, 0));
}

TEST(CrateStep, TheSameSeedCollectsTheSameCrates) {
  auto run = [](std::uint32_t seed) {
    CrateMatch m(16, seed);
    m.w.crate_pool_ = {tank("HTNK"), tank("MTNK")};
    for (int i = 0; i < 12; ++i) m.unit(i, 3, i % 3);
    std::vector<CrateEvent> all;
    for (int round = 0; round < 40; ++round) {
      for (int i = 0; i < 12; ++i) {
        const Unit& u = m.at(i);
        // The result is ignored on purpose: the cell may already hold a replacement crate, and
        // then the placement just fails, in the same way in every run with the same seed.
        m.w.crate_slot_place(i % 256, u.cell_x, u.cell_y, -1);
      }
      m.w.step_crates();
      for (const CrateEvent& e : m.w.take_crate_events()) all.push_back(e);
    }
    return all;
  };
  const std::vector<CrateEvent> a = run(77);
  EXPECT_EQ(a, run(77));
  EXPECT_NE(a, run(78));
  std::set<int> kinds;
  for (const CrateEvent& e : a) kinds.insert(e.applied);
  // Makes sure the runs compared above contain a real mix of powerups and not one outcome
  // repeated.
  EXPECT_GE(kinds.size(), 4u);
}

}  // namespace
}  // namespace qv7engine::testing
