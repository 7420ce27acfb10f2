// The cost grid priced cell by cell from the units listed in each cell must be the grid built
// whole from every unit record, on crowds of every kind of unit and after units move, and so
// must the prices read from the units' price cards.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/save/sync_hash.h"
#include "engine/world/cell_price_memo.h"
#include "engine/world/occupancy_cost.h"
#include "engine/world/order_cells.h"
#include "engine/world/random.h"
#include "engine/world/unit_cell_index.h"
#include "engine/world/unit_price_cards.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace occupancy_cost_view_test {

constexpr int kSide = 12;

// A crowd on a small grid: two units in three cells, owners 0 to 3, standing, moving (some
// waiting, some in chains of followers), dead, dying, carried, flying, crushable infantry,
// crushers, and spot users in a sub-cell spot grid.
struct Crowd {
  std::vector<Unit> units;
  Occupancy occ;
};

Crowd make_crowd(std::uint32_t seed, bool spots) {
  Crowd c;
  ProjRng r{seed};
  c.occ.reset(kSide, kSide);
  if (spots) c.occ.spots.assign(static_cast<std::size_t>(3 * kSide * kSide), Occupancy::kEmpty);
  const int n = kSide * kSide * 2 / 3;
  for (int i = 0; i < n; ++i) {
    Unit u;
    u.cell_x = r.random(0, kSide - 1);
    u.cell_y = r.random(0, kSide - 1);
    u.house = r.random(0, 3);
    u.vehicle = r.random(0, 1) == 1;
    u.crushable = !u.vehicle;
    u.crusher = u.vehicle && r.random(0, 1) == 1;
    const int kind = r.random(0, 19);
    if (kind == 0) u.alive = false;
    if (kind == 1) u.death_clock = 3;
    if (kind == 2) u.carrier = 0;
    if (kind == 3) {
      u.flier = true;
      u.flight_state = 2;
    }
    if (kind >= 10) {
      // A path along a random direction: its next cell may be free, held, or off the grid.
      const int dx = r.random(-1, 1), dy = r.random(-1, 1);
      u.path = {{u.cell_x, u.cell_y}, {u.cell_x + dx, u.cell_y + dy}, {u.cell_x + 2 * dx, u.cell_y + 2 * dy}};
      u.path_step = r.random(0, 1);
      if (kind >= 17) u.blocked_time = 0.5;
    }
    if (kind == 4) u.boarding = r.random(0, n - 1);
    const bool spot_user = spots && !u.vehicle;
    c.occ.spot_user.push_back(spot_user ? 1 : 0);
    if (spot_user) {
      const int spot = c.occ.free_spot(u.cell_x, u.cell_y, 0, i, 0);
      if (spot > 0 && c.occ.at(u.cell_x, u.cell_y) == Occupancy::kEmpty)
        c.occ.spots[3 * c.occ.cell_index(u.cell_x, u.cell_y) + static_cast<std::size_t>(spot - 2)] = i;
    } else if (c.occ.at(u.cell_x, u.cell_y) == Occupancy::kEmpty) {
      c.occ.set(u.cell_x, u.cell_y, i, 0);
    }
    c.units.push_back(u);
  }
  return c;
}

// Every mover's priced grid against the whole one; the index as it is.
void expect_same_grids(const Crowd& c, const UnitCellIndex& cells, const World* world) {
  for (int self = -1; self <= static_cast<int>(c.units.size()); ++self) {
    for (const bool strict : {false, true}) {
      CostGrid whole;
      build_occupancy_cost(c.units, c.occ, kSide, kSide, self, strict, world, whole);
      OccupancyCostView priced(c.units, c.occ, kSide, kSide, self, strict, world, cells);
      for (std::int32_t cell = 0; cell < kSide * kSide; ++cell)
        ASSERT_EQ(priced.price(cell), whole[static_cast<std::size_t>(cell)])
            << "mover " << self << " strict " << strict << " cell " << cell;
    }
  }
}

TEST(OccupancyCostView, PricesEveryCellAsTheWholeGrid) {
  for (const std::uint32_t seed : {1u, 2u, 3u, 77u}) {
    for (const bool spots : {false, true}) {
      const Crowd c = make_crowd(seed, spots);
      UnitCellIndex cells;
      cells.rebuild(c.units, kSide, kSide);
      expect_same_grids(c, cells, nullptr);
    }
  }
}

