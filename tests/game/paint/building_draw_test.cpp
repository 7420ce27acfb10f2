// One building drawn on a software canvas: which sprite and frame its state selects, its shadow,
// its rubble or collapse while it dies, the health bar of the modes without map dressing and
// the developer outline.
#include "game/paint/building_draw.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "render/house_draw.h"
#include "render/obj_tint.h"
#include "render/pres_bld_events.h"
#include "render/pres_building_overlay.h"
#include "render/pres_fx.h"
#include "render/local_house.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/sprite_fixture.h"

namespace building_draw_test {

using namespace qv7engine;
using qv7rendertest::SolidFrame;
using qv7rendertest::solid_sprite;
using qv7test::Rgb;

// No frame colour equals this grey, as their green is 90 and their blue 30, so a pixel of this
// value was not drawn on.
constexpr Rgb kGround{100, 100, 100};
constexpr int kW = 240, kH = 200;
// The camera that puts the top vertex of cell (0, 0) at level 0 on (kAx, kAy).
constexpr int kAx = 120, kAy = 100;
// The drawing code puts the vertex of cell (0, 0) half a cell, 30 pixels, right of the camera's x,
// hence the subtraction.
constexpr Camera kCam{kAx - 30, kAy};
constexpr int kFirstIndex = 40;  // clear of the house colour range

// Frame f is filled with palette index 40 + f, whose red channel is 40 + f: a pixel tells the
// frame. Body frames cover the 20 by 20 box left of the anchor, shadow frames (the second half)
// the box right of it, so a body never hides its shadow.
Rgb frame_colour(int f) { return {uint8_t(kFirstIndex + f), 90, 30}; }

// Entries outside the frame colours are opaque black, so a wrong index shows up. The loop fills 40
// to 239, which stays inside the 256 entries and inside the eight bits of the red channel.
qv7assets::Palette test_palette() {
  qv7assets::Palette p{};
  for (auto& c : p.colors) c = {0, 0, 0, 255};
  for (int f = 0; f < 200; ++f) {
    const Rgb c = frame_colour(f);
    p[size_t(kFirstIndex + f)] = {c.r, c.g, c.b, 255};
  }
  return p;
}

// The halves follow the layout the drawing code expects, bodies first and then their shadows. With
// 4 frames, 0 and 1 are bodies at x 0 and 2 and 3 are shadows at x 20. A sprite of one frame is a
// body without a shadow.
qv7assets::ShpFile sprite(int n) {
  std::vector<SolidFrame> frames;
  for (int f = 0; f < n; ++f) {
    const bool shadow = n >= 2 && f >= n / 2;
    frames.push_back({shadow ? 20 : 0, 0, 20, 20, uint8_t(kFirstIndex + f)});
  }
  return solid_sprite(40, 40, frames);  // canvas centre on the anchor: frames sit above it
}

using Box = std::array<int, 4>;
// SDL_Rect has no comparison of its own; an array can be compared and printed by the test macros.
Box box_of(SDL_Rect r) { return {r.x, r.y, r.w, r.h}; }

// The ground under black at alpha 128.
constexpr Rgb kHalf{50, 50, 50};

// Blending at alpha 128 may round either way, so a difference of one per channel is let through.
bool near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

// The pixel inside the body box and inside the shadow box.
constexpr int kBodyX = kAx - 10, kBodyY = kAy - 10;
// With the anchor at (120, 100) the body covers x 100 to 119 and the shadow x 120 to 139, both on
// rows 80 to 99.
constexpr int kShadowX = kAx + 10, kShadowY = kAy - 10;

// Makes one type with its art and wall flag at index 0 of three lists that run in parallel, the
// index Building::type refers to. The build-up sprite is added only if it has frames. Type and art
// records elsewhere are found by the name GAPOWR.
BuildingAssets assets_of(int main_frames, int buildup_frames = 0) {
  BuildingAssets a;
  BuildingTypeDef t;
  t.name = "GAPOWR";
  a.types.push_back(t);
  BuildingArt art;
  art.main_shp = sprite(main_frames);
  art.has_main = true;
  if (buildup_frames > 0) {
    art.buildup_shp = sprite(buildup_frames);
    art.has_buildup = true;
  }
  a.art.push_back(std::move(art));
  a.is_wall.push_back(0);
  a.unit_palette = test_palette();
  return a;
}

// The first argument is the current strength and the second the maximum, despite their names. The
// building stands complete at its default cell.
Building standing(int health = 100, int strength = 100) {
  Building b;
  b.type = 0;
  b.state = kBuildingComplete;
  b.strength = health;
  b.max_strength = strength;
  return b;
}

// The drawing code reads much of its input from globals, such as the live presentation, the gate
// events and the developer switch. The constructor starts without events or a cached switch, and
// the destructor clears what a test has set. g_fx is not set here: a test calls live() when it
// wants the shadow, garrison, gate or rubble paths.
class BuildingDraw : public ::testing::Test {
 protected:
  BuildingDraw() : canvas_(kW, kH), cache_(canvas_.renderer()) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    fx_palette_ = test_palette();
    // The presentation keeps a pointer to the palette, which is declared before fx_ and so
    // outlives it.
    fx_.palette_ = &fx_palette_;
    g_bld_events.clear();
    reset_building_pos_debug();
  }
  // These globals can point at fx_ or at buildings and map dressing on a test's stack, so they
  // must not carry over into the next test.
  ~BuildingDraw() override {
    g_fx = nullptr;
    g_overlay_bld = nullptr;
    g_map_dressing = nullptr;
    g_pres_low_power = false;
    g_local_house = 0;
    g_bld_events.clear();
    unsetenv("QV7_POS_DBG");
    // The switch is read once and remembered, so removing the variable alone would leave the
    // outline on for later tests.
    reset_building_pos_debug();
  }
  void live() { g_fx = &fx_; }
  // The flag is given as a pointer to member, so one helper serves all the rules. It only stores
  // the rule; nothing reads it until live() has been called.
  void rules(const std::string& name, bool PresFx::BldRules::*flag) { fx_.bld_rules_[name].*flag = true; }
  // Level 0, a damage ratio of 0.5 and the fixed camera. Without a list of buildings a wall finds
  // no neighbours.
  void draw(const Building& b, const BuildingAssets& a, const std::vector<Building>* all = nullptr) {
    draw_building(canvas_.renderer(), cache_, b, a, 0, 0.5, kCam, kW, kH, all);
  }
  Rgb at(int x, int y) const { return canvas_.at(x, y); }
  // Holds only while all 48000 pixels are still ground, so a test can make several draws that
  // should do nothing and check once at the end.
  bool untouched() const { return canvas_.count({0, 0, kW, kH}, kGround) == kW * kH; }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::Palette fx_palette_;
  PresFx fx_;
};

