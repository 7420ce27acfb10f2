#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/world/visibility.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

TEST(RevealDisc, CountsAndClips) {
  std::vector<std::uint8_t> e(100, 0), v(100, 0);
  EXPECT_EQ(reveal_disc(e, v, 10, 10, 5, 5, 0), 1);
  EXPECT_EQ(reveal_disc(e, v, 10, 10, 5, 5, 1), 5);
  EXPECT_EQ(reveal_disc(e, v, 10, 10, 5, 5, 2), 13);
  EXPECT_EQ(reveal_disc(e, v, 10, 10, 5, 5, -3), 1);
  std::vector<std::uint8_t> e2(100, 0), v2(100, 0);
  EXPECT_EQ(reveal_disc(e2, v2, 10, 10, 0, 0, 2), 6);  // the quarter inside the map
  EXPECT_EQ(std::count(v2.begin(), v2.end(), 1), 6);
  std::vector<std::uint8_t> small(5, 0);
  EXPECT_EQ(reveal_disc(small, v2, 10, 10, 0, 0, 2), 0);
  EXPECT_EQ(reveal_disc(e2, v2, 10, 10, -50, 3, 2), 0);
  // A huge radius covers the map at once.
  EXPECT_EQ(reveal_disc(e2, v2, 10, 10, -1000000, 5, INT32_MAX), 100);
}

class Shroud : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(20, 20);
  World w{map};
  int unit(int owner, int x, int y, int sight) {
    UnitCombat p;
    p.sight = sight;
    w.add_combat_unit(x, y, owner, p);
    return static_cast<int>(w.units_.size()) - 1;
  }
};

TEST_F(Shroud, OffSeesEverything) {
  const int u = unit(1, 3, 3, 0);
  w.step_visibility();
  EXPECT_TRUE(w.visible_at(0, 10, 10));
  EXPECT_EQ(w.units_[static_cast<std::size_t>(u)].visible_mask, 0xFFFFFFFFu);
  EXPECT_TRUE(w.visible_at(-1, 0, 0));
  EXPECT_TRUE(w.visible_at(7, 0, 0));
}

TEST_F(Shroud, ExploredCellsAndGridReadWhatExploredAtReads) {
  auto per_cell = [&](int house) {
    int n = 0;
    for (int y = 0; y < w.grid_h_; ++y)
      for (int x = 0; x < w.grid_w_; ++x) n += w.explored_at(house, x, y) ? 1 : 0;
    return n;
  };
  w.enable_shroud(true);
  unit(0, 4, 4, 2);
  unit(1, 15, 15, 1);
  w.step_visibility();
  for (const int house : {-1, 0, 1, 7}) {
    SCOPED_TRACE(house);
    EXPECT_EQ(w.explored_cells(house), per_cell(house));
  }
  EXPECT_GT(w.explored_cells(0), 0);
  EXPECT_LT(w.explored_cells(0), 400);
  EXPECT_EQ(w.explored_grid(0), &w.explored_[0]);
  // No such house: every cell reads explored.
  EXPECT_EQ(w.explored_grid(-1), nullptr);
  EXPECT_EQ(w.explored_cells(-1), 400);
  // A grid shorter than the map: the cells past its end read unexplored.
  w.explored_[0].assign(30, 1);
  EXPECT_EQ(w.explored_cells(0), 30);
  EXPECT_EQ(per_cell(0), 30);
  // No grid at all: every cell reads explored.
  w.explored_[0].clear();
  EXPECT_EQ(w.explored_grid(0), nullptr);
  EXPECT_EQ(w.explored_cells(0), 400);
  EXPECT_EQ(per_cell(0), 400);
}