TEST(OccupancyCostView, FollowsUnitsThatMoveAndTheWorldsAlliances) {
  const auto map = testing::flat_map(kSide, kSide);
  World w(map);
  // Houses 0 and 1 play in one team; 2 and 3 each alone.
  for (int h = 0; h < 4; ++h) w.set_house(h, HouseRec{0, h, "", h < 2 ? 0 : h, true, false});
  Crowd c = make_crowd(5, true);
  UnitCellIndex cells;
  cells.rebuild(c.units, kSide, kSide);
  expect_same_grids(c, cells, &w);
  // Units step into neighbouring cells (and one off the grid); the index is told.
  ProjRng r{9};
  for (std::size_t i = 0; i < c.units.size(); i += 3) {
    Unit& u = c.units[i];
    u.cell_x = i == 0 ? -1 : (u.cell_x + r.random(0, 2)) % kSide;
    u.cell_y = (u.cell_y + 1) % kSide;
    cells.move(static_cast<int>(i), u.cell_x, u.cell_y);
  }
  expect_same_grids(c, cells, &w);
  // A fresh index of the moved crowd lists the same.
  cells.rebuild(c.units, kSide, kSide);
  expect_same_grids(c, cells, &w);
}

TEST(OccupancyCostView, ASearchFindsTheSamePathsAsOverTheWholeGrid) {
  const Crowd c = make_crowd(21, false);
  UnitCellIndex cells;
  cells.rebuild(c.units, kSide, kSide);
  const PathGrid open(static_cast<std::size_t>(kSide * kSide), 1);
  for (int self = 0; self < 40; ++self) {
    const Cellxy from{self % kSide, 0}, to{kSide - 1 - self % kSide, kSide - 1};
    CostGrid whole;
    build_occupancy_cost(c.units, c.occ, kSide, kSide, self, false, nullptr, whole);
    const OccupancyCostView view(c.units, c.occ, kSide, kSide, self, false, nullptr, cells);
    EXPECT_EQ(find_path_bounded_t(open, kSide, kSide, from, to, 4000, nullptr, nullptr, view.grid()),
              find_path_bounded_t(open, kSide, kSide, from, to, 4000, nullptr, nullptr, &whole));
    EXPECT_EQ(find_path_nearest_t(open, kSide, kSide, from, to, 60, nullptr, nullptr, view.grid()),
              find_path_nearest_t(open, kSide, kSide, from, to, 60, nullptr, nullptr, &whole));
  }
}

TEST(OccupancyCostView, LeavesNoPricesBehindForTheNextView) {
  Crowd c = make_crowd(11, false);
  UnitCellIndex cells;
  cells.rebuild(c.units, kSide, kSide);
  {
    OccupancyCostView first(c.units, c.occ, kSide, kSide, 0, true, nullptr, cells);
    for (std::int32_t cell = 0; cell < kSide * kSide; ++cell) first.price(cell);
  }
  // The second view of another mover sees its own prices, not the first one's.
  expect_same_grids(c, cells, nullptr);
  // The search reads the grid through its entries: unpriced ones are 0.
  OccupancyCostView view(c.units, c.occ, kSide, kSide, 1, false, nullptr, cells);
  for (const std::uint16_t v : *view.grid().values) EXPECT_EQ(v, 0);
}