// ---- frame choice ----

TEST_F(BuildingDraw, PlainDamagedBuildUpAndSellFrames) {
  struct Case {
    const char* what;
    int state, health, buildup_frames;
    bool selling;
    double elapsed;
    int frame;
    char letter;
  };
  // Half strength counts as damaged: 50 of 100 gives frame 1 and 51 gives 0. The 16 build-up
  // frames hold 8 bodies, so 4 s of 8 is frame 4. A sale runs backwards: a quarter of the way is 2
  // frames back from the last body, 7 - 2 = 5. Without a build-up sprite both fall back to the
  // main one.
  const Case cases[] = {
      {"healthy", kBuildingComplete, 100, 16, false, 0, 0, 'm'},
      {"damaged at the ratio", kBuildingComplete, 50, 16, false, 0, 1, 'm'},
      {"just above the ratio", kBuildingComplete, 51, 16, false, 0, 0, 'm'},
      {"rising half way", kBuildingUp, 100, 16, false, 4.0, 4, 'b'},
      {"rising without a build-up sprite", kBuildingUp, 100, 0, false, 4.0, 0, 'm'},
      {"sold a quarter of the way", kBuildingComplete, 100, 16, true, 2.0, 5, 'b'},
      {"sold without a build-up sprite", kBuildingComplete, 100, 0, true, 2.0, 0, 'm'},
  };
  for (const Case& c : cases) {
    const BuildingAssets a = assets_of(4, c.buildup_frames);
    Building b = standing(c.health);
    b.state = c.state;
    b.buildup_duration = 8.0;
    // Both clocks get the same time, so the state and the selling flag alone decide which of them
    // counts.
    b.buildup_elapsed = c.elapsed;
    b.selling = c.selling;
    b.sell_elapsed = c.elapsed;
    // The result points into the assets, so they are kept in a variable here. Tests that read just
    // the frame number can pass a temporary.
    const BuildingSprite s = building_draw_sprite(b, a, 0.5, nullptr);
    EXPECT_EQ(s.frame, c.frame) << c.what;
    EXPECT_EQ(s.letter, c.letter) << c.what;
    EXPECT_EQ(s.shp, c.letter == 'b' ? &a.art[0].buildup_shp : &a.art[0].main_shp) << c.what;
  }
}

