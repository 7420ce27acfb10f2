/*
 * Draws small sprites onto a software canvas and reads back pixels, return values and cache
 * entries. Unit frames go through draw_unit, which works out a cache key from type, frame and
 * house colour; voxel sprites go through draw_voxel_sprite under a key the caller supplies. In
 * both, a sprite outside the view or with unusable data returns false, and a texture already
 * cached under the key is drawn in place of the pixels passed in. House world and tint are
 * process-wide, and the base fixture resets them after a test.
 */
#include "render/obj_sprites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/house_colors.h"
#include "engine/world/world.h"
#include "render/house_draw.h"
#include "tests/render/obj_fixture.h"
#include "tests/render/sprite_fixture.h"

namespace obj_sprites_test {

using namespace qv7engine;
using qv7rendertest::anchor_camera;
using qv7rendertest::kGreen;
using qv7rendertest::kRed;
using qv7rendertest::near;
using qv7rendertest::solid_sprite;
using qv7test::Rgb;
using qv7test::same;
using qv7test::str;

Rgb rgb(const qv7assets::Palette::Color& c) { return {c.r, c.g, c.b}; }

// Index 1 red, 2 green, the remap range 16 to 31 a ramp of its own.
qv7assets::Palette unit_palette() {
  // Entry 12 is near black on purpose of contrast: the shadow test expects half-transparent pure
  // black there, so drawing this colour instead would fail it.
  qv7assets::Palette p = qv7rendertest::palette_of({{1, kRed}, {2, kGreen}, {12, {9, 9, 9}}});
  // Neighbouring entries differ, so a wrong remap shifts the colour: index 16 is (250, 60, 90) and
  // index 20, used by frame 2, is (210, 92, 90).
  for (int i = 16; i < 32; ++i)
    p[size_t(i)] = {uint8_t(250 - 10 * (i - 16)), uint8_t(60 + 8 * (i - 16)), 90, 255};
  return p;
}

qv7assets::MapFile small_map() {
  qv7assets::MapFile m;
  m.width = m.height = 2;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) m.cells.push_back({x, y, 0u, 0, 0});
  // The index is built after the four cells are in place.
  m.build_index();
  return m;
}

class DrawUnit : public qv7rendertest::ObjCanvas {
 protected:
  // Type, frame and owner end up in the cache key. Without a world, the default owner 1 keeps the
  // palette unchanged, so frames show their plain colours.
  Unit unit(int frame, const char* type = "GI", int owner = 1) {
    Unit u = qv7rendertest::unit_at_origin();
    u.anim_frame = frame;
    u.type_name = type;
    u.house = owner;
    return u;
  }
  bool draw(const Unit& u, Camera cam) {
    return draw_unit(r(), cache_, u, shp_, pal_, cam, view_w(), view_h());
  }

  const qv7assets::Palette pal_ = unit_palette();
  // Canvas 40 by 30: frame 0 red 6 by 4 at (5, 7); frame 1 green 3 by 2 at (0, 0); frame 2 in
  // the remap range, 4 by 4 at (18, 13).
  const qv7assets::ShpFile shp_ =
      solid_sprite(40, 30, {{5, 7, 6, 4, 1}, {0, 0, 3, 2, 2}, {18, 13, 4, 4, 20}});
};

TEST_F(DrawUnit, FrameIsCentredOverTheCanvasAtTheAnchor) {
  // Anchor (70, 80): canvas top-left (50, 65), frame 0 at (55, 72).
  EXPECT_TRUE(draw(unit(0), anchor_camera(70, 80)));
  EXPECT_TRUE(same(canvas_.bounds(kRed), {55, 72, 6, 4})) << str(canvas_.bounds(kRed));
  EXPECT_EQ(canvas_.count({55, 72, 6, 4}, kRed), 24);

  // The unit's own position moves it: cell (2, 1) is 30 across and 45 down from cell (0, 0).
  Unit moved = unit(1);
  moved.pos_x = 2, moved.pos_y = 1;
  EXPECT_TRUE(draw(moved, {-30, -30}));
  // Anchor (30 - 30 + 30, 45 - 30 + 15) = (30, 30): frame 1 at (10, 15).
  EXPECT_TRUE(same(canvas_.bounds(kGreen), {10, 15, 3, 2})) << str(canvas_.bounds(kGreen));
}