// Two crowds of two houses, tanks and infantry in sub-cell spots, cross each other through a
// gap in a wall, ordered and ordered again as groups. Their searches meet standing, moving
// and waiting units on every frame.
// With `orders`, the group orders price from their batch's cards (or, without order cards,
// from the records) checked against the records, and the counts of those prices land there.
std::vector<std::uint64_t> play_crossing_crowds(bool whole, bool order_cards = true,
                                                PriceCardCheck* orders = nullptr) {
  set_occupancy_cost_whole(whole);
  set_order_cards(order_cards);
  const auto map = testing::flat_map(24, 24);
  World w(map);
  for (int y = 0; y < 24; ++y)
    if (y < 10 || y > 13) w.passable_[static_cast<std::size_t>(y * 24 + 12)] = 0;
  UnitCombat tank;
  tank.strength = 300;
  tank.vehicle = true;
  tank.crusher = true;
  tank.speed = 1.5;
  tank.speed_type = kSpeedTrack;
  UnitCombat rifle;
  rifle.strength = 100;
  rifle.infantry = true;
  rifle.crushable = true;
  rifle.speed = 1.0;
  rifle.speed_type = kSpeedFoot;
  std::vector<std::int32_t> groups[2];
  for (int house = 0; house < 2; ++house)
    for (int k = 0; k < 60; ++k) {
      const int x = house == 0 ? 1 + k % 6 : 22 - k % 6;
      const int y = 2 + k / 6 * 2;
      w.add_combat_unit(x, y, house, k % 3 == 0 ? tank : rifle);
      groups[house].push_back(static_cast<std::int32_t>(w.units_.size() - 1));
    }
  w.enable_subcells();
  std::vector<std::uint64_t> digests;
  for (int f = 0; f < 150; ++f) {
    if (f == 0 || f == 70) {
      if (orders != nullptr) set_price_cards_checked(true);
      w.group_move(0, groups[0], f == 0 ? 20 : 3, 12);
      w.group_move(1, groups[1], f == 0 ? 3 : 20, 11);
      if (orders != nullptr) {
        orders->prices += price_card_check().prices;
        orders->differences += price_card_check().differences;
        set_price_cards_checked(false);
      }
    }
    w.step(1.0 / 15);
    digests.push_back(qv7engine::save::world_sync_hash(w, nullptr));
  }
  set_occupancy_cost_whole(false);
  set_order_cards(true);
  return digests;
}

TEST(OccupancyCostView, CrowdsCrossTheSameWithTheWholeGridInEveryFrame) {
  const std::vector<std::uint64_t> priced = play_crossing_crowds(false);
  const std::vector<std::uint64_t> whole = play_crossing_crowds(true);
  ASSERT_EQ(priced.size(), whole.size());
  for (std::size_t f = 0; f < priced.size(); ++f) ASSERT_EQ(priced[f], whole[f]) << "frame " << f;
  EXPECT_NE(priced.front(), priced.back());
}

// Two armed crowds in sight of each other: a quarter of each attack-moves across, the rest
// guard, and what they see they chase. The moves a combat step asks for are routed around the
// units of a listing shared by all of them, which must see what a fresh walk of every record
// sees.
std::vector<std::uint64_t> play_chasing_crowds(bool whole) {
  set_occupancy_cost_whole(whole);
  const auto map = testing::flat_map(32, 32);
  World w(map);
  UnitCombat rifle;
  rifle.strength = 125;
  rifle.armor = "none";
  rifle.infantry = true;
  rifle.crushable = true;
  rifle.speed = 1.0;
  rifle.speed_type = kSpeedFoot;
  rifle.sight = 6;
  WeaponStats gun;
  gun.damage = 6;
  gun.rof = 20;
  gun.range = 3.5;
  gun.verses = {100, 80, 80, 50, 25, 25};
  set_primary_stats(rifle, gun);
  UnitCombat tank = rifle;
  tank.strength = 400;
  tank.armor = "heavy";
  tank.infantry = false;
  tank.crushable = false;
  tank.vehicle = true;
  tank.crusher = true;
  tank.speed = 1.5;
  tank.speed_type = kSpeedTrack;
  std::vector<std::int32_t> raiders[2];
  for (int house = 0; house < 2; ++house)
    for (int k = 0; k < 64; ++k) {
      const int x = 8 + k % 16;
      const int y = house == 0 ? 8 + k / 16 : 17 + k / 16;
      Unit& u = w.add_combat_unit(x, y, house, k % 4 == 0 ? tank : rifle);
      u.tgt.tgt_type.guard_range = 9;
      if (k % 4 == 1) raiders[house].push_back(static_cast<std::int32_t>(w.units_.size() - 1));
    }
  std::vector<std::uint64_t> digests;
  for (int f = 0; f < 120; ++f) {
    if (f == 0) {
      w.group_attack_move(0, raiders[0], 16, 28);
      w.group_attack_move(1, raiders[1], 16, 3);
    }
    w.step(1.0 / 15);
    digests.push_back(qv7engine::save::world_sync_hash(w, nullptr));
  }
  set_occupancy_cost_whole(false);
  return digests;
}

TEST(OccupancyCostView, ChasingCrowdsMoveTheSameWithTheWholeGridInEveryFrame) {
  const std::vector<std::uint64_t> priced = play_chasing_crowds(false);
  const std::vector<std::uint64_t> whole = play_chasing_crowds(true);
  ASSERT_EQ(priced.size(), whole.size());
  for (std::size_t f = 0; f < priced.size(); ++f) ASSERT_EQ(priced[f], whole[f]) << "frame " << f;
  EXPECT_NE(priced.front(), priced.back());
}