// Eight frames hold four bodies: plain, damaged, garrisoned, and garrisoned and damaged. With six
// there is no body 3, and without the presentation the occupants are not considered, so the
// damaged building keeps frame 1 in both cases.
TEST_F(BuildingDraw, GarrisonFramesNeedEightFramesAndALivePresentation) {
  live();
  rules("GAPOWR", &PresFx::BldRules::can_be_occupied);
  Building b = standing(40);
  b.occupants = {7};
  EXPECT_EQ(building_draw_sprite(b, assets_of(8), 0.5, nullptr).frame, 3);
  EXPECT_EQ(building_draw_sprite(b, assets_of(6), 0.5, nullptr).frame, 1);
  b.strength = 100;
  EXPECT_EQ(building_draw_sprite(b, assets_of(8), 0.5, nullptr).frame, 2);
  b.occupants.clear();
  EXPECT_EQ(building_draw_sprite(b, assets_of(8), 0.5, nullptr).frame, 0);
  g_fx = nullptr;
  b.occupants = {7};
  b.strength = 40;
  EXPECT_EQ(building_draw_sprite(b, assets_of(8), 0.5, nullptr).frame, 1);
}

// Four stages make a run of five frames, 0 to 4, and the damaged run starts at 5, so stage 2
// becomes 7. The sum is then held between 0 and the last body frame: 5 + 6 = 11 becomes 9 with 20
// frames, and 5 - 5 gives 0.
TEST_F(BuildingDraw, GateFramesFollowTheStageAndTheDamagedRun) {
  live();
  rules("GAPOWR", &PresFx::BldRules::gate);
  fx_.bld_anims_["GAPOWR"].gate_stages = 4;
  Building b = standing();
  b.cell_x = 3;
  b.cell_y = 5;
  EXPECT_EQ(building_draw_sprite(b, assets_of(20), 0.5, nullptr).frame, 0);  // no state yet
  // The event is found by the cell and the house, so the key has to match the building's own.
  g_bld_events[bld_event_key(3, 5, 0)].gate_stage = 2;
  EXPECT_EQ(building_draw_sprite(b, assets_of(20), 0.5, nullptr).frame, 2);
  b.strength = 30;
  EXPECT_EQ(building_draw_sprite(b, assets_of(20), 0.5, nullptr).frame, 7);
  g_bld_events[bld_event_key(3, 5, 0)].gate_stage = 6;
  EXPECT_EQ(building_draw_sprite(b, assets_of(20), 0.5, nullptr).frame, 9);
  g_bld_events[bld_event_key(3, 5, 0)].gate_stage = -5;
  EXPECT_EQ(building_draw_sprite(b, assets_of(20), 0.5, nullptr).frame, 0);
  g_bld_events[bld_event_key(3, 5, 0)].gate_stage = 2;
  // Three frames leave one body, so the limit is 3 / 2 - 1 = 0.
  EXPECT_EQ(building_draw_sprite(b, assets_of(3), 0.5, nullptr).frame, 0);
}