TEST_F(Shroud, SightZeroRevealsOwnCellAndFogForgets) {
  w.enable_shroud(true);
  w.fog_of_war_ = true;
  const int u = unit(0, 4, 4, 0);
  const int enemy = unit(1, 5, 4, 1);
  w.step_visibility();
  EXPECT_TRUE(w.visible_at(0, 4, 4));
  EXPECT_FALSE(w.visible_at(0, 5, 4));
  EXPECT_FALSE(w.visible_at(0, -1, 4));
  // The enemy sees our unit; we do not see the enemy.
  EXPECT_EQ(w.units_[static_cast<std::size_t>(u)].visible_mask, 0b011u);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(enemy)].visible_mask, 0b010u);
  w.units_[static_cast<std::size_t>(u)].cell_x = 10;
  w.step_visibility();
  EXPECT_TRUE(w.explored_at(0, 4, 4));
  EXPECT_FALSE(w.visible_at(0, 4, 4));
  EXPECT_FALSE(w.object_visible_at(0, 4, 4));
  w.fog_of_war_ = false;
  EXPECT_TRUE(w.object_visible_at(0, 4, 4));
}

// A house's sight is the union of its units' discs, however they overlap or leave the map:
// the same cells as marking each disc alone, for clipped, huge, zero and negative sights, on
// a map narrower than a word of cells and on one whose rows span three.
TEST(SightUnion, IsTheUnionOfEveryDiscMarkedAlone) {
  for (const auto& size : {std::pair{20, 20}, std::pair{150, 24}}) {
    const int w = size.first, h = size.second;  // named, not bound: the lambdas below take them
    const qv7assets::MapFile map = testing::flat_map(w, h);
    World world(map);
    std::uint32_t seed = 12345;
    auto next = [&](int n) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    const int kSights[] = {0, 1, 2, 3, 5, 7, 9, 40, -4, 300};
    const auto cells = static_cast<std::size_t>(w * h);
    std::vector<std::vector<std::uint8_t>> want(3, std::vector<std::uint8_t>(cells, 0));
    auto add = [&](int owner, int x, int y, int sight) {
      UnitCombat p;
      p.sight = sight;
      world.add_combat_unit(x, y, owner, p);
      std::vector<std::uint8_t> explored(cells, 0);
      reveal_disc(explored, want[static_cast<std::size_t>(owner)], w, h, x, y, sight);
    };
    for (int k = 0; k < 80; ++k) {
      const int x = next(w + 6) - 3, y = next(h + 6) - 3;
      add(next(2), x, y, k == 79 ? kSights[9] : kSights[next(9)]);
    }
    // House 2 alone: discs whose rows straddle the words of a row.
    for (const int x : {3, 61, 64, 66, 127, 129})
      if (x + 3 < w) add(2, x, 8 + x % 7, 3);
    world.enable_shroud(true);  // after the units, so that every house has its grids
    world.fog_of_war_ = true;
    for (int frame = 0; frame < 2; ++frame) {
      world.step_visibility();
      for (int o = 0; o < 3; ++o)
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            EXPECT_EQ(world.visible_at(o, x, y),
                      want[static_cast<std::size_t>(o)][static_cast<std::size_t>(y * w + x)] != 0)
                << w << " wide, house " << o << " cell " << x << "," << y << " frame " << frame;
    }
  }
}

TEST(SightUnion, StructureSeesTheDiscOfEveryCellOfItsFoot) {
  const int w = 150, h = 40;
  const qv7assets::MapFile map = testing::flat_map(w, h);
  World world(map);
  world.lookup_types_ = {BuildingTypeDef{}};
  const auto cells = static_cast<std::size_t>(w * h);
  std::vector<std::vector<std::uint8_t>> want(2, std::vector<std::uint8_t>(cells, 0));
  struct Foot {
    int owner, x, y, fw, fh, sight;
  };
  // Inside the map, across its edges and corners, wholly off it, on the words' seams, with
  // sights from none (and below none) to more than the map.
  const Foot feet[] = {{0, 10, 10, 3, 2, 5},  {0, 60, 20, 4, 4, 9},   {0, -2, -1, 3, 3, 4},
                       {0, 147, 37, 2, 5, 6}, {0, 62, 30, 3, 1, 0},   {0, 126, 3, 5, 2, -4},
                       {1, 90, 15, 1, 1, 1},  {1, 40, -8, 2, 2, 7},   {1, 200, 5, 2, 2, 3},
                       {1, 100, 30, 6, 3, 40}, {1, 5, 35, 2, 3, 300}};
  for (const Foot& f : feet) {
    world.add_building(0, f.x, f.y, f.fw, f.fh, f.owner, 10, 0, 0, true, f.sight, false);
    std::vector<std::uint8_t> explored(cells, 0);
    for (int y = f.y; y < f.y + f.fh; ++y)
      for (int x = f.x; x < f.x + f.fw; ++x)
        reveal_disc(explored, want[static_cast<std::size_t>(f.owner)], w, h, x, y, f.sight);
  }
  world.enable_shroud(true);
  world.fog_of_war_ = true;
  world.step_visibility();
  for (int o = 0; o < 2; ++o)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(world.visible_at(o, x, y),
                  want[static_cast<std::size_t>(o)][static_cast<std::size_t>(y * w + x)] != 0)
            << "house " << o << " cell " << x << "," << y;
}