// The crowd with the victims' side of crushing varied too: crushers of everything, units they
// cannot crush, units under the curtain, deployed units, ships.
Crowd make_crushing_crowd(std::uint32_t seed, bool spots) {
  Crowd c = make_crowd(seed, spots);
  for (std::size_t i = 0; i < c.units.size(); ++i) {
    Unit& u = c.units[i];
    switch (i % 7) {
      case 0:
        u.w6.type_w6.omni_crusher = u.crusher;
        break;
      case 1:
        u.w6.type_w6.omni_crush_resistant = true;
        break;
      case 2:
        u.air_naval.curtain_frames = 5;
        break;
      case 3:
        u.deployed = true;
        u.w6.type_w6.deployed_crushable = i % 2 == 0;
        break;
      case 4:
        u.naval = i % 3 == 0;
        break;
      default:
        break;
    }
  }
  return c;
}

// The mover's prices read through the cards are those read from the records, cell by cell.
void expect_carded_view_prices(const Crowd& c, const UnitCellIndex& cells, UnitPriceCards& cards,
                               const World& w, int self, bool strict) {
  // One view at a time: the views of a thread share their grid.
  CostGrid prices(static_cast<std::size_t>(kSide * kSide));
  {
    OccupancyCostView plain(c.units, c.occ, kSide, kSide, self, strict, &w, cells);
    for (std::int32_t cell = 0; cell < kSide * kSide; ++cell)
      prices[static_cast<std::size_t>(cell)] = plain.price(cell);
  }
  OccupancyCostView carded(c.units, c.occ, kSide, kSide, self, strict, &w, cells, &cards);
  for (std::int32_t cell = 0; cell < kSide * kSide; ++cell)
    ASSERT_EQ(carded.price(cell), prices[static_cast<std::size_t>(cell)])
        << "mover " << self << " strict " << strict << " cell " << cell;
}

TEST(UnitPriceCards, EveryUnitCostsWhatItsRecordCostsForEveryMover) {
  const auto map = testing::flat_map(kSide, kSide);
  World w(map);
  for (int h = 0; h < 4; ++h) w.set_house(h, HouseRec{0, h, "", h < 2 ? 0 : h, true, false});
  for (const std::uint32_t seed : {1u, 4u, 9u}) {
    for (const bool spots : {false, true}) {
      const Crowd c = make_crushing_crowd(seed, spots);
      UnitCellIndex cells;
      cells.rebuild(c.units, kSide, kSide);
      UnitPriceCards cards;
      cards.begin(c.units, kSide, kSide);
      for (int self = 0; self < static_cast<int>(c.units.size()); ++self) {
        for (const bool strict : {false, true}) {
          const OccCostMover mover(c.units, c.occ, kSide, kSide, self, strict, &w);
          for (std::size_t j = 0; j < c.units.size(); ++j)
            ASSERT_EQ(mover.cost_of(j, cards), mover.cost_of(j))
                << "seed " << seed << " mover " << self << " unit " << j;
          expect_carded_view_prices(c, cells, cards, w, self, strict);
          if (HasFatalFailure()) FAIL() << "seed " << seed << " spots " << spots;
        }
      }
    }
  }
}

// Units of a crowd lifted onto the deck layer, whole-cell holders and spot users alike: the
// cells ahead of moving units are then held only above the ground.
Crowd make_decked_crowd(std::uint32_t seed) {
  Crowd c = make_crushing_crowd(seed, true);
  c.occ.grow_deck();
  for (std::size_t cell = 0; cell < c.occ.holder.size(); cell += 2) {
    std::swap(c.occ.holder[cell], c.occ.deck_holder[cell]);
    for (std::size_t k = 3 * cell; k < 3 * cell + 3; ++k)
      std::swap(c.occ.spots[k], c.occ.deck_spots[k]);
  }
  return c;
}

TEST(UnitPriceCards, ChainsThroughDeckHoldersCostWhatTheRecordsGive) {
  const auto map = testing::flat_map(kSide, kSide);
  World w(map);
  for (int h = 0; h < 4; ++h) w.set_house(h, HouseRec{0, h, "", h < 2 ? 0 : h, true, false});
  for (const std::uint32_t seed : {2u, 5u}) {
    const Crowd c = make_decked_crowd(seed);
    UnitPriceCards cards;
    cards.begin(c.units, kSide, kSide);
    for (int self = 0; self < static_cast<int>(c.units.size()); ++self) {
      const OccCostMover mover(c.units, c.occ, kSide, kSide, self, false, &w);
      for (std::size_t j = 0; j < c.units.size(); ++j)
        ASSERT_EQ(mover.cost_of(j, cards), mover.cost_of(j))
            << "seed " << seed << " mover " << self << " unit " << j;
    }
  }
}