// The gate flag is read under the type's name, but the stages under its image. No stage is set, so
// the damaged run's first frame shows: 5 with GAGATE's four stages, where GAPOWR's one would give
// 2.
TEST_F(BuildingDraw, GateArtIsReadUnderTheImageName) {
  live();
  rules("GAPOWR", &PresFx::BldRules::gate);
  fx_.bld_anims_["GAGATE"].gate_stages = 4;
  fx_.bld_anims_["GAPOWR"].gate_stages = 1;
  BuildingAssets a = assets_of(20);
  a.types[0].image = "GAGATE";
  Building b = standing(30);
  EXPECT_EQ(building_draw_sprite(b, a, 0.5, nullptr).frame, 5);
}

// The wall under test stands at (5, 5) with 40 of 100, so it counts as damaged unless a test
// repairs it. The long sprite has 32 bodies, enough for 16 connections whole and damaged, while
// the short one has 8.
class WallFrames : public BuildingDraw {
 protected:
  WallFrames() {
    for (BuildingAssets* a : {&wall_, &short_wall_}) a->is_wall[0] = 1;
    me_ = standing(40);
    me_.cell_x = 5;
    me_.cell_y = 5;
  }
  // Neighbours are whole, which shows that the damaged run depends on the wall being drawn and not
  // on those around it.
  Building segment(int x, int y, int owner = 0) {
    Building o = standing();
    o.cell_x = x, o.cell_y = y, o.house = owner;
    return o;
  }
  BuildingAssets wall_ = assets_of(64);
  BuildingAssets short_wall_ = assets_of(16);
  Building me_;
};

// Each side adds its own bit: above 1, right 2, below 4, left 8. Damage adds 16. Above and left on
// a damaged wall make 25, and 9 once it is repaired. The list also holds a copy of the wall
// itself, which must not count as a neighbour.
TEST_F(WallFrames, NeighboursOfTheSameTypeAndHouseConnect) {
  std::vector<Building> all = {me_, segment(5, 4), segment(4, 5)};  // above and left
  EXPECT_EQ(building_draw_sprite(me_, wall_, 0.5, &all).frame, 16 + 1 + 8);
  me_.strength = 100;
  EXPECT_EQ(building_draw_sprite(me_, wall_, 0.5, &all).frame, 1 + 8);
  all = {me_, segment(6, 5), segment(5, 6)};  // right and below
  EXPECT_EQ(building_draw_sprite(me_, wall_, 0.5, &all).frame, 2 + 4);
}

// Each entry fails for a single reason: dying, no longer alive, another type, another house, or
// two cells away. What remains is 16, a damaged wall with no connections.
TEST_F(WallFrames, OtherHousesOtherTypesAndTheDeadDoNotConnect) {
  Building dying = segment(5, 4);
  dying.state = kBuildingDestroyed;
  Building gone = segment(4, 5);
  gone.alive = false;
  Building other_type = segment(6, 5);
  other_type.type = 1;
  std::vector<Building> all = {me_, dying, gone, other_type, segment(5, 6, 1), segment(7, 5)};
  EXPECT_EQ(building_draw_sprite(me_, wall_, 0.5, &all).frame, 16);
}

// Without enough frames, a list or the wall flag, the wall is treated like any other building, and
// a damaged one shows frame 1.
TEST_F(WallFrames, ShortSpritesAndAMissingListKeepThePlainFrame) {
  const std::vector<Building> all = {me_, segment(5, 4), segment(4, 5)};
  EXPECT_EQ(building_draw_sprite(me_, short_wall_, 0.5, &all).frame, 1);
  EXPECT_EQ(building_draw_sprite(me_, wall_, 0.5, nullptr).frame, 1);
  wall_.is_wall[0] = 0;
  EXPECT_EQ(building_draw_sprite(me_, wall_, 0.5, &all).frame, 1);
}