TEST_F(Shroud, MapRevealNeedsPowerUnlessUnpowered) {
  BuildingTypeDef radar, plant;
  radar.powered = true;
  radar.power = -50;
  plant.power = 100;
  BuildingTypeDef unpowered;
  w.lookup_types_ = {radar, plant, unpowered};
  w.enable_shroud(true);
  w.add_building(0, 1, 1, 1, 1, 0, 10, 0, 0, true, 1, true);
  w.add_building(1, 3, 3, 1, 1, 0, 10, 0, 0, true, 1, false);
  w.step_visibility();
  EXPECT_EQ(w.map_reveal_[0], 1);
  EXPECT_TRUE(w.visible_at(0, 19, 19));
  w.blackout_frames_[0] = 30;
  w.step_visibility();
  EXPECT_EQ(w.map_reveal_[0], 0);
  EXPECT_FALSE(w.visible_at(0, 19, 19));
  EXPECT_TRUE(w.explored_at(0, 19, 19));
  w.add_building(2, 6, 6, 1, 1, 0, 10, 0, 0, true, 1, true);
  w.step_visibility();
  EXPECT_EQ(w.map_reveal_[0], 1);
  w.reshroud_house(0);
  EXPECT_TRUE(w.explored_at(0, 19, 19));  // a revealed map stays
  w.map_reveal_[0] = 0;
  w.reshroud_house(0);
  EXPECT_FALSE(w.explored_at(0, 19, 19));
}

TEST_F(Shroud, AlliesShareOneStepOnly) {
  for (int h = 0; h < 3; ++h) w.set_house(h, HouseRec{0, h, "", h, true, false});
  w.enable_shroud(true);
  w.set_pair_alliance(0, 1, true);
  w.set_pair_alliance(1, 2, true);
  unit(0, 2, 2, 1);
  unit(1, 10, 10, 1);
  unit(2, 17, 17, 1);
  w.step_visibility();
  EXPECT_TRUE(w.visible_at(0, 10, 10));
  EXPECT_TRUE(w.visible_at(1, 2, 2));
  EXPECT_TRUE(w.visible_at(1, 17, 17));
  EXPECT_FALSE(w.visible_at(0, 17, 17));  // not through house 1 in the same frame
  EXPECT_FALSE(w.visible_at(2, 2, 2));
}

TEST_F(Shroud, DefeatedHumanWatches) {
  w.enable_shroud(true);
  w.house_defeated_ = {1, 0, 0};
  w.step_visibility();
  EXPECT_TRUE(w.visible_at(0, 19, 0));
  EXPECT_FALSE(w.visible_at(1, 19, 0));
  w.enable_shroud(false);
  EXPECT_TRUE(w.explored_[0].empty());
  w.reveal_all_house(9);  // nothing for a house out of range
}

TEST_F(Shroud, RevealSourceAndAll) {
  w.enable_shroud(true);
  w.reveal_source(1, 5, 5, 1);
  EXPECT_TRUE(w.visible_at(1, 5, 6));
  EXPECT_FALSE(w.visible_at(1, 5, 7));
  w.reveal_all_house(2);
  EXPECT_TRUE(w.explored_at(2, 19, 19));
}