TEST(UnitPriceCards, TheMoverIsReadFromItsRecordAndADroppedCardIsMadeAgain) {
  // A column of units, each moving into the next one's cell and the last into a free cell:
  // the first one's cost follows the chain through all of them. The mover stands apart,
  // moving north.
  Crowd c;
  c.occ.reset(kSide, kSide);
  for (int i = 0; i < 5; ++i) {
    Unit u;
    u.cell_x = 2 + i;
    u.cell_y = 3;
    u.path = {{u.cell_x, 3}, {u.cell_x + 1, 3}};
    u.path_step = 1;
    c.occ.set(u.cell_x, 3, i, 0);
    c.units.push_back(u);
  }
  const int self = 5;
  auto walk_north = [&] {
    Unit& m = c.units[self];
    m.cell_x = 9;
    m.cell_y = 9;
    m.path = {{9, 9}, {9, 8}};
    m.path_step = 1;
    m.blocked_time = 0;
  };
  c.units.emplace_back();
  walk_north();
  UnitPriceCards cards;
  cards.begin(c.units, kSide, kSide);
  const OccCostMover mover(c.units, c.occ, kSide, kSide, self, false, nullptr);
  EXPECT_EQ(mover.cost_of(0, cards), 1);
  cards.card(self);
  // In its step the mover enters the free cell ahead of the column and waits there. Its card,
  // made before, still shows it walking north; the column waits behind it all the same.
  Unit& m = c.units[self];
  m.cell_x = 7;
  m.cell_y = 3;
  m.path = {{7, 3}, {8, 3}};
  m.blocked_time = 0.5;
  c.occ.set(7, 3, self, 0);
  EXPECT_EQ(mover.cost_of(0), 4);
  EXPECT_EQ(mover.cost_of(0, cards), 4);
  // Back where it was, in a new listing: every card is made again.
  c.occ.remove_from_cell(self, 7, 3);
  walk_north();
  cards.begin(c.units, kSide, kSide);
  EXPECT_EQ(mover.cost_of(0, cards), 1);
  // A unit of the column waits: its card shows it moving until it is dropped.
  c.units[1].blocked_time = 0.5;
  EXPECT_EQ(mover.cost_of(0), 4);
  EXPECT_EQ(mover.cost_of(0, cards), 1);
  cards.drop(1);
  EXPECT_EQ(mover.cost_of(0, cards), 4);
}

TEST(UnitPriceCards, CrowdedMatchesPriceFromTheCardsWhatTheRecordsGive) {
  // Every price a route search of the movement step reads from the cards is read from the
  // records as well, through runs over, chases, waits and crossings.
  set_price_cards_checked(true);
  play_crossing_crowds(false);
  const PriceCardCheck crossing = price_card_check();
  set_price_cards_checked(true);
  play_chasing_crowds(false);
  const PriceCardCheck chasing = price_card_check();
  set_price_cards_checked(false);
  EXPECT_GT(crossing.prices, 1000u);
  EXPECT_EQ(crossing.differences, 0u);
  EXPECT_GT(chasing.prices, 1000u);
  EXPECT_EQ(chasing.differences, 0u);
}

TEST(UnitPriceCards, GroupOrdersThroughACrowdRouteAsFromTheRecords) {
  // The second pair of orders meets both crowds jammed in the gap: every price their searches
  // read from the cards is read from the records too, and the match goes on as it does with
  // orders that price from the records.
  PriceCardCheck carded;
  const std::vector<std::uint64_t> with_cards = play_crossing_crowds(false, true, &carded);
  PriceCardCheck plain;
  const std::vector<std::uint64_t> without = play_crossing_crowds(false, false, &plain);
  EXPECT_GT(carded.prices, 500u);
  EXPECT_EQ(carded.differences, 0u);
  EXPECT_EQ(plain.prices, 0u);
  ASSERT_EQ(with_cards.size(), without.size());
  for (std::size_t f = 0; f < with_cards.size(); ++f)
    ASSERT_EQ(with_cards[f], without[f]) << "frame " << f;
}

