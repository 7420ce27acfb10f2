// Drawing the map dressing: frame choice and shadows, textures kept in the objects and rebuilt
// after the cache is cleared, idle animations of terrain objects, walls and unexplored cells.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/texture_cache.h"
#include "engine/world/world.h"
#include "render/local_house.h"
#include "render/map_pals.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "tests/app/soft_canvas.h"
#include "tests/engine/world_fixture.h"
#include "tests/render/sprite_fixture.h"

namespace pres_map_draw_test {

using qv7engine::PresMap;

// Gives each frame its own colour index, from 1 to n, leaving 0 for the empty part around the 4 ×
// 4 block.
std::shared_ptr<const qv7assets::ShpFile> frames_sprite(int n) {
  std::vector<qv7rendertest::SolidFrame> f;
  for (int i = 0; i < n; ++i) f.push_back({0, 0, 4, 4, std::uint8_t(i + 1)});
  return std::make_shared<const qv7assets::ShpFile>(qv7rendertest::solid_sprite(8, 8, f));
}

// Draws into a software canvas and judges the result by which textures end up in the cache. A
// texture's key is the object's key plus the frame number, with "sh" before the number for a
// shadow.
class PresMapDraw : public ::testing::Test {
 protected:
  PresMapDraw() : map_(qv7engine::testing::flat_map(20, 20)), world_(map_), canvas_(400, 300), cache_(canvas_.renderer()) {
    for (std::size_t i = 0; i < pal_.colors.size(); ++i) pal_.colors[i] = {std::uint8_t(i), 0, 0, 255};
    // The palettes are reached through global pointers to a fixture member, so the destructor must
    // reset them before pal_ goes away.
    qv7engine::g_map_pals = {&pal_, &pal_, &pal_};
    qv7engine::g_local_house = 0;
    qv7engine::g_pres_tick = 0;
  }
  ~PresMapDraw() override {
    qv7engine::g_map_pals = {nullptr, nullptr, nullptr};
    qv7engine::g_pres_tick = 0;
  }
  PresMap::Obj obj(int n, int x = 3, int y = 3) {
    PresMap::Obj o;
    o.shp = frames_sprite(n);
    o.x = x;
    o.y = y;
    o.key = "terr:T";
    o.shadow = true;
    return o;
  }
  void draw(const PresMap::Obj& o) { dressing_.draw(canvas_.renderer(), cache_, world_, o, cam_, 400, 300); }

  qv7assets::Palette pal_;
  qv7assets::MapFile map_;
  qv7engine::World world_;
  // The cache is built from this canvas's renderer, so the canvas has to be declared first.
  qv7test::SoftCanvas canvas_;
  qv7engine::TextureCache cache_;
  PresMap dressing_;
  qv7engine::Camera cam_{100, 0};
};

// The first half of a sprite's frames are drawable and the second half are their shadows. With 8
// frames, frame 7 is held to 3 and its shadow is 3 + 4 = 7. With 3 frames the half is 1, so frame
// 2 becomes 0 and its shadow is 1.
TEST_F(PresMapDraw, FramesPastTheFirstHalfShowTheLastDrawable) {
  PresMap::Obj o = obj(8);
  o.frame = 7;
  draw(o);
  EXPECT_NE(cache_.peek("terr:T:3"), nullptr);
  EXPECT_NE(cache_.peek("terr:T:sh7"), nullptr);
  EXPECT_EQ(cache_.peek("terr:T:7"), nullptr);
  PresMap::Obj three = obj(3);
  three.key = "terr:S";
  three.frame = 2;
  draw(three);
  EXPECT_NE(cache_.peek("terr:S:0"), nullptr);
  EXPECT_NE(cache_.peek("terr:S:sh1"), nullptr);
}

TEST_F(PresMapDraw, TexturesAreRebuiltAfterTheCacheIsCleared) {
  PresMap::Obj o = obj(8);
  draw(o);
  ASSERT_EQ(o.tex.size(), 8u);
  EXPECT_NE(o.tex[0], nullptr);
  // The object remembers the cache generation its texture pointers belong to. Clearing the cache
  // changes the generation, which tells the next draw that those pointers are stale and must be
  // fetched again.
  const std::uint64_t before = o.cache_id;
  cache_.clear();
  EXPECT_NE(cache_.generation(), before);
  draw(o);
  EXPECT_EQ(o.cache_id, cache_.generation());
  EXPECT_EQ(o.tex[0], cache_.peek("terr:T:0"));
}

TEST_F(PresMapDraw, UnexploredCellsShowNothing) {
  world_.enable_shroud(true);
  PresMap::Obj o = obj(8);
  draw(o);
  // An empty cache shows that the object was skipped before any texture was made, not merely drawn
  // unseen.
  EXPECT_EQ(cache_.size(), 0u);
}

TEST_F(PresMapDraw, AnimatedTreesPlayOncePerStart) {
  PresMap::Obj o = obj(8);
  o.animated = true;
  o.anim_rate = 3;
  o.anim_prob = 1;
  // The list holds a copy, so the animation's progress has to be read from terrain_[0] and not
  // from o.
  dressing_.terrain_ = {o};
  std::vector<int> frames;
  for (int t = 1; t <= 14; ++t) {
    qv7engine::g_pres_tick = t;
    dressing_.draw_ground(canvas_.renderer(), cache_, world_, cam_, 400, 300);
    frames.push_back(dressing_.terrain_[0].anim_frame);
  }
  // Starts on the first idle tick, shows frames 0..3 three ticks each, then idles one tick.
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, -1, 0}));
  // With a probability of 0 an idle tree stays at -1, however far the tick has moved on.
  dressing_.terrain_[0].anim_prob = 0;
  dressing_.terrain_[0].anim_frame = -1;
  qv7engine::g_pres_tick = 1000;
  dressing_.draw_ground(canvas_.renderer(), cache_, world_, cam_, 400, 300);
  EXPECT_EQ(dressing_.terrain_[0].anim_frame, -1);
}

TEST_F(PresMapDraw, DestroyedWallsVanishAndDamagedOnesMoveOn) {
  PresMap::Obj wall = obj(64, 5, 5);
  wall.key = "ovl:W";
  wall.kind = 2;
  wall.overlay = 0;
  wall.frame = 2;
  wall.shadow = false;
  dressing_.overlays_ = {wall};
  // Walls are keyed by y × 1000 + x, here 5005, while the world's wall damage is indexed by y ×
  // grid_w_ + x. Both must name the same cell for the draw to connect them.
  dressing_.walls_[5 * 1000 + 5] = 0;
  world_.crush_wall_.assign(std::size_t(world_.grid_w_ * world_.grid_h_), 0);
  // A value of 2 makes the wall vanish, so no texture is made. Back at 0, the same wall is drawn
  // with its own frame 2.
  world_.crush_wall_[std::size_t(5 * world_.grid_w_ + 5)] = 2;
  dressing_.draw_ground(canvas_.renderer(), cache_, world_, cam_, 400, 300);
  EXPECT_EQ(cache_.size(), 0u);
  world_.crush_wall_[std::size_t(5 * world_.grid_w_ + 5)] = 0;
  dressing_.draw_ground(canvas_.renderer(), cache_, world_, cam_, 400, 300);
  EXPECT_NE(cache_.peek("ovl:W:2"), nullptr);
}

}  // namespace pres_map_draw_test
