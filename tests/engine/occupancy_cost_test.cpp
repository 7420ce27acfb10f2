#include "engine/world/occupancy_cost.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/world/world.h"
#include "engine/world/world_loco.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace occupancy_cost_test {

constexpr int kW = 8;
constexpr int kH = 4;

Unit unit_at(int x, int y, int owner) {
  Unit u;
  u.cell_x = x;
  u.cell_y = y;
  u.pos_x = x;
  u.pos_y = y;
  u.house = owner;
  return u;
}

Unit tank_at(int x, int y, int owner) {
  Unit u = unit_at(x, y, owner);
  u.vehicle = true;
  u.terrain_speed = true;
  return u;
}

std::uint16_t at(const CostGrid& g, int x, int y) {
  return g[static_cast<std::size_t>(y * kW + x)];
}

// Units stand in their cells in the occupancy.
Occupancy occupied(const std::vector<Unit>& units) {
  Occupancy occ;
  occ.reset(kW, kH);
  for (std::size_t i = 0; i < units.size(); ++i)
    occ.set(units[i].cell_x, units[i].cell_y, static_cast<int>(i), 0);
  return occ;
}

TEST(OccupancyCost, StandingFriendsEnemiesAndCrushableVictims) {
  std::vector<Unit> units = {tank_at(0, 0, 0), tank_at(2, 0, 0), tank_at(3, 0, 1),
                             unit_at(4, 0, 1)};
  units[3].crushable = true;  // hostile infantry the tank may run over
  const Occupancy occ = occupied(units);
  CostGrid g;
  build_occupancy_cost(units, occ, kW, kH, 0, false, nullptr, g);
  ASSERT_EQ(g.size(), static_cast<std::size_t>(kW * kH));
  EXPECT_EQ(at(g, 0, 0), 1);  // the mover itself
  EXPECT_EQ(at(g, 2, 0), 8);
  EXPECT_EQ(at(g, 3, 0), 20);
  EXPECT_EQ(at(g, 4, 0), 20);  // not a crusher yet
  units[0].crusher = true;
  build_occupancy_cost(units, occ, kW, kH, 0, false, nullptr, g);
  EXPECT_EQ(at(g, 4, 0), 1);
  // The unit the mover is about to board costs nothing.
  units[0].boarding = 1;
  build_occupancy_cost(units, occ, kW, kH, 0, false, nullptr, g);
  EXPECT_EQ(at(g, 2, 0), 1);
}

TEST(OccupancyCost, FriendshipComesFromTheWorldsAlliances) {
  const auto map = testing::flat_map(kW, kH);
  World w(map);
  // Houses 0 and 1 play in one team, house 2 in another.
  for (int h = 0; h < 3; ++h)
    w.set_house(h, World::HouseRec{0, h, "", h == 2 ? 1 : 0, true, false});
  std::vector<Unit> units = {tank_at(0, 0, 0), tank_at(2, 0, 1), tank_at(3, 0, 2)};
  const Occupancy occ = occupied(units);
  CostGrid g;
  build_occupancy_cost(units, occ, kW, kH, 0, false, &w, g);
  EXPECT_EQ(at(g, 2, 0), 8);
  EXPECT_EQ(at(g, 3, 0), 20);
}

TEST(OccupancyCost, MovingUnitsAndTheirChains) {
  // A column driving right along row 1: the leader's next cell (6,1) is free.
  std::vector<Unit> units = {tank_at(0, 3, 0)};
  for (int x = 5; x >= 2; --x) {
    Unit u = tank_at(x, 1, 0);
    u.path = {{x, 1}, {x + 1, 1}, {x + 2, 1}};
    units.push_back(u);
  }
  Occupancy occ = occupied(units);
  CostGrid g;
  build_occupancy_cost(units, occ, kW, kH, 0, false, nullptr, g);
  for (int x = 2; x <= 5; ++x) EXPECT_EQ(at(g, x, 1), 1) << x;
  // With strict costs every moving unit's cell is a wall.
  build_occupancy_cost(units, occ, kW, kH, 0, true, nullptr, g);
  for (int x = 2; x <= 5; ++x) EXPECT_EQ(at(g, x, 1), 1000) << x;
  // The leader waits: everyone behind it costs 4, and so does the leader itself.
  units[1].blocked_time = 0.5;
  build_occupancy_cost(units, occ, kW, kH, 0, false, nullptr, g);
  EXPECT_EQ(at(g, 5, 1), 8);  // a waiting unit stands
  for (int x = 2; x <= 4; ++x) EXPECT_EQ(at(g, x, 1), 4) << x;
  // A moving unit that already holds its own next cell.
  units[1].blocked_time = 0;
  occ.set(6, 1, 1, 0);
  build_occupancy_cost(units, occ, kW, kH, 0, false, nullptr, g);
  EXPECT_EQ(at(g, 5, 1), 1);
}

