#include "render/iso_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/world/world.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/terrain_kit.h"

namespace terrain_draw_test {

using namespace qv7engine;
using namespace qv7test;
using qv7assets::MapFile;
using qv7assets::Palette;

constexpr Rgb kBackground{1, 2, 3};

Rgb colour(int index) {
  const Palette p = kit_palette();
  return {p[index].r, p[index].g, p[index].b};
}

// The centre of a cell's diamond on screen.
std::pair<int, int> centre(int x, int y, int level, Camera cam) {
  return {(x - y) * 30 + cam.x + 30, (x + y) * 15 - level * 15 + cam.y + 15};
}

class TerrainDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_terrain_caches();
    canvas.clear(kBackground.r, kBackground.g, kBackground.b);
  }
  void TearDown() override { reset_terrain_caches(); }

  int32_t draw(const MapFile& map, Camera cam, const World* world = nullptr, int house = 0) {
    return draw_terrain(canvas.renderer(), cache, map, theater, pal, cam, canvas.width(), canvas.height(),
                        world, house);
  }
  Rgb at_centre(int x, int y, int level, Camera cam) {
    const auto [px, py] = centre(x, y, level, cam);
    return canvas.at(px, py);
  }

  SoftCanvas canvas{480, 300};
  TextureCache cache{canvas.renderer()};
  Palette pal = kit_palette();
  Theater theater = kit_theater();
};

TEST_F(TerrainDraw, EmptyMapDrawsNothing) {
  const MapFile map = map_of({});
  EXPECT_EQ(draw(map, {}), 0);
  EXPECT_EQ(canvas.count({0, 0, 480, 300}, kBackground), 480 * 300);
}

TEST_F(TerrainDraw, HigherRecordOfACellCoversTheLowerOne) {
  // Listed high first; the lower one must still go down first.
  const MapFile map = map_of({{5, 5, kKitRough, 0, 1}, {5, 5, kKitWater, 0, 0}});
  const Camera cam{100, -100};  // level 0 box at (100, 50), level 1 at (100, 35)
  EXPECT_EQ(draw(map, cam), 2);
  EXPECT_EQ(canvas.at(130, 55), colour(kIxRough));  // where the two diamonds overlap
  EXPECT_EQ(canvas.at(130, 40), colour(kIxRough));
  EXPECT_EQ(canvas.at(130, 75), colour(kIxWater));
}

TEST_F(TerrainDraw, CliffFaceOverTheCellsBehindUnderTheCellsInFront) {
  const MapFile map = map_of({
      {4, 4, kKitClear, 0, 0},  // behind the cliff: its face hides it
      {5, 4, kKitWater, 0, 0},  // behind, to the right: partly hidden
      {5, 5, kKitCliff, 0, 0},
      {5, 6, kKitRough, 0, 2},  // in front but high: over the face's left part
      {6, 6, kKitWater, 0, 0},
  });
  const Camera cam{100, -100};  // (5,5)'s box at (100, 50); its face fills (100, 20) to (160, 50)
  EXPECT_EQ(draw(map, cam), 5);
  EXPECT_EQ(at_centre(4, 4, 0, cam), colour(kIxCliffFace));
  EXPECT_EQ(canvas.at(145, 45), colour(kIxCliffFace));  // over (5,4)'s left corner
  EXPECT_EQ(canvas.at(115, 45), colour(kIxRough));
  EXPECT_EQ(at_centre(5, 4, 0, cam), colour(kIxWater));  // right of the face
  EXPECT_EQ(at_centre(5, 5, 0, cam), colour(kIxCliff));
  EXPECT_EQ(at_centre(6, 6, 0, cam), colour(kIxWater));
  // The face's right half whole, and nothing above the face.
  EXPECT_EQ(canvas.count({130, 20, 30, 30}, colour(kIxCliffFace)), 30 * 30);
  EXPECT_EQ(canvas.count({100, 0, 60, 20}, colour(kIxCliffFace)), 0);
}

TEST_F(TerrainDraw, FaceOfACellBelowTheViewStillReachesIntoIt) {
  // The tall extra rises 45 pixels: its cell box starts 20 pixels below the view.
  const MapFile map = map_of({{5, 5, kKitTall, 0, 0}});
  const Camera cam{100, 300 - 150 + 20};
  EXPECT_EQ(draw(map, cam), 0);  // the tile itself is out of view
  EXPECT_EQ(canvas.count({100, 275, 60, 25}, colour(kIxTallExtra)), 60 * 25);
  // Not where the house has not explored it.
  World world{map};
  world.enable_shroud(true);
  canvas.clear(kBackground.r, kBackground.g, kBackground.b);
  EXPECT_EQ(draw(map, cam, &world, 0), 0);
  EXPECT_EQ(canvas.count({100, 275, 60, 25}, colour(kIxTallExtra)), 0);
}

