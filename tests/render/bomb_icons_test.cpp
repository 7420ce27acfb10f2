/*
 * Draws the bomb icons of units and buildings onto a small software canvas and reads the pixels
 * back. The fixture holds the canvas, texture cache, world, unit list and camera. A test sets the
 * units or buildings and, where timing matters, the world's frame counter, calls draw, then asks
 * which bomb frame's colour is at a pixel or how much bare ground is left. What was drawn stays
 * until clear is called, so a test that draws again at the same place has to clear first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "render/pip_art.h"
#include "render/unit_pips.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/pip_fixture.h"

namespace bomb_icons_test {

using namespace qv7engine;
using qv7rendertest::kBombIndex;
using qv7rendertest::kPipGround;
using qv7rendertest::pip_colour;
using qv7test::Rgb;

class BombIcons : public ::testing::Test {
 protected:
  // Members are built in the order they are declared below: canvas_ before the cache that takes
  // its renderer, and map_ before world_.
  BombIcons() : canvas_(240, 200), cache_(canvas_.renderer()), world_(map_) { clear(); }
  void clear() { canvas_.clear(kPipGround.r, kPipGround.g, kPipGround.b); }
  void draw() { draw_bomb_icons(canvas_.renderer(), cache_, world_, units_, cam_); }
  // A unit seen by house 0 at cell (3, 1) carrying a bomb due at `frame`.
  static Unit bomber(std::int64_t frame) {
    Unit u;
    u.cell_x = 3;
    u.cell_y = 1;
    u.bomb_frame = frame;
    return u;
  }
  // The bomb frame drawn at (x, y), -1 when none.
  int frame_at(int x, int y) const {
    for (int f = 0; f < 12; ++f)
      if (canvas_.at(x, y) == pip_colour(kBombIndex + f)) return f;
    return -1;
  }
  int ground_pixels() const { return canvas_.count({0, 0, 240, 200}, kPipGround); }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::MapFile map_ = qv7rendertest::pip_map();
  World world_;
  std::vector<Unit> units_;
  Camera cam_{100, 50};
  qv7rendertest::PipArtScope art_;
};

// Cell (3, 1) on the ground: (100 + 30 + 60, 50 - 19 + 60).
constexpr int kUnitX = 190;
// The last terms come from the cell: (3 - 1) * 30 = 60 across and (3 + 1) * 15 = 60 down.
constexpr int kUnitY = 91;

TEST_F(BombIcons, TheStageCountsDownOverFourHundredAndFiftyFrames) {
  struct Case {
    std::uint64_t now;
    std::int64_t due;
    int frame;
  };
  // With r frames to go, held to 0 to 450, the stage is 5 - r * 6 / 451 in whole division. The
  // frame is twice the stage, plus 1 while bit 3 of the counter is set, as in 8 and 15 but not 16.
  // In the last row r * 6 would not fit a signed 64-bit value, so r cannot be multiplied before it
  // is limited.
  const Case cases[] = {
      {0, 450, 0},        // 450 or more to go: stage 0
      {0, 100000, 0},
      {0, 376, 0},        // 376 * 6 / 451 = 5
      {0, 375, 2},        // 4: stage 1
      {0, 76, 8},         // 1: stage 4
      {0, 75, 10},        // 75 or fewer: stage 5
      {0, 0, 10},
      {100, 20, 10},      // overdue
      {8, 8 + 75, 11},    // bit 3 of the frame counter blinks
      {15, 15 + 450, 1},
      {16, 16 + 450, 0},
      {std::uint64_t{1} << 40, std::int64_t{1} << 62, 0},  // a far-off frame stays stage 0
  };
  for (const Case& c : cases) {
    clear();
    world_.ability_frame_ = c.now;
    units_ = {bomber(c.due)};
    draw();
    EXPECT_EQ(frame_at(kUnitX, kUnitY), c.frame) << c.now << " " << c.due;
    EXPECT_NE(cache_.peek("w6bomb:" + std::to_string(c.frame)), nullptr) << c.due;
  }
}

TEST_F(BombIcons, FewerThanTwelveFramesWrap) {
  art_.art().bomb = qv7assets::ShpFile::load(qv7rendertest::bomb_file(4));
  units_ = {bomber(75)};  // stage 5: frame 10, 10 mod 4 = 2
  draw();
  EXPECT_EQ(frame_at(kUnitX, kUnitY), 2);
  // The cache key uses the wrapped number, so with four frames 2, 6 and 10 share one texture.
  EXPECT_NE(cache_.peek("w6bomb:2"), nullptr);
  EXPECT_EQ(cache_.peek("w6bomb:10"), nullptr);
}

TEST_F(BombIcons, OnlyUnitsHouseZeroSees) {
  struct Case {
    const char* what;
    void (*change)(Unit&);
    bool shown;
  };
  // A death_clock of 0.0 and a carrier of 0 already hide the icon, so testing those fields for
  // nonzero would be wrong. ~1u clears the bit of house 0 alone.
  const Case cases[] = {
      {"plain", [](Unit&) {}, true},
      {"no bomb", [](Unit& u) { u.bomb_frame = -1; }, false},
      {"dead", [](Unit& u) { u.alive = false; }, false},
      {"dying", [](Unit& u) { u.death_clock = 0.0; }, false},
      {"inside a host", [](Unit& u) { u.carrier = 0; }, false},
      {"missile not yet launched", [](Unit& u) { u.air_naval.an_type.missile_spawn = true; },
       false},
      {"missile launched",
       [](Unit& u) { u.air_naval.an_type.missile_spawn = true, u.air_naval.rocket.phase = 3; },
       true},
      {"not seen by house 0", [](Unit& u) { u.visible_mask = ~1u; }, false},
      {"cloaked enemy", [](Unit& u) { u.house = 1, u.air_naval.submerged = true; }, false},
      {"cloaked enemy revealed",
       [](Unit& u) { u.house = 1, u.air_naval.submerged = true, u.air_naval.detected_by = 1; },
       true},
      {"cloaked own unit", [](Unit& u) { u.house = 0, u.air_naval.submerged = true; }, true},
  };
  for (const Case& c : cases) {
    clear();
    Unit u = bomber(75);
    c.change(u);
    units_ = {u};
    draw();
    EXPECT_EQ(frame_at(kUnitX, kUnitY) == 10, c.shown) << c.what;
    if (!c.shown) {
      // frame_at looks at a single pixel; the full count shows that nothing was drawn elsewhere
      // either.
      EXPECT_EQ(ground_pixels(), 240 * 200) << c.what;
    }
  }
}

TEST_F(BombIcons, UnitsAtTheirOffsetLevelAndAltitude) {
  Unit u = bomber(75);
  u.offset_x = 128;  // half a cell: x + 15, y + 7.5
  u.height = 1;
  units_ = {u};
  draw();
  EXPECT_EQ(frame_at(kUnitX + 15, kUnitY + 8 - 15), 10);  // lround(67.5 - 15) = 53

  clear();
  u = bomber(75);
  u.flier = true;
  u.altitude = 512;
  units_ = {u};
  draw();
  EXPECT_EQ(frame_at(kUnitX, kUnitY - altitude_to_screen_dy(512)), 10);
  // Pins the number, since the check above uses the same function and would follow a change in it.
  EXPECT_EQ(altitude_to_screen_dy(512), 73);

  clear();
  u.flier = false;  // an altitude counts only for a flying unit
  units_ = {u};
  draw();
  EXPECT_EQ(frame_at(kUnitX, kUnitY), 10);
}

TEST_F(BombIcons, BuildingsAtTheirFoundationsCentre) {
  Building b;
  b.cell_x = b.cell_y = 4;  // the cell at level 2
  b.width = 2;
  b.height = 3;
  b.state = kBuildingComplete;
  b.bomb_frame = 75;
  // Each copy gets one disqualifying field and a column of its own, so an icon wrongly drawn for
  // it would miss b's pixel and show in the ground count.
  Building gone = b;
  gone.cell_x = 0, gone.alive = false;
  Building dying = b;
  dying.cell_x = 1, dying.state = kBuildingDestroyed;
  Building none = b;
  none.cell_x = 2, none.bomb_frame = -1;
  world_.buildings_ = {gone, dying, none, b};
  draw();
  // Centre (4.5, 5): (100 + 30 + lround(-15), 50 - 25 + lround(142.5 - 30)).
  EXPECT_EQ(frame_at(115, 138), 10);
  // An icon covers one pixel here, so one short of the full canvas means exactly one icon.
  EXPECT_EQ(ground_pixels(), 240 * 200 - 1);
}

TEST_F(BombIcons, NothingWithoutTheBombSprite) {
  units_ = {bomber(75)};
  art_.art().bomb_ok = false;
  draw();
  // Turned back on so that the null g_pips alone has to stop the second draw. Nothing is cleared
  // in between, so the one count covers both.
  art_.art().bomb_ok = true;
  g_pips = nullptr;
  draw();
  EXPECT_EQ(ground_pixels(), 240 * 200);
}

}  // namespace bomb_icons_test