TEST(OccupancyCost, ALongWaitingChainCostsFour) {
  // Twelve units in a ring of cells, each moving into the next one's cell.
  std::vector<Unit> units = {tank_at(7, 3, 0)};
  const Cellxy ring[12] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0},
                           {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}};
  for (int i = 0; i < 12; ++i) {
    Unit u = tank_at(ring[i].x, ring[i].y, 0);
    u.path = {ring[i], ring[(i + 1) % 12]};
    units.push_back(u);
  }
  const Occupancy occ = occupied(units);
  CostGrid g;
  build_occupancy_cost(units, occ, kW, kH, 0, false, nullptr, g);
  for (const Cellxy& c : ring) EXPECT_EQ(at(g, c.x, c.y), 4);
}

TEST(OccupancyCost, InfantryShareCellsWithFreeSpots) {
  std::vector<Unit> units = {unit_at(0, 0, 0), unit_at(2, 0, 0), unit_at(3, 0, 0), unit_at(3, 0, 0),
                             unit_at(3, 0, 1)};
  Occupancy occ;
  occ.reset(kW, kH);
  occ.spots.assign(static_cast<std::size_t>(3 * kW * kH), Occupancy::kEmpty);
  occ.spot_user.assign(units.size(), 1);
  for (std::size_t i = 0; i < units.size(); ++i)
    occ.set(units[i].cell_x, units[i].cell_y, static_cast<int>(i), 0);
  CostGrid g;
  build_occupancy_cost(units, occ, kW, kH, 0, false, nullptr, g);
  EXPECT_EQ(at(g, 2, 0), 1);   // one infantry, two free spots
  EXPECT_EQ(at(g, 3, 0), 20);  // full: the hostile one sets the price
}

TEST(OccupancyCost, TheStampResetsOnlyWhatItRaised) {
  std::vector<Unit> units = {tank_at(0, 0, 0), tank_at(2, 0, 1)};
  const Occupancy occ = occupied(units);
  CostGrid& g = occupancy_cost_scratch();
  build_occupancy_cost(units, occ, kW, kH, 0, false, nullptr, g);
  EXPECT_EQ(at(g, 2, 0), 20);
  units[1].cell_x = 5;
  build_occupancy_cost(units, occ, kW, kH, 0, false, nullptr, g);
  EXPECT_EQ(at(g, 2, 0), 1);
  EXPECT_EQ(at(g, 5, 0), 20);
  // A grid of the right size from another caller is filled completely first.
  CostGrid other(static_cast<std::size_t>(kW * kH), 77);
  build_occupancy_cost(units, occ, kW, kH, 0, false, nullptr, other);
  EXPECT_EQ(at(other, 0, 0), 1);
  EXPECT_EQ(at(other, 7, 3), 1);
  EXPECT_EQ(at(other, 5, 0), 20);
  // No such mover: every cell 1. No size: an empty grid.
  build_occupancy_cost(units, occ, kW, kH, 9, false, nullptr, other);
  EXPECT_EQ(at(other, 5, 0), 1);
  build_occupancy_cost(units, occ, 0, kH, 0, false, nullptr, other);
  EXPECT_TRUE(other.empty());
}

