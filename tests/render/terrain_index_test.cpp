/*
 * Checks the sorted index over a map's records and the walk that picks the cells whose screen
 * boxes meet a view. map_index puts record numbers into drawing order, and for_each_visible_cell
 * hands each record it picks to a callback with its screen position. The walk is compared with a
 * plain scan over the same order, so the order itself has tests of its own. The index is kept
 * between calls, which is why the caches are reset around each test.
 */
#include "render/terrain_index.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "render/iso_renderer.h"
#include "tests/render/terrain_kit.h"

namespace terrain_index_test {

using namespace qv7engine;
using qv7assets::MapCell;
using qv7assets::MapFile;

class TerrainIndex : public ::testing::Test {
 protected:
  // The index knows its map by address, record count and storage. A map local to a later test
  // could match an earlier one in these, so nothing may carry over.
  void SetUp() override { reset_terrain_caches(); }
  void TearDown() override { reset_terrain_caches(); }
};

TEST_F(TerrainIndex, OrderIsDiagonalThenLevelThenX) {
  const MapFile map = qv7test::map_of({
      {3, 1, 0, 0, 0},  // 0: diagonal 4
      {1, 3, 0, 0, 0},  // 1: diagonal 4, smaller x
      {2, 2, 0, 0, 1},  // 2: diagonal 4, higher
      {0, 1, 0, 0, 0},  // 3: diagonal 1
      {5, 5, 0, 0, 3},  // 4: diagonal 10
      {2, 1, 0, 0, 0},  // 5: diagonal 3
  });
  const MapIndex& idx = map_index(map);
  // Record 3 lies on diagonal 1 and record 5 on 3. On diagonal 4, level 0 puts records 1 and 0
  // first, by x, then record 2 at level 1.
  EXPECT_EQ(idx.order, (std::vector<uint32_t>{3, 5, 1, 0, 2, 4}));
  // Entry d - min_diagonal of start is where diagonal d begins in order. Diagonal 4 is entry 3, so
  // its records are order[2] to order[4]; unused diagonal 2 has 1 on both sides.
  EXPECT_EQ(idx.min_diagonal, 1);
  // Diagonals 1 to 11: one entry each, the last being the record count.
  EXPECT_EQ(idx.start, (std::vector<int32_t>{0, 1, 1, 2, 5, 5, 5, 5, 5, 5, 6}));
  EXPECT_EQ(idx.max_level, 3);
  EXPECT_EQ(idx.map, &map);
  EXPECT_EQ(idx.count, 6u);
  EXPECT_EQ(idx.base, map.cells.data());
}

TEST_F(TerrainIndex, TwoRecordsOfOneCellKeepFileOrder) {
  const MapFile map = qv7test::map_of({{4, 4, 1, 0, 0}, {4, 4, 2, 0, 0}, {3, 5, 0, 0, 0}});
  // All three lie on diagonal 8 at level 0, so the smaller x of record 2 wins and the equal pair
  // must stay stable.
  EXPECT_EQ(map_index(map).order, (std::vector<uint32_t>{2, 0, 1}));
}

TEST_F(TerrainIndex, EmptyMapHasNothing) {
  const MapFile map = qv7test::map_of({});
  const MapIndex& idx = map_index(map);
  EXPECT_TRUE(idx.order.empty());
  // Not even the closing entry exists, so a walk has to notice the empty map before it reads
  // start.
  EXPECT_TRUE(idx.start.empty());
  EXPECT_EQ(idx.max_level, 0);
  EXPECT_EQ(idx.base, nullptr);
  int calls = 0;
  for_each_visible_cell(map, {}, 1280, 720, 48, [&](const MapCell&, int32_t, int32_t) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST_F(TerrainIndex, RebuiltForAnotherMapOrChangedRecords) {
  MapFile a = qv7test::map_of({{2, 2, 0, 0, 0}, {1, 1, 0, 0, 0}});
  const MapFile b = qv7test::map_of({{1, 1, 0, 0, 0}, {2, 2, 0, 0, 0}, {0, 0, 0, 0, 5}});
  EXPECT_EQ(map_index(a).order, (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(map_index(b).order, (std::vector<uint32_t>{2, 0, 1}));
  EXPECT_EQ(map_index(b).max_level, 5);
  EXPECT_EQ(map_index(a).order, (std::vector<uint32_t>{1, 0}));
  a.cells.push_back({0, 0, 0, 0, 0});
  EXPECT_EQ(map_index(a).order, (std::vector<uint32_t>{2, 1, 0}));
  // Same count, new storage: the records are read again.
  std::vector<MapCell> moved = {{5, 5, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0}};
  a.cells = std::move(moved);
  // This order equals the one before the swap, so it can't reveal a stale index. The size of start
  // can: diagonals 0 to 10 plus the closing entry make 12, where the old records gave 6.
  EXPECT_EQ(map_index(a).order, (std::vector<uint32_t>{2, 1, 0}));
  EXPECT_EQ(map_index(a).min_diagonal, 0);
  EXPECT_EQ(map_index(a).start.size(), 12u);
}

using Seen = std::vector<std::tuple<const MapCell*, int32_t, int32_t>>;

// The results hold pointers into map.cells, so a comparison checks which records came, their order
// and their positions; the map must outlive them.
Seen walk(const MapFile& map, Camera cam, int w, int h, int margin) {
  Seen out;
  for_each_visible_cell(map, cam, w, h, margin,
                        [&](const MapCell& c, int32_t sx, int32_t sy) { out.emplace_back(&c, sx, sy); });
  return out;
}

// Every record in drawing order whose grown box overlaps the view, found the slow way.
Seen every_overlapping(const MapFile& map, Camera cam, int w, int h, int m) {
  Seen out;
  for (uint32_t r : map_index(map).order) {
    const MapCell& c = map.cells[r];
    const int32_t sx = (c.x - c.y) * 30 + cam.x;
    const int32_t sy = (c.x + c.y) * 15 - c.level * 15 + cam.y;
    // The comparisons are strict: a box that merely touches the grown view, such as sx = -60 with
    // no margin, is left out.
    if (sx + 60 + m > 0 && sy + 30 + m > 0 && sx - m < w && sy - m < h) out.emplace_back(&c, sx, sy);
  }
  return out;
}

TEST_F(TerrainIndex, VisibleWalkFindsExactlyTheOverlappingBoxes) {
  const MapFile map = qv7test::block_map(
      0, 0, 24, 24, [](int, int) { return 0; },
      [](int x, int y) { return (x * 5 + y * 3) % 9 == 0 ? 8 : (x + y) % 3; });
  int cases = 0;
  for (int margin : {0, 1, 48}) {
    for (int cx = -900; cx <= 900; cx += 113) {
      for (int cy = -900; cy <= 300; cy += 71) {
        const Camera cam{cx, cy};
        ASSERT_EQ(walk(map, cam, 320, 200, margin), every_overlapping(map, cam, 320, 200, margin))
            << cx << "," << cy << " margin " << margin;
        ++cases;
      }
    }
  }
  // Guards against loops that compare nothing; 3 margins, 16 values of cx and 17 of cy make 816
  // cases.
  EXPECT_GT(cases, 100);
}

TEST_F(TerrainIndex, MarginReachesThatFarOutsideEveryEdge) {
  // One cell, its box at the origin; the camera moves it around a 200 by 100 view.
  const MapFile map = qv7test::map_of({{0, 0, 0, 0, 0}});
  struct Case {
    int sx, sy;
    bool with_48, with_0;
  };
  // With the cell at (0, 0) and level 0, the camera offset is the box's own corner. At the left
  // edge -107 + 60 + 48 leaves 1 and is seen, while -108 leaves 0 and is not.
  const Case cases[] = {
      {-60 - 47, 10, true, false}, {-60 - 48, 10, false, false},  // left
      {200 + 47, 10, true, false}, {200 + 48, 10, false, false},  // right
      {50, -30 - 47, true, false}, {50, -30 - 48, false, false},  // top
      {50, 100 + 47, true, false}, {50, 100 + 48, false, false},  // bottom
      {-59, -29, true, true},      {199, 99, true, true},          // one pixel inside
      {-60, 10, true, false},      {200, 10, true, false},         // touching an edge
  };
  for (const Case& c : cases) {
    EXPECT_EQ(walk(map, {c.sx, c.sy}, 200, 100, 48).size(), c.with_48 ? 1u : 0u) << c.sx << "," << c.sy;
    EXPECT_EQ(walk(map, {c.sx, c.sy}, 200, 100, 0).size(), c.with_0 ? 1u : 0u) << c.sx << "," << c.sy;
  }
  // The margin widens the test only; the position handed on is still the true corner of the box.
  const Seen one = walk(map, {-100, 140}, 200, 100, 48);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(std::get<1>(one[0]), -100);
  EXPECT_EQ(std::get<2>(one[0]), 140);
}

TEST_F(TerrainIndex, HighCellBelowTheViewIsLiftedIntoIt) {
  // Diagonal 40 lies at y 600, below a 500 pixel view; ten levels lift the box to 450.
  const MapFile map = qv7test::map_of({{20, 20, 0, 0, 10}, {21, 20, 0, 0, 0}, {1, 1, 0, 0, 0}});
  const Seen seen = walk(map, {0, 0}, 1280, 500, 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(std::get<0>(seen[0]), &map.cells[2]);
  EXPECT_EQ(std::get<0>(seen[1]), &map.cells[0]);
  EXPECT_EQ(std::get<2>(seen[1]), 450);
}

}  // namespace terrain_index_test