// ---- pixels ----

TEST_F(BuildingDraw, BodyIsCentredOnTheTopVertexOfItsOriginCell) {
  // The cell gives 60 and 30, the latter already raised by one level of 15 pixels. With the camera
  // at (90, 10) that would differ, so the expected box is worked out from kCam and not written
  // down.
  const BuildingAssets a = assets_of(4);
  Building b = standing();
  b.cell_x = 2;
  b.cell_y = 1;
  draw_building(canvas_.renderer(), cache_, b, a, 1, 0.5, kCam, kW, kH, nullptr);
  // ((2 - 1 + 1) x 30, (2 + 1 - 1) x 15) plus the camera; the body box ends at the anchor.
  const int ax = 60 + kCam.x, ay = 30 + kCam.y;
  EXPECT_EQ(box_of(canvas_.bounds(frame_colour(0))), (Box{ax - 20, ay - 20, 20, 20}));
  EXPECT_EQ(g_overlay_bld, &b);
}

// Repeats the frame choice on the canvas, to show that the chosen frame is the one drawn. The
// colours tell: 6.5 s of 8 is build-up frame 6, the damaged wall with one above is 16 + 1 = 17,
// and the damaged gate at stage 2 is 5 + 2 = 7.
TEST_F(BuildingDraw, BuildUpDamagedWallAndGateFramesOnScreen) {
  {
    Building b = standing();
    b.state = kBuildingUp;
    b.buildup_duration = 8.0;
    b.buildup_elapsed = 6.5;
    draw(b, assets_of(4, 16));
    EXPECT_EQ(at(kBodyX, kBodyY), frame_colour(6));
  }
  {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    draw(standing(20), assets_of(4));
    EXPECT_EQ(at(kBodyX, kBodyY), frame_colour(1));
  }
  {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    BuildingAssets wall = assets_of(64);
    wall.is_wall[0] = 1;
    Building me = standing(40);
    Building above = standing();
    above.cell_y = -1;
    const std::vector<Building> all = {me, above};
    draw(me, wall, &all);
    EXPECT_EQ(at(kBodyX, kBodyY), frame_colour(17));
  }
  {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    live();
    rules("GAPOWR", &PresFx::BldRules::gate);
    fx_.bld_anims_["GAPOWR"].gate_stages = 4;
    g_bld_events[bld_event_key(0, 0, 0)].gate_stage = 2;
    draw(standing(30), assets_of(20));
    EXPECT_EQ(at(kBodyX, kBodyY), frame_colour(7));
  }
}

// The shadow frame lies half the sprite further on, so body 0 of 4 goes with frame 2. The second
// draw needs no clearing, since the first left the shadow box untouched and it is darkened just
// once.
TEST_F(BuildingDraw, ShadowOnlyWithALivePresentationAndAFirstHalfFrame) {
  const BuildingAssets a = assets_of(4);
  draw(standing(), a);
  EXPECT_EQ(at(kBodyX, kBodyY), frame_colour(0));
  EXPECT_EQ(at(kShadowX, kShadowY), kGround);

  live();
  draw(standing(), a);
  EXPECT_TRUE(near(at(kShadowX, kShadowY), kHalf));  // black at half strength
  // Searches for the colour actually found, so rounding in the blend cannot spoil the box.
  EXPECT_EQ(box_of(canvas_.bounds(at(kShadowX, kShadowY))), (Box{kAx, kAy - 20, 20, 20}));

  // A frame of the second half has no shadow of its own; a garrisoned frame 3 of 6 is one.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  BuildingAssets gate = assets_of(6);
  rules("GAPOWR", &PresFx::BldRules::gate);
  fx_.bld_anims_["GAPOWR"].gate_stages = 1;
  g_bld_events[bld_event_key(0, 0, 0)].gate_stage = 1;
  draw(standing(10), gate);  // 1 + 1 + 1 = 3, held at 6 / 2 - 1 = 2
  EXPECT_EQ(at(kBodyX, kBodyY), frame_colour(2));
  EXPECT_TRUE(near(at(kShadowX, kShadowY), kHalf));
}