TEST_F(DrawUnit, OddCanvasHalvesAreTruncated) {
  // 41 / 2 = 20 and 31 / 2 = 15 put the corner at (50, 65); rounding the halves up would give (49,
  // 64).
  const qv7assets::ShpFile odd = solid_sprite(41, 31, {{0, 0, 2, 2, 1}});
  Unit u = unit(0);
  EXPECT_TRUE(draw_unit(r(), cache_, u, odd, pal_, anchor_camera(70, 80), view_w(), view_h()));
  EXPECT_TRUE(same(canvas_.bounds(kRed), {50, 65, 2, 2})) << str(canvas_.bounds(kRed));
}

TEST_F(DrawUnit, FrameIndexOutsideTheSpriteIsNotDrawn) {
  for (int frame : {-1, 3, 100}) {
    EXPECT_FALSE(draw(unit(frame), anchor_camera(70, 80))) << frame;
  }
  // The index is refused before a texture is made, so a bad frame leaves no entry behind.
  EXPECT_EQ(cache_.size(), 0u);
  EXPECT_TRUE(same(canvas_.bounds({0, 0, 0}), {0, 0, 160, 120}));
}

TEST_F(DrawUnit, CulledWhenTheFrameLiesWhollyOutsideTheView) {
  // Frame 0 sits at anchor + (-15, -8), 6 by 4.
  struct Case {
    int ax, ay;
    bool drawn;
  };
  // The frame's own rectangle decides, not the 40 by 30 canvas. At anchor x 9 the canvas still
  // reaches into the view, but the frame ends at 9 - 15 + 6 = 0 and is culled.
  const Case cases[] = {
      {9, 50, false},    // right edge at x = 0
      {10, 50, true},    // one column visible
      {50, 4, false},    // bottom edge at y = 0
      {50, 5, true},
      {175, 50, false},  // left edge at the view width
      {174, 50, true},
      {50, 128, false},  // top edge at the view height
      {50, 127, true},
  };
  for (const Case& c : cases) {
    // Red left over from the previous case would otherwise count as drawn.
    canvas_.clear(0, 0, 0);
    EXPECT_EQ(draw(unit(0), anchor_camera(c.ax, c.ay)), c.drawn) << c.ax << "," << c.ay;
    EXPECT_EQ(canvas_.count({0, 0, 160, 120}, kRed) > 0, c.drawn) << c.ax << "," << c.ay;
  }
}

TEST_F(DrawUnit, HouseColoursAndKeyWithoutAWorld) {
  // Frame 2 covers the anchor from -2 to +1 both ways, so the anchor pixel itself shows the
  // remapped colour.
  EXPECT_TRUE(draw(unit(2, "GI", 1), anchor_camera(40, 40)));
  EXPECT_NE(cache_.peek("unit:GI:2:c1"), nullptr);
  EXPECT_EQ(canvas_.at(40, 40), rgb(pal_[20]));  // house 1 keeps the palette

  EXPECT_TRUE(draw(unit(2, "GI", 0), anchor_camera(100, 40)));
  EXPECT_NE(cache_.peek("unit:GI:2:c0"), nullptr);
  const Rgb house0 = rgb(pal_for_house(pal_, 0)[20]);
  // Guards the next check: if house 0 left index 20 alone, a missing remap would go unnoticed.
  EXPECT_NE(house0, rgb(pal_[20]));
  EXPECT_EQ(canvas_.at(100, 40), house0);
  // Index 1 lies outside the remap range: the same red for every house.
  EXPECT_TRUE(draw(unit(0, "GI", 0), anchor_camera(100, 90)));
  EXPECT_EQ(canvas_.count({0, 0, 160, 120}, kRed), 24);
}

TEST_F(DrawUnit, CachedFrameIsReusedUnderItsKey) {
  EXPECT_TRUE(draw(unit(0), anchor_camera(40, 40)));
  const size_t entries = cache_.size();
  SDL_Texture* first = cache_.peek("unit:GI:0:c1");
  ASSERT_NE(first, nullptr);
  // A different palette under the same key draws the cached colours.
  const qv7assets::Palette other = qv7rendertest::palette_of({{1, kGreen}});
  EXPECT_TRUE(draw_unit(r(), cache_, unit(0), shp_, other, anchor_camera(100, 90), view_w(),
                        view_h()));
  EXPECT_EQ(cache_.size(), entries);
  // Two red frames of 24 pixels. The palette is not part of the key, so a palette change alone
  // does not refresh a cached frame.
  EXPECT_EQ(canvas_.count({0, 0, 160, 120}, kRed), 48);
}