TEST(UnitPriceCards, AnOrderBatchLendsItsCardsUntilAnOrderMayChangeOthers) {
  const auto map = testing::flat_map(8, 8);
  World w(map);
  UnitCombat rifle;
  rifle.strength = 100;
  rifle.infantry = true;
  w.add_combat_unit(2, 2, 0, rifle);
  w.add_combat_unit(3, 2, 0, rifle);
  EXPECT_EQ(cards_for_order(w), nullptr);
  {
    const OrderCellsBatch batch;
    cells_for_order(w);
    UnitPriceCards* cards = cards_for_order(w);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->card(1).cell, 2 * 8 + 3);
    // The ordered unit is relisted where it stands now, and its card made again.
    w.units_[1].cell_x = 4;
    batch.relist(w, 1);
    EXPECT_EQ(cards->card(1).cell, 2 * 8 + 4);
    spoil_order_cards();
    EXPECT_EQ(cards_for_order(w), nullptr);
  }
  {
    // A new batch lists the units afresh.
    const OrderCellsBatch batch;
    cells_for_order(w);
    EXPECT_NE(cards_for_order(w), nullptr);
    set_order_cards(false);
    EXPECT_EQ(cards_for_order(w), nullptr);
    set_order_cards(true);
  }
  EXPECT_EQ(cards_for_order(w), nullptr);
}

// The prices one search keeps for the next hold only while what they were read from stands:
// units step into other cells, standing units set off and moving ones stop, and every mover's
// prices read through the cards after each change are those read from the records.
TEST(CellPriceMemo, KeptPricesFollowUnitsThatMoveSetOffOrStop) {
  const auto map = testing::flat_map(kSide, kSide);
  World w(map);
  for (int h = 0; h < 4; ++h) w.set_house(h, HouseRec{0, h, "", h < 2 ? 0 : h, true, false});
  for (const bool spots : {false, true}) {
    Crowd c = make_crushing_crowd(3, spots);
    UnitCellIndex cells;
    cells.rebuild(c.units, kSide, kSide);
    UnitPriceCards cards;
    cards.begin(c.units, kSide, kSide);
    auto expect_record_prices = [&](const char* after) {
      for (int self = 0; self < static_cast<int>(c.units.size()); ++self) {
        for (const bool strict : {false, true}) {
          expect_carded_view_prices(c, cells, cards, w, self, strict);
          if (HasFatalFailure()) FAIL() << after << " spots " << spots;
        }
      }
    };
    expect_record_prices("listed");
    ProjRng r{17};
    for (std::size_t i = 0; i < c.units.size(); i += 3) {
      Unit& u = c.units[i];
      u.cell_x = (u.cell_x + r.random(1, 2)) % kSide;
      cells.move(static_cast<int>(i), u.cell_x, u.cell_y);
      cards.drop(i);
    }
    expect_record_prices("stepped");
    for (std::size_t i = 1; i < c.units.size(); i += 4) {
      Unit& u = c.units[i];
      if (u.path.empty()) {
        u.path = {{u.cell_x, u.cell_y}, {(u.cell_x + 1) % kSide, u.cell_y}};
        u.path_step = 1;
        u.blocked_time = 0;
      } else {
        u.path.clear();
        u.path_step = 0;
      }
      cards.drop(i);
    }
    expect_record_prices("set off or stopped");
  }
}

TEST(CellPriceMemo, CrowdsMoveTheSameWithoutKeptPrices) {
  const std::vector<std::uint64_t> kept = play_crossing_crowds(false);
  const std::vector<std::uint64_t> chased = play_chasing_crowds(false);
  set_cell_price_memo(false);
  const std::vector<std::uint64_t> fresh = play_crossing_crowds(false);
  const std::vector<std::uint64_t> fresh_chased = play_chasing_crowds(false);
  set_cell_price_memo(true);
  ASSERT_EQ(kept.size(), fresh.size());
  for (std::size_t f = 0; f < kept.size(); ++f) ASSERT_EQ(kept[f], fresh[f]) << "frame " << f;
  ASSERT_EQ(chased.size(), fresh_chased.size());
  for (std::size_t f = 0; f < chased.size(); ++f)
    ASSERT_EQ(chased[f], fresh_chased[f]) << "frame " << f;
}

}  // namespace occupancy_cost_view_test
}  // namespace qv7engine