struct SpeedFixture {
  std::vector<std::uint8_t> land = std::vector<std::uint8_t>(kW * kH, 0);
  std::vector<std::uint8_t> levels = std::vector<std::uint8_t>(kW * kH, 0);
  std::vector<std::uint8_t> ramps = std::vector<std::uint8_t>(kW * kH, 0);
  std::vector<std::int16_t> bridges = std::vector<std::int16_t>(kW * kH, -1);
  OreField ore{kW, kH};
  MoveSpeedCtx ctx;
  SpeedFixture() {
    ctx.armed = true;
    ctx.speed_land = &land;
    ctx.levels = &levels;
    ctx.ramps = &ramps;
    ctx.ore = &ore;
    ctx.bridge_overlay = &bridges;
    for (auto& row : ctx.land_speed)
      for (float& f : row) f = 1.0f;
    ctx.land_speed[0][1] = 0.9f;  // Clear, Track
    ctx.land_speed[1][1] = 1.0f;  // Road, Track
    ctx.land_speed[2][1] = 0.0f;  // Water, Track: half speed, not a stop
    ctx.land_speed[5][1] = 0.6f;  // ore ground, Track
    ctx.land_speed[7][2] = 0.5f;  // Rough, Wheel
    ctx.tracked_uphill = 0.5;
    ctx.wheeled_downhill = 0.25;
  }
};

TEST(LandSpeed, FactorsByClassSlopeAndDamage) {
  SpeedFixture f;
  Unit tank = tank_at(0, 0, 0);
  tank.speed_type = 1;
  EXPECT_DOUBLE_EQ(land_speed_mult(f.ctx, tank, kW, kH, 1, 0), 0.9f);
  f.ore.set(1, 0, kOreOre, 1, 0);
  EXPECT_DOUBLE_EQ(land_speed_mult(f.ctx, tank, kW, kH, 1, 0), 0.6f);
  f.ramps[1] = 5;  // a steep ore cell keeps its own class
  EXPECT_DOUBLE_EQ(land_speed_mult(f.ctx, tank, kW, kH, 1, 0), 0.9f);
  f.land[2] = 2;
  EXPECT_DOUBLE_EQ(land_speed_mult(f.ctx, tank, kW, kH, 2, 0), 0.5);
  f.bridges[2] = 80;  // an intact low bridge drives like a road
  EXPECT_DOUBLE_EQ(land_speed_mult(f.ctx, tank, kW, kH, 2, 0), 1.0);
  f.bridges[2] = 100;  // a destroyed one does not
  EXPECT_DOUBLE_EQ(land_speed_mult(f.ctx, tank, kW, kH, 2, 0), 0.5);
  f.levels[8] = 1;  // uphill into (0,1)
  EXPECT_DOUBLE_EQ(land_speed_mult(f.ctx, tank, kW, kH, 0, 1), static_cast<double>(0.9f) * 0.5);
  tank.strength = 1;
  tank.max_strength = 2;  // half health with the default yellow condition 0.5
  EXPECT_DOUBLE_EQ(land_speed_mult(f.ctx, tank, kW, kH, 0, 1),
                   static_cast<double>(0.9f) * 0.5 * 0.75);

  Unit jeep = tank_at(3, 1, 0);
  jeep.speed_type = 2;
  f.land[3] = 7;
  EXPECT_DOUBLE_EQ(land_speed_mult(f.ctx, jeep, kW, kH, 3, 0), 0.5);
  f.levels[11] = 2;  // downhill from (3,1) into (3,0)
  EXPECT_DOUBLE_EQ(land_speed_mult(f.ctx, jeep, kW, kH, 3, 0), 0.5 * 0.25);
}

TEST(LandSpeed, InfantryAndUnarmedContexts) {
  SpeedFixture f;
  Unit man = unit_at(0, 0, 0);
  man.speed_type = 0;
  man.strength = 1;
  man.max_strength = 10;
  f.ctx.land_speed[0][0] = 0.3f;
  EXPECT_EQ(land_speed_mult(f.ctx, man, kW, kH, 1, 0), 1.0);
  Unit tank = tank_at(0, 0, 0);
  tank.strength = 1;
  tank.max_strength = 4;
  const MoveSpeedCtx unarmed;
  EXPECT_EQ(land_speed_mult(unarmed, tank, kW, kH, 1, 0), 0.75);
  tank.strength = 4;
  EXPECT_EQ(land_speed_mult(unarmed, tank, kW, kH, 1, 0), 1.0);
}

}  // namespace occupancy_cost_test
}  // namespace qv7engine