TEST(Playfield, EntersOnceAndBuildingsUseTheirCentre) {
  const auto map = testing::flat_map(40, 40);
  World w(map);
  EXPECT_TRUE(w.cell_in_playfield(0, 0));
  UnitCombat p;
  w.add_combat_unit(0, 0, 0, p);
  w.add_combat_unit(15, 15, 0, p);
  w.set_playfield(true, true, 20, 2, 3, 10, 10);
  EXPECT_FALSE(w.units_[0].tgt.in_playfield);
  EXPECT_TRUE(w.units_[1].tgt.in_playfield);
  EXPECT_FALSE(w.cell_in_playfield(0, 0));
  w.units_[0].cell_x = 15;
  w.units_[0].cell_y = 15;
  w.step_playfield();
  EXPECT_TRUE(w.units_[0].tgt.in_playfield);
  w.units_[0].cell_x = 0;
  w.units_[0].cell_y = 0;
  w.step_playfield();
  EXPECT_TRUE(w.units_[0].tgt.in_playfield);
  const int b = w.add_building(0, 14, 14, 2, 2, 0, 10, 0, 0, true, 0, false);
  EXPECT_TRUE(w.buildings_[static_cast<std::size_t>(b)].in_playfield);
  const int far = w.add_building(0, 0, 0, 2, 2, 0, 10, 0, 0, true, 0, false);
  EXPECT_FALSE(w.buildings_[static_cast<std::size_t>(far)].in_playfield);
}

// A unit's detection mask holds the houses whose sight grid (this frame's sight under fog, the
// explored cells without) shows its cell, and every house without a grid: for a few houses,
// read off one sweep of the grids; for many, grid by grid. Units off the map are detected only
// by the houses without a grid.
TEST(DetectionMasks, AreTheHousesWhoseGridShowsTheUnitsCell) {
  constexpr int kW = 37, kH = 29;
  const qv7assets::MapFile map = testing::flat_map(kW, kH);
  int seen = 0;
  for (const int houses : {3, 8, 12})
    for (const bool fog : {true, false})
      for (const bool blind_house : {false, true}) {
        World world(map);
        if (houses != World::kDefaultHouseCount)
          for (int h = 0; h < houses; ++h) world.set_house(h, HouseRec{h, h, "", h, true, false});
        world.ally_reveal_ = false;
        std::uint32_t seed = 777u + static_cast<std::uint32_t>(houses);
        auto next = [&](int n) {
          seed = seed * 1103515245u + 12345u;
          return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
        };
        for (int k = 0; k < 400; ++k) {
          UnitCombat p;
          p.sight = next(6);
          world.add_combat_unit(next(kW), next(kH), next(houses), p);
        }
        world.enable_shroud(true);
        world.fog_of_war_ = fog;
        if (blind_house) {
          world.explored_[1].clear();
          world.visible_[1].clear();
        }
        world.step_visibility();
        // Some units stand off the map once sight is marked.
        for (std::size_t k = 0; k < world.units_.size(); k += 37) world.units_[k].cell_x = kW + 3;
        world.step_visibility();
        const auto& grids = fog ? world.visible_ : world.explored_;
        for (const Unit& u : world.units_) {
          std::uint32_t want = 0;
          const bool on = u.cell_x >= 0 && u.cell_x < kW && u.cell_y >= 0 && u.cell_y < kH;
          for (int h = 0; h < houses; ++h) {
            const auto& g = grids[static_cast<std::size_t>(h)];
            if (g.empty() || (on && g[static_cast<std::size_t>(u.cell_y * kW + u.cell_x)] != 0))
              want |= 1u << h;
          }
          ASSERT_EQ(u.visible_mask, want) << houses << " houses, fog " << fog;
          seen += want != 0 && want != (1u << houses) - 1 ? 1 : 0;
        }
      }
  EXPECT_GT(seen, 1000);  // most masks are neither empty nor full
}

}  // namespace
}  // namespace qv7engine