TEST_F(TerrainDraw, OnlyTilesInTheViewAreDrawn) {
  const MapFile map = block_map(
      0, 0, 30, 30, [](int x, int y) { return (x + 2 * y) % 4; }, [](int x, int y) { return (x * y) % 5; });
  for (const Camera cam :
       {Camera{0, 0}, Camera{240, -200}, Camera{-500, -300}, Camera{900, -100}, Camera{5000, 0}}) {
    int expected = 0;
    for (const auto& c : map.cells) {
      const int sx = (c.x - c.y) * 30 + cam.x, sy = (c.x + c.y) * 15 - c.level * 15 + cam.y;
      expected += sx + 60 > 0 && sx < 480 && sy + 30 > 0 && sy < 300;
    }
    EXPECT_EQ(draw(map, cam), expected) << cam.x << "," << cam.y;
  }
  EXPECT_EQ(draw(map, {5000, 0}), 0);
}

TEST_F(TerrainDraw, LevelsOfTheMapReachTheView) {
  // A cell ten levels up whose diagonal lies below the view.
  const MapFile map = map_of({{20, 20, kKitRough, 0, 10}, {10, 10, kKitWater, 0, 0}});
  const Camera cam{200, -200};  // diagonal 40 at y 400; lifted to 250
  EXPECT_EQ(draw(map, cam), 2);
  EXPECT_EQ(at_centre(20, 20, 10, cam), colour(kIxRough));
}

TEST_F(TerrainDraw, AfterTheCacheIsClearedEveryTileTextureIsMadeAgain) {
  // The rough cell lies far outside the view; its texture is made all the same.
  const MapFile map = map_of({{5, 5, kKitWater, 0, 0}, {30, 2, kKitRough, 0, 0}});
  const Camera cam{100, -100};
  ASSERT_EQ(draw(map, cam), 1);
  const uint64_t builds = g_terrain_builds;
  cache.clear();
  ASSERT_EQ(cache.size(), 0u);
  canvas.clear(kBackground.r, kBackground.g, kBackground.b);
  EXPECT_EQ(draw(map, cam), 1);
  EXPECT_EQ(g_terrain_builds, builds + 1);
  EXPECT_EQ(at_centre(5, 5, 0, cam), colour(kIxWater));
  for (const TerrainSlot& s : terrain_list(cache, map, theater, pal).slots) EXPECT_NE(s.texture, nullptr);
  EXPECT_NE(cache.peek("rough01.tem#0"), nullptr);
  // Drawn again, nothing is rebuilt.
  EXPECT_EQ(draw(map, cam), 1);
  EXPECT_EQ(g_terrain_builds, builds + 1);
}

class TerrainShroud : public TerrainDraw {
 protected:
  // A flat 8 by 8 block of clear ground; house 0 has explored (2,2) and (3,3) and sees (3,3).
  void SetUp() override {
    TerrainDraw::SetUp();
    world.enable_shroud(true);
    world.reveal_source(0, 2, 2, 0);
    world.step_visibility();  // (2,2) stays explored, no longer seen
    world.reveal_source(0, 3, 3, 0);
  }
  MapFile map = block_map(0, 0, 8, 8, [](int, int) { return kKitClear; }, [](int, int) { return 0; });
  World world{map};
  const Camera cam{200, 20};
};

TEST_F(TerrainShroud, UnexploredLeftOutUnseenDrawnPlainWithoutFog) {
  ASSERT_TRUE(world.explored_at(0, 2, 2));
  ASSERT_FALSE(world.visible_at(0, 2, 2));
  ASSERT_TRUE(world.visible_at(0, 3, 3));
  EXPECT_EQ(draw(map, cam, &world, 0), 2);
  EXPECT_EQ(at_centre(2, 2, 0, cam), colour(kIxClear));
  EXPECT_EQ(at_centre(3, 3, 0, cam), colour(kIxClear));
  EXPECT_EQ(at_centre(4, 4, 0, cam), kBackground);
  EXPECT_EQ(at_centre(1, 1, 0, cam), kBackground);
  // Another house has explored nothing.
  canvas.clear(kBackground.r, kBackground.g, kBackground.b);
  EXPECT_EQ(draw(map, cam, &world, 1), 0);
  EXPECT_EQ(at_centre(3, 3, 0, cam), kBackground);
}

TEST_F(TerrainShroud, FogDarkensUnseenCellsByHalf) {
  world.fog_of_war_ = true;
  EXPECT_EQ(draw(map, cam, &world, 0), 2);
  const Rgb plain = colour(kIxClear);
  const Rgb dim = at_centre(2, 2, 0, cam);
  for (auto [got, full] : {std::pair{dim.r, plain.r}, std::pair{dim.g, plain.g}, std::pair{dim.b, plain.b}})
    EXPECT_LE(std::abs(int(got) - int(full) * 127 / 255), 1) << int(got) << " of " << int(full);
  EXPECT_NE(dim, plain);
  EXPECT_EQ(at_centre(3, 3, 0, cam), plain);
  EXPECT_EQ(at_centre(4, 4, 0, cam), kBackground);
}

TEST_F(TerrainShroud, WithoutShroudOrWorldEverythingShows) {
  MapFile open_map = map;
  World open{open_map};
  open.fog_of_war_ = true;  // fog alone changes nothing
  const int32_t all = draw(map, cam);
  EXPECT_EQ(all, 64);
  EXPECT_EQ(draw(map, cam, &open, 0), all);
  EXPECT_EQ(at_centre(4, 4, 0, cam), colour(kIxClear));
}

}  // namespace terrain_draw_test