// The main sprite has shadow frames and the presentation is live, so it is the state alone that
// keeps the shadow away, first while rising and then during the sale.
TEST_F(BuildingDraw, ShadowStaysOffWhileRisingOrSold) {
  live();
  Building b = standing();
  b.state = kBuildingUp;
  b.buildup_duration = 8;
  draw(b, assets_of(4, 16));
  EXPECT_EQ(at(kShadowX, kShadowY), kGround);
  b.state = kBuildingComplete;
  b.selling = true;
  draw(b, assets_of(4, 16));
  EXPECT_EQ(at(kShadowX, kShadowY), kGround);
}

TEST_F(BuildingDraw, OwnPaletteDrawsTheBodyAndTheHouseColoursOtherwise) {
  // Frame 0 uses index 40, and the own palette differs from the shared one in that entry, so the
  // colour of the body tells which palette was used.
  BuildingAssets a = assets_of(4);
  auto own = std::make_shared<qv7assets::Palette>(test_palette());
  (*own)[size_t(kFirstIndex)] = {9, 8, 7, 255};
  a.art[0].palette = own;
  draw(standing(), a);
  EXPECT_EQ(at(kBodyX, kBodyY), (Rgb{9, 8, 7}));
}

// Eight frames hold four bodies, the last of which is the rubble. Its shadow is 3 + 4 = 7. The two
// lie in the cache under separate keys, "rub" for the body and "rubs" for the shadow.
TEST_F(BuildingDraw, RubbleOfALeaveRubbleTypeWithALivePresentation) {
  live();
  rules("GAPOWR", &PresFx::BldRules::leave_rubble);
  Building b = standing(0);
  b.state = kBuildingDestroyed;
  b.death_timer = 0.3;
  draw(b, assets_of(8));
  EXPECT_EQ(at(kBodyX, kBodyY), frame_colour(3));       // the rubble, main frame 3
  EXPECT_TRUE(near(at(kShadowX, kShadowY), kHalf));  // its shadow, frame 4 + 3
  EXPECT_NE(cache_.peek("rub:GAPOWR:c0:3"), nullptr);
  EXPECT_NE(cache_.peek("rubs:GAPOWR:7"), nullptr);
}

// Each draw lacks one condition: the rule, a fourth body frame, or a death that was not a sale. No
// collapse sprite is loaded, so nothing else could appear in place of the rubble.
TEST_F(BuildingDraw, NoRubbleWhenSoldShortOrNotLeavingAny) {
  live();
  Building b = standing(0);
  b.state = kBuildingDestroyed;
  b.death_timer = 0.3;
  draw(b, assets_of(8));  // no LeaveRubble
  rules("GAPOWR", &PresFx::BldRules::leave_rubble);
  draw(b, assets_of(6));  // too few frames
  b.selling = true;  // sold
  // The sale has run its full time, which makes this a sold building and not a destroyed one.
  b.sell_elapsed = b.buildup_duration;
  draw(b, assets_of(8));
  EXPECT_TRUE(untouched());
}