TEST_F(DrawUnit, ShadowIndexIsHalfBlackAndIndexZeroClear) {
  qv7fixtures::ShpFrameSpec f;
  // One pixel each of plain colour, shadow and transparent.
  f.width = 3, f.height = 1, f.pixels = {1, 12, 0};
  const qv7assets::ShpFile shp = qv7assets::ShpFile::load(qv7fixtures::write_shp(3, 1, {f}));
  canvas_.clear(200, 200, 200);
  // Canvas 3 by 1 centred on (40, 40): x = 40 - 1 = 39.
  EXPECT_TRUE(draw_unit(r(), cache_, unit(0), shp, pal_, anchor_camera(40, 40), view_w(), view_h()));
  EXPECT_EQ(canvas_.at(39, 40), kRed);
  // Half black over 200 leaves about 100. Palette entry 12 drawn opaque would give 9.
  EXPECT_TRUE(near(canvas_.at(40, 40), {100, 100, 100}, 2)) << int(canvas_.at(40, 40).r);
  EXPECT_EQ(canvas_.at(41, 40), (Rgb{200, 200, 200}));
}

TEST_F(DrawUnit, DisguisedUnitTakesTheDisguisesTypeAndHouse) {
  const qv7assets::MapFile map = small_map();
  World world(map);
  // House 2 has colour 4 and so key c14; house 3 has colour 6 and key c16.
  world.set_house(2, HouseRec{0, 4, "", -1, true, false});
  world.set_house(3, HouseRec{1, 6, "", -1, true, false});
  set_color_world(&world);
  Unit spy = unit(2, "SPY", 2);
  spy.disguised = true;
  spy.disguise_name = "E1";
  spy.disguise_house = 3;
  EXPECT_TRUE(draw(spy, anchor_camera(40, 40)));
  EXPECT_NE(cache_.peek("unit:E1:2:c16"), nullptr);
  EXPECT_EQ(cache_.peek("unit:SPY:2:c14"), nullptr);
  EXPECT_EQ(canvas_.at(40, 40), rgb(pal_for_color(pal_, 6)[20]));
  // Colours 4 and 6 must differ at index 20, or the check above would not tell the disguise from
  // the real house.
  EXPECT_NE(canvas_.at(40, 40), rgb(pal_for_color(pal_, 4)[20]));

  spy.disguised = false;  // the flag decides, not the names left behind
  EXPECT_TRUE(draw(spy, anchor_camera(100, 40)));
  EXPECT_NE(cache_.peek("unit:SPY:2:c14"), nullptr);
  EXPECT_EQ(canvas_.at(100, 40), rgb(pal_for_color(pal_, 4)[20]));
}

TEST_F(DrawUnit, KeyIsCutAtSeventyNineCharacters) {
  const std::string name(90, 'N');
  EXPECT_TRUE(draw(unit(0, name.c_str()), anchor_camera(40, 40)));
  // 5 + 90 + 5 = 100 characters; the first 79 are the prefix and 74 of the Ns.
  const std::string full = "unit:" + name + ":0:c1";
  EXPECT_NE(cache_.peek(full.substr(0, 79)), nullptr);
}

TEST_F(DrawUnit, HonoursTheObjectTint) {
  // A zero red multiplier turns the red frame black. The setter keeps this address, so the tint
  // has to live until it is cleared.
  const ObjTint no_red{0, 255, 255, 0, 0, 0, 255};
  set_obj_tint(&no_red);
  EXPECT_TRUE(draw(unit(0), anchor_camera(70, 80)));
  EXPECT_EQ(canvas_.count({55, 72, 6, 4}, Rgb{0, 0, 0}), 24);
  set_obj_tint(nullptr);
  // The same cached texture comes out red again: the tint acts while drawing and is not stored in
  // the cached pixels.
  EXPECT_TRUE(draw(unit(0), anchor_camera(70, 80)));
  EXPECT_EQ(canvas_.count({55, 72, 6, 4}, kRed), 24);
}

class DrawVoxelSprite : public qv7rendertest::ObjCanvas {
 protected:
  // Fills w * h opaque RGBA pixels; a zero or negative product leaves the buffer empty. (ox, oy)
  // is the hot spot, counted from the sprite's top-left.
  static VoxelSprite sprite(int w, int h, int ox, int oy, Rgb c) {
    VoxelSprite s;
    s.w = w, s.h = h, s.ox = ox, s.oy = oy;
    for (int i = 0; i < w * h; ++i) s.rgba.insert(s.rgba.end(), {c.r, c.g, c.b, 255});
    return s;
  }
  bool draw(const char* key, const VoxelSprite& s, double x, double y, int level, Camera cam,
            int lift) {
    return draw_voxel_sprite(r(), cache_, key, s, x, y, level, cam, view_w(), view_h(), lift);
  }
  const VoxelSprite box_ = sprite(5, 4, 2, 3, {10, 200, 30});
};

TEST_F(DrawVoxelSprite, HotSpotLandsOnTheAnchorRaisedByTheLift) {
  // Anchor of (1, 1, level 1): (30, 30 - 15 + 15) = (30, 30).
  EXPECT_TRUE(draw("vx:box", box_, 1, 1, 1, {}, 7));
  // Left is 30 - 2 = 28; top is 30 - 7 for the lift - 3 = 20.
  EXPECT_TRUE(same(canvas_.bounds({10, 200, 30}), {28, 20, 5, 4}))
      << str(canvas_.bounds({10, 200, 30}));
  EXPECT_NE(cache_.peek("vx:box"), nullptr);

  canvas_.clear(0, 0, 0);
  // With the camera the anchor is (45 + 10 + 30, 53 + 15) = (85, 68), less the hot spot (83, 65).
  EXPECT_TRUE(draw("vx:box", box_, 2.5, 1, 0, {10, 0}, 0));  // across 45, down 52.5 -> 53
  EXPECT_TRUE(same(canvas_.bounds({10, 200, 30}), {83, 65, 5, 4}))
      << str(canvas_.bounds({10, 200, 30}));
}

TEST_F(DrawVoxelSprite, EmptyOrShortSpritesAreSkipped) {
  EXPECT_FALSE(draw("vx:empty", VoxelSprite{}, 1, 1, 0, {}, 0));
  EXPECT_FALSE(draw("vx:flat", sprite(5, 0, 0, 0, {1, 2, 3}), 1, 1, 0, {}, 0));
  EXPECT_FALSE(draw("vx:neg", sprite(-3, 4, 0, 0, {1, 2, 3}), 1, 1, 0, {}, 0));
  VoxelSprite short_pixels = box_;
  // One pixel short: 76 bytes where 5 * 4 * 4 = 80 are needed. Uploading it would read past the
  // end of the buffer.
  short_pixels.rgba.resize(short_pixels.rgba.size() - 4);
  EXPECT_FALSE(draw("vx:short", short_pixels, 1, 1, 0, {}, 0));
  EXPECT_EQ(cache_.size(), 0u);
}

TEST_F(DrawVoxelSprite, CulledWhenWhollyOutsideTheView) {
  // The sprite covers anchor + (-2, -3) to anchor + (2, 0); anchor of (0, 0, 0) is cam + (30, 15).
  struct Case {
    Camera cam;
    bool drawn;
  };
  // At camera x -33 the sprite starts at -33 + 30 - 2 = -5 and its 5 columns end at 0; at -32 one
  // column shows.
  const Case cases[] = {
      {{-33, 0}, false}, {{-32, 0}, true},    // right edge at x = 0, then one column in
      {{0, -16}, false}, {{0, -15}, true},    // bottom edge at y = 0
      {{132, 0}, false}, {{131, 0}, true},    // left edge at the view width
      {{0, 108}, false}, {{0, 107}, true},    // top edge at the view height
  };
  for (const Case& c : cases)
    EXPECT_EQ(draw("vx:box", box_, 0, 0, 0, c.cam, 0), c.drawn) << c.cam.x << "," << c.cam.y;
}

TEST_F(DrawVoxelSprite, TextureUnderTheCallersKeyWins) {
  EXPECT_TRUE(draw("vx:shared", box_, 1, 1, 0, {}, 0));
  EXPECT_TRUE(draw("vx:shared", sprite(5, 4, 2, 3, {250, 0, 250}), 3, 1, 0, {}, 0));
  // Both draws show the first sprite, 20 pixels each. The anchors (30, 45) and (90, 75) are far
  // enough apart that the copies do not overlap.
  EXPECT_EQ(canvas_.count({0, 0, 160, 120}, {10, 200, 30}), 40);
  EXPECT_EQ(canvas_.count({0, 0, 160, 120}, {250, 0, 250}), 0);
}

}  // namespace obj_sprites_test