// The collapse uses all 12 frames as pictures, with no shadow half, so frames 7 and 11 appear in
// the right-hand box. The count of 400 is that 20 by 20 box: neither the body nor a shadow is
// drawn with it.
TEST_F(BuildingDraw, CollapseFrameWithoutAPresentation) {
  BuildingAssets a = assets_of(4);
  a.twlt = std::make_unique<qv7assets::ShpFile>(sprite(12));
  a.anim_palette = test_palette();
  Building b = standing(0);
  b.state = kBuildingDestroyed;
  b.death_timer = 0.5;
  draw(b, a);
  EXPECT_EQ(at(kShadowX, kShadowY), frame_colour(7));  // a frame of the sprite's second half
  EXPECT_NE(cache_.peek("bldx:GAPOWR:7"), nullptr);
  EXPECT_EQ(canvas_.count({0, 0, kW, kH}, kGround), kW * kH - 400);  // nothing but the frame

  b.death_timer = 60.0;  // held at the last frame
  draw(b, a);
  EXPECT_EQ(at(kShadowX, kShadowY), frame_colour(11));
}

// The first draw lacks the sprite. It is loaded before the other two, so those depend on the sale
// and on alive being false.
TEST_F(BuildingDraw, NoCollapseWhenSoldGoneOrWithoutTheSprite) {
  BuildingAssets a = assets_of(4);
  Building b = standing(0);
  b.state = kBuildingDestroyed;
  b.death_timer = 0.5;
  draw(b, a);  // no collapse sprite
  a.twlt = std::make_unique<qv7assets::ShpFile>(sprite(12));
  a.anim_palette = test_palette();
  b.selling = true;  // sold
  b.sell_elapsed = b.buildup_duration;
  draw(b, a);
  b.selling = false;
  b.alive = false;
  draw(b, a);
  EXPECT_TRUE(untouched());
}

// Types 1 and -1 lie outside the one-entry list and must not be used as an index. The overlay
// pointer staying null shows that the draw ended before it took the building up.
TEST_F(BuildingDraw, MissingArtAndFramesDrawNothing) {
  BuildingAssets a = assets_of(4);
  Building b = standing();
  b.type = 1;
  draw(b, a);
  b.type = -1;
  draw(b, a);
  EXPECT_EQ(g_overlay_bld, nullptr);
  b.type = 0;
  a.art[0].invisible = true;
  draw(b, a);
  a.art[0].invisible = false;
  a.art[0].has_main = false;
  draw(b, a);
  EXPECT_EQ(g_overlay_bld, nullptr);
  a.art[0].has_main = true;
  b.state = kBuildingUp;  // build-up sprite present but without frames
  a.art[0].has_buildup = true;
  draw(b, a);
  EXPECT_TRUE(untouched());
}

// With the camera at -200 the body covers x -190 to -171, left of the canvas. No texture is made
// for it. The second draw proves that the key is right, so the null before it means something.
TEST_F(BuildingDraw, BodyWhollyOutsideTheAreaIsSkipped) {
  const BuildingAssets a = assets_of(4);
  draw_building(canvas_.renderer(), cache_, standing(), a, 0, 0.5, {-200, kAy}, kW, kH, nullptr);
  EXPECT_TRUE(untouched());
  EXPECT_EQ(cache_.peek("bld:GAPOWR:m:c0:0"), nullptr);
  draw(standing(), a);
  EXPECT_NE(cache_.peek("bld:GAPOWR:m:c0:0"), nullptr);
}

// Full strength shows no bar. Otherwise its width is the share of 52, rounded down: 70 of 100
// gives 36.4 and so 36, and 1 gives 0.52 and so nothing. Green changes to yellow between 67 and
// 66, and yellow to red between 34 and 33.
TEST_F(BuildingDraw, HealthBarWithoutMapDressing) {
  const BuildingAssets a = assets_of(4);
  draw(standing(100, 100), a);
  EXPECT_EQ(canvas_.bounds({220, 220, 0}).w, 0);
  EXPECT_EQ(canvas_.bounds({0, 220, 0}).w, 0);

  // One cell: box (kAx - 30, kAy) 60 by 30, so the bar area is 52 wide from kAx - 26.
  draw(standing(50, 100), a);
  EXPECT_EQ(box_of(canvas_.bounds({220, 220, 0})), (Box{kAx - 26, kAy - 6, 26, 3}));

  struct Case {
    int health;
    Rgb colour;
    int width;
  };
  for (const Case& c : {Case{70, {0, 220, 0}, 36}, Case{67, {0, 220, 0}, 34},
                        Case{66, {220, 220, 0}, 34}, Case{34, {220, 220, 0}, 17},
                        Case{33, {220, 0, 0}, 17}, Case{1, {220, 0, 0}, 0}}) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    draw(standing(c.health, 100), a);
    EXPECT_EQ(canvas_.bounds(c.colour).w, c.width) << c.health;
  }

  canvas_.clear(kGround.r, kGround.g, kGround.b);
  PresMap dressing;
  // Any map dressing turns this bar off, even one that is still empty.
  g_map_dressing = &dressing;
  draw(standing(50, 100), a);
  EXPECT_EQ(canvas_.bounds({220, 220, 0}).w, 0);
}

// The cells span 150 pixels from x 60, and four are left free at each end, so the bar area is 142
// wide from 64. At half strength 71 of them are filled.
TEST_F(BuildingDraw, HealthBarSpansTheWholeFoundation) {
  BuildingAssets a = assets_of(4);
  Building b = standing(50, 100);
  b.width = 3;
  b.height = 2;
  draw(b, a);
  // Cells (0..2, 0..1): boxes from (0 - 1) x 30 to (2 - 0) x 30 + 60 past the camera, the top
  // at cell (0, 0)'s.
  const int box_left = kCam.x - 30, box_w = 150;
  const int width = box_w - 8;
  EXPECT_EQ(box_of(canvas_.bounds({220, 220, 0})),
            (Box{box_left + (box_w - width) / 2, kAy - 6, width / 2, 3}));
}

TEST_F(BuildingDraw, DeveloperOutlineWhenTheSwitchIsSet) {
  const BuildingAssets a = assets_of(4);
  draw(standing(), a);
  EXPECT_EQ(canvas_.count({0, 0, kW, kH}, {255, 0, 255}), 0);
  setenv("QV7_POS_DBG", "1", 1);
  // The variable is now set, but the first draw already stored the answer, so
  // reset_building_pos_debug() has to be called before a change is noticed.
  draw(standing(), a);  // read once: still off
  EXPECT_EQ(canvas_.count({0, 0, kW, kH}, {255, 0, 255}), 0);
  reset_building_pos_debug();
  draw(standing(), a);
  EXPECT_EQ(at(kAx, kAy + 30), (Rgb{255, 0, 255}));       // the diamond's bottom
  EXPECT_EQ(at(kAx + 30, kAy + 15), (Rgb{255, 0, 255}));  // its right
  EXPECT_EQ(at(kAx + 6, kAy + 6), (Rgb{40, 255, 40}));    // the cross
  EXPECT_EQ(at(kAx - 6, kAy + 6), (Rgb{40, 255, 40}));
}

// The bib is 80 by 80 about the anchor, so it reaches x 80 to 159 and y 60 to 139, beyond body and
// shadow. The pixels show the order: bib first, then the shadow, which halves the bib's (60, 90,
// 30), and the body unmixed on top.
TEST_F(BuildingDraw, OverlaysAroundACompleteBodyWithThePoweredFlag) {
  live();
  // A bib under the body, read from the seeded art record.
  fx_.bld_anims_["GAPOWR"].bib = std::make_shared<const qv7assets::ShpFile>(
      solid_sprite(80, 80, {{0, 0, 80, 80, uint8_t(kFirstIndex + 20)}}));
  draw(standing(), assets_of(4));
  // The bib covers the area around the body; the body is drawn over it.
  EXPECT_EQ(at(kAx - 35, kAy + 5), frame_colour(20));
  EXPECT_EQ(at(kBodyX, kBodyY), frame_colour(0));
  EXPECT_TRUE(near(at(kShadowX, kShadowY), {30, 45, 15})) << "the shadow over the bib";
}

}  // namespace building_draw_test
