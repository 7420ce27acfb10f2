// Vehicles of the synthetic game folder drawn on a software canvas: each picture is compared
// pixel for pixel with one put together from the drawing primitives at the places and in the
// order the vehicle drawing must use, and the texture keys show which pose was chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "assets/ini.h"
#include "engine/world/unit.h"
#include "render/obj_marks.h"
#include "render/obj_sprites.h"
#include "render/pres_map.h"
#include "tests/app/soft_canvas.h"
#include "tests/gamedata/vehicle_draw_fixture.h"

namespace vehicle_draw_folder_test {

using namespace qv7engine;
using qv7gamedata::differing;
using qv7gamedata::drawn;
using qv7gamedata::kDrawCam;
using qv7gamedata::kDrawH;
using qv7gamedata::kDrawW;
using qv7test::Rgb;
using qv7test::SoftCanvas;

// Canvas counts match a colour exactly, so a flash blended or shaded on its way to the canvas
// would be missed.
constexpr Rgb kFlash{255, 230, 120};

// A picture made from the primitives, to compare the vehicle drawing with.
struct Picture {
  Picture() : canvas(kDrawW, kDrawH), cache(canvas.renderer()) {}
  // Each sprite gets its own key ("ref0", "ref1" and so on), so the cache cannot hand back the
  // texture of an earlier sprite. The lift is in screen pixels and raises the sprite; a negative
  // one lowers it, as the sinking test needs.
  void sprite(const VoxelSprite& s, double x, double y, int lift) {
    draw_voxel_sprite(canvas.renderer(), cache, "ref" + std::to_string(n++), s, x, y, 0, kDrawCam,
                      kDrawW, kDrawH, lift);
  }
  void diamond(double x, double y, int width) {
    draw_ground_shadow(canvas.renderer(), x, y, 0, width, kDrawCam, kDrawW, kDrawH);
  }
  // Must stay declared before the cache: members are built in declaration order, and the cache
  // takes this canvas's renderer. Destruction runs the other way, so the cache goes while the
  // renderer still exists.
  SoftCanvas canvas;
  TextureCache cache;
  int n = 0;
};

// One unit on the cell (2, 2) with its canvas and texture cache. Tests change the unit, draw it
// and compare the canvas with a Picture. The base class resets the process-wide drawing state
// before and after each test, so a test sets just the globals it needs.
class VehicleDrawFolder : public qv7gamedata::VehicleFolderSuite {
 protected:
  VehicleDrawFolder() : canvas_(kDrawW, kDrawH), cache_(canvas_.renderer()) {
    u_.pos_x = 2;
    u_.pos_y = 2;
    u_.vehicle = true;
    u_.body_facing = 16384;  // facing index 8
  }

  // Paints over whatever the canvas holds, so a test that draws again for a new comparison clears
  // the canvas first.
  void draw(const VehicleAssets& va) {
    draw_vehicle_unit(canvas_.renderer(), cache_, u_, va, kDrawCam, kDrawW, kDrawH);
  }
  void draw(const VehicleAssets& va, const VehicleMarks& m) {
    draw_vehicle_unit(canvas_.renderer(), cache_, u_, m, va, kDrawCam, kDrawW, kDrawH);
  }
  // Tells whether some draw through cache_ has made this texture so far in the test, not whether
  // the last one did. Tests that need the answer for one draw pass a fresh TextureCache instead.
  bool has(const std::string& key) { return cache_.peek(key) != nullptr; }

  // Hull at facing index w, turret and barrel at tw, all lifted, in the given order.
  void hull_and_turret(Picture& p, const VehicleAssets& va, int w, int tw, int lift,
                       bool barrel_first, double tx, double ty) {
    // Parts are numbered 0 hull, 1 turret, 2 barrel. The sprites come from the same sets the
    // drawing uses, so these comparisons check choice, place and order, not how the voxels were
    // rendered. The hull stays at the unit's position; only turret and barrel take (tx, ty).
    p.sprite((*vxl_set(va, 0, u_.house))[size_t(w)], u_.pos_x, u_.pos_y, lift);
    const VoxelSprite& t = (*vxl_set(va, 1, u_.house))[size_t(tw)];
    const VoxelSprite& b = (*vxl_set(va, 2, u_.house))[size_t(tw)];
    if (barrel_first) p.sprite(b, tx, ty, lift);
    p.sprite(t, tx, ty, lift);
    if (!barrel_first) p.sprite(b, tx, ty, lift);
  }

  SoftCanvas canvas_;
  TextureCache cache_;
  Unit u_;
};

TEST_F(VehicleDrawFolder, HullTurretAndBarrelAtTheirFacingsInViewOrder) {
  const VehicleAssets htnk = load("HTNK");
  u_.body_facing = 16384;  // facing index 8
  struct Case {
    double turret_facing;
    int tw;
    bool barrel_first;
  };
  // One index spans 2048 facing units: 57344 / 2048 = 28 and 32768 / 2048 = 16. At indices 0 and
  // 28 the barrel goes beneath the turret, at 8 and 16 on top of it.
  for (const Case c : {Case{0, 0, true}, Case{57344, 28, true}, Case{16384, 8, false},
                       Case{32768, 16, false}}) {
    SCOPED_TRACE(c.turret_facing);
    u_.turret_facing = c.turret_facing;
    canvas_.clear(0, 0, 0);
    draw(htnk);
    Picture want, other;
    want.sprite(*vxl_shadow(htnk, 8), 2, 2, 0);
    hull_and_turret(want, htnk, 8, c.tw, 0, c.barrel_first, 2, 2);
    other.sprite(*vxl_shadow(htnk, 8), 2, 2, 0);
    hull_and_turret(other, htnk, 8, c.tw, 0, !c.barrel_first, 2, 2);
    // Two blank canvases would also compare equal, so the vehicle must first be shown to have
    // painted something.
    EXPECT_GT(drawn(canvas_), 150);
    EXPECT_EQ(differing(canvas_, want.canvas), 0);
    EXPECT_GT(differing(want.canvas, other.canvas), 0);  // the order shows
    const std::string tw = std::to_string(c.tw);
    EXPECT_TRUE(has("vxl:HTNK:t:0:" + tw));
    EXPECT_TRUE(has("vxl:HTNK:b:0:" + tw));
  }
  EXPECT_TRUE(has("vxl:HTNK:h:0:8"));
  EXPECT_TRUE(has("vxlsh:HTNK:8"));
  // The turret went through index 0 while the hull stood at 8, so a hull texture at 0 would mean
  // the hull had followed the turret.
  EXPECT_FALSE(has("vxl:HTNK:h:0:0"));
  EXPECT_TRUE(htnk.colour_sets.empty());  // no colour scheme in force: the load's sets
}

TEST_F(VehicleDrawFolder, HouseColoursComeFromTheColourSetsMadeOncePerKey) {
  use_house_colours();
  const VehicleAssets htnk = load("HTNK");
  u_.body_facing = 0;
  u_.turret_facing = 16384;
  draw(htnk);
  ASSERT_EQ(htnk.colour_sets.size(), 1u);
  // Kept to prove identity later: a set rebuilt for the same key would have equal pixels but could
  // replace this object.
  const auto* fifteen = htnk.colour_sets.at(15).get();
  EXPECT_TRUE(has("vxl:HTNK:h:15:0"));
  EXPECT_TRUE(has("vxl:HTNK:t:15:8"));
  Picture want;
  want.sprite(*vxl_shadow(htnk, 0), 2, 2, 0);
  hull_and_turret(want, htnk, 0, 8, 0, false, 2, 2);
  EXPECT_EQ(differing(canvas_, want.canvas), 0);

  u_.house = 2;  // the same colour: nothing more is made
  draw(htnk);
  EXPECT_EQ(htnk.colour_sets.size(), 1u);
  EXPECT_EQ(htnk.colour_sets.at(15).get(), fifteen);
  // Colour 3 gives key 13, so a second set joins the one under key 15.
  u_.house = 1;
  draw(htnk);
  EXPECT_EQ(htnk.colour_sets.size(), 2u);
  EXPECT_TRUE(has("vxl:HTNK:h:13:0"));
}

TEST_F(VehicleDrawFolder, TurretSitsAtItsOffsetAlongTheHull) {
  const VehicleAssets sref = load("SREF");
  ASSERT_EQ(sref.turret_offset, -12);
  // The turret facing stays fixed while the hull turns, so the offset has to follow the hull's yaw
  // and not the turret's.
  for (double facing : {0.0, 16384.0, 40960.0}) {
    SCOPED_TRACE(facing);
    u_.body_facing = facing;
    u_.turret_facing = 16384;
    canvas_.clear(0, 0, 0);
    draw(sref);
    const int w = facing_to_index(facing, 32);
    const double yaw = index_to_yaw(w, 32);
    // The offset is in 1/256 of a cell. At hull index 8 the yaw is 0, so tx = 2 - 12 / 256 = 1.953
    // and ty stays 2. The y term is subtracted because cell y runs against the sine.
    const double tx = 2 + std::cos(yaw) * (-12 / 256.0), ty = 2 - std::sin(yaw) * (-12 / 256.0);
    Picture want, centred;
    want.sprite(*vxl_shadow(sref, w), 2, 2, 0);
    hull_and_turret(want, sref, w, 8, 0, false, tx, ty);
    // The same parts without the offset. If this picture matched the wanted one, the test could
    // not tell whether the offset was applied.
    centred.sprite(*vxl_shadow(sref, w), 2, 2, 0);
    hull_and_turret(centred, sref, w, 8, 0, false, 2, 2);
    EXPECT_EQ(differing(canvas_, want.canvas), 0);
    EXPECT_GT(differing(want.canvas, centred.canvas), 0);
  }
}

TEST_F(VehicleDrawFolder, WalkStageRunsTheVoxelAnimation) {
  VehicleAssets htnk = load("HTNK");
  u_.body_facing = 0;
  u_.turret_facing = 0;
  g_draw_unit_idx = 1;
  struct Case {
    int hva_frames, stage, index;
    std::string suffix;
  };
  // The frame is the stage modulo the frame count: 6 % 4 = 2 gives ":f2", 7 % 4 = 3 gives ":f3",
  // and 8 % 4 = 0 is the still pose, which has no suffix. A single-frame model stays still, and so
  // does a unit index of -1 or one past the stage list.
  const Case cases[] = {{1, 6, 1, ""}, {4, 6, 1, ":f2"}, {4, 8, 1, ""}, {4, 7, 5, ""},
                        {4, 7, -1, ""}, {4, 7, 1, ":f3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hva_frames << " " << c.stage << " " << c.index);
    // Must come before the stage and unit index are set, since it resets both.
    clear_drawing_state();
    htnk.hva_frames = c.hva_frames;
    // Entry 0 holds stage 0, so reading the wrong unit's entry would lose the suffix and fail.
    g_walk_stage = {0, c.stage};
    g_draw_unit_idx = c.index;
    TextureCache fresh(canvas_.renderer());
    draw_vehicle_unit(canvas_.renderer(), fresh, u_, htnk, kDrawCam, kDrawW, kDrawH);
    EXPECT_NE(fresh.peek("vxl:HTNK:h:0:0" + c.suffix), nullptr);
    EXPECT_NE(fresh.peek("vxl:HTNK:t:0:0" + c.suffix), nullptr);
    EXPECT_NE(fresh.peek("vxl:HTNK:b:0:0" + c.suffix), nullptr);
  }
}

TEST_F(VehicleDrawFolder, AnimatedPosesAreTheProcessWideFrameSprites) {
  const VehicleAssets sref = load("SREF");  // three frames of barrel recoil
  u_.body_facing = 0;
  u_.turret_facing = 0;
  g_draw_unit_idx = 0;
  // With three frames, stage 5 shows frame 5 % 3 = 2.
  g_walk_stage = {5};
  draw(sref);
  EXPECT_TRUE(has("vxl:SREF:h:0:0:f2"));
  EXPECT_TRUE(has("vxl:SREF:b:0:0:f2"));
  const double tx = 2 + std::cos(index_to_yaw(0, 32)) * (-12 / 256.0);
  const double ty = 2 - std::sin(index_to_yaw(0, 32)) * (-12 / 256.0);
  Picture want, still;
  want.sprite(*vxl_shadow(sref, 0), 2, 2, 0);
  want.sprite(vxl_frame_sprite(sref, 0, 0, 0, 2), 2, 2, 0);
  // The barrel goes before the turret here because the turret faces index 0.
  want.sprite(vxl_frame_sprite(sref, 2, 0, 0, 2), tx, ty, 0);
  want.sprite(vxl_frame_sprite(sref, 1, 0, 0, 2), tx, ty, 0);
  still.sprite(*vxl_shadow(sref, 0), 2, 2, 0);
  hull_and_turret(still, sref, 0, 0, 0, true, tx, ty);
  EXPECT_EQ(differing(canvas_, want.canvas), 0);
  EXPECT_GT(differing(want.canvas, still.canvas), 0);  // the barrel has recoiled
  // Frame sprites are kept outside the bundle, so drawing an animated pose adds no colour set.
  EXPECT_TRUE(sref.colour_sets.empty());
}

TEST_F(VehicleDrawFolder, FlightLiftsTheVehicleOverAFlatShadow) {
  const VehicleAssets htnk = load("HTNK");
  u_.body_facing = 0;
  u_.turret_facing = 16384;
  u_.flier = true;
  u_.altitude = 256;
  const int lift = altitude_to_screen_dy(256);
  ASSERT_EQ(lift, 37);
  draw(htnk);
  Picture want;
  // The diamond is as wide as the hull sprite at the current facing and stays at ground height
  // while the hull is lifted.
  want.diamond(2, 2, (*htnk.body[0])[0].w);
  hull_and_turret(want, htnk, 0, 8, lift, false, 2, 2);
  EXPECT_EQ(differing(canvas_, want.canvas), 0);
  EXPECT_FALSE(has("vxlsh:HTNK:0"));  // no map dressing: the flat diamond, though one exists

  // With map dressing loaded the voxel shadow stays on the ground below.
  PresMap dressing;
  // Points at a local, as g_walk_rules and g_fx do in other tests; the fixture's destructor sets
  // it back to null, and nothing may draw in between.
  g_map_dressing = &dressing;
  canvas_.clear(0, 0, 0);
  draw(htnk);
  Picture dressed;
  dressed.sprite(*vxl_shadow(htnk, 0), 2, 2, 0);
  hull_and_turret(dressed, htnk, 0, 8, lift, false, 2, 2);
  EXPECT_EQ(differing(canvas_, dressed.canvas), 0);
  EXPECT_TRUE(has("vxlsh:HTNK:0"));
}

TEST_F(VehicleDrawFolder, JumpjetSwaysWithTheRulesAndTheClock) {
  const VehicleAssets htnk = load("HTNK");
  const qv7assets::Ini rules = qv7assets::Ini::parse(
      "[JumpjetControls]\nWobblesPerSecond=0.15\nWobbleDeviation=40\n");
  g_walk_rules = &rules;
  g_draw_unit_idx = 0;
  // A fixed tick makes the sway the same on every run.
  g_pres_tick = 25;
  u_.type_name = "HTNK";
  u_.flier = true;
  u_.altitude = 256;
  u_.turret_facing = 16384;
  struct Case {
    bool naval, crashing;
    int lift;
  };
  // The steady lift is 37. With the full deviation of 40 the altitude would be 296, and 37 * 296 /
  // 256 = 42.8, which rounds to 43. Naval and crashing units do not sway.
  for (const Case c : {Case{false, false, 43}, Case{true, false, 37}, Case{false, true, 37}}) {
    SCOPED_TRACE(::testing::Message() << c.naval << c.crashing);
    u_.naval = c.naval;
    u_.air_naval.crashing = c.crashing;
    canvas_.clear(0, 0, 0);
    draw(htnk);
    Picture want;
    want.diamond(2, 2, (*htnk.body[0])[8].w);
    hull_and_turret(want, htnk, 8, 8, c.lift, false, 2, 2);
    EXPECT_EQ(differing(canvas_, want.canvas), 0);
  }
}

TEST_F(VehicleDrawFolder, SinkingHullsGoDownWithoutShadow) {
  const VehicleAssets htnk = load("HTNK");
  u_.turret_facing = 16384;
  // A copy drawn by the sinking-hulls layer: lowered by the published drop, no shadow.
  g_sink_drop_px = 5;
  draw(htnk);
  Picture dropped;
  hull_and_turret(dropped, htnk, 8, 8, -5, false, 2, 2);
  EXPECT_EQ(differing(canvas_, dropped.canvas), 0);
  EXPECT_FALSE(has("vxlsh:HTNK:8"));

  // A unit with the sinking mark goes down 24 pixels a second while it dies.
  g_sink_drop_px = 0;
  u_.air_naval.sinking = true;
  // Half a second at that rate is 12 pixels, hence the lift of -12 below. Unlike the dropped copy,
  // this unit keeps its ground shadow.
  u_.death_clock = 0.5;
  canvas_.clear(0, 0, 0);
  draw(htnk);
  Picture sinking;
  sinking.sprite(*vxl_shadow(htnk, 8), 2, 2, 0);
  hull_and_turret(sinking, htnk, 8, 8, -12, false, 2, 2);
  EXPECT_EQ(differing(canvas_, sinking.canvas), 0);

  // With a presentation running, it sinks the unit itself; a dropped copy is still drawn.
  PresFx fx;
  g_fx = &fx;
  canvas_.clear(0, 0, 0);
  draw(htnk);
  EXPECT_EQ(drawn(canvas_), 0);
  g_sink_drop_px = 5;
  draw(htnk);
  // The unit still has its sinking mark and death clock, yet the picture is the one lowered by 5:
  // the published drop replaces the unit's own 12 pixels and is not added to them.
  EXPECT_EQ(differing(canvas_, dropped.canvas), 0);
}

TEST_F(VehicleDrawFolder, DyingVehicleShowsOnlyItsExplosionWithoutPresentation) {
  const VehicleAssets htnk = load("HTNK");
  ASSERT_EQ(htnk.explosion_shp->frame_count(), 10);
  u_.house = 0;
  struct Case {
    double clock;
    int frame;
  };
  // The figures fit 15 frames a second, rounded down: 0.5 * 15 = 7.5 gives frame 7 and 0.6 * 15 =
  // 9. A clock far past the end holds the last frame, 9.
  for (const Case c : {Case{0.5, 7}, Case{0.0, 0}, Case{0.6, 9}, Case{30.0, 9}}) {
    SCOPED_TRACE(c.clock);
    u_.death_clock = c.clock;
    canvas_.clear(0, 0, 0);
    TextureCache fresh(canvas_.renderer());
    draw_vehicle_unit(canvas_.renderer(), fresh, u_, htnk, kDrawCam, kDrawW, kDrawH);
    EXPECT_NE(fresh.peek("unit:BOOMSM:" + std::to_string(c.frame) + ":c1"), nullptr);
    EXPECT_EQ(fresh.peek("vxl:HTNK:h:0:8"), nullptr);
    Picture want;
    Unit boom = u_;
    boom.anim_frame = c.frame;
    boom.type_name = "BOOMSM";
    // The unit belongs to house 0 but the explosion is drawn as house 1, which is also the "c1" in
    // its texture key.
    boom.house = 1;
    draw_unit(want.canvas.renderer(), want.cache, boom, *htnk.explosion_shp, htnk.anim_palette,
              kDrawCam, kDrawW, kDrawH);
    EXPECT_GT(drawn(canvas_), 0);
    EXPECT_EQ(differing(canvas_, want.canvas), 0);
  }
  // With a presentation the explosion is its own: nothing here.
  PresFx fx;
  g_fx = &fx;
  u_.death_clock = 0.5;
  canvas_.clear(0, 0, 0);
  draw(htnk);
  EXPECT_EQ(drawn(canvas_), 0);
  // A crashing unit is drawn on while it dies.
  u_.air_naval.crashing = true;
  draw(htnk);
  // The earlier draws used fresh caches or painted nothing, so this texture can only come from the
  // draw just made.
  EXPECT_TRUE(has("vxl:HTNK:h:0:8"));
}

TEST_F(VehicleDrawFolder, MuzzleFlashWhenNoPresentationDrawsShots) {
  const VehicleAssets htnk = load("HTNK");  // PrimaryFireFLH=120,0,80
  u_.turret_facing = 16384;                // yaw 0: the offset points down-right on screen
  u_.fire_timer = 0.3;
  draw(htnk);
  // ux = 90, uy = 100; dx = lround(0.46875 * 30) = 14, dy = lround(7.03 - 11.48) = -4.
  EXPECT_EQ(canvas_.count({131, 108, 6, 6}, kFlash), 36);
  // The cell's anchor (120, 115) plus (14, -4) is (134, 111), the middle of a 6 by 6 square whose
  // corner is 3 pixels up and left, at (131, 108). The same 36 over the whole canvas shows that no
  // flash pixel lies elsewhere.
  EXPECT_EQ(canvas_.count({0, 0, kDrawW, kDrawH}, kFlash), 36);
  // Lifted with the vehicle.
  u_.flier = true;
  u_.altitude = 256;
  canvas_.clear(0, 0, 0);
  draw(htnk);
  EXPECT_EQ(canvas_.count({131, 108 - 37, 6, 6}, kFlash), 36);
  // None once the shot's time is over, with a presentation, or off the drawing area.
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    PresFx fx;
    u_.fire_timer = step == 0 ? 0.0 : 0.3;
    g_fx = step == 1 ? &fx : nullptr;
    canvas_.clear(0, 0, 0);
    // The flash starts at x = 131, the first column outside a drawing area 131 wide.
    if (step == 2)
      draw_vehicle_unit(canvas_.renderer(), cache_, u_, htnk, kDrawCam, 131, kDrawH);
    else
      draw(htnk);
    EXPECT_EQ(canvas_.count({0, 0, kDrawW, kDrawH}, kFlash), 0);
  }
}

TEST_F(VehicleDrawFolder, PitchedHullIsTiltedInFiveDegreeStepsAndCarriesNothing) {
  const VehicleAssets htnk = load("HTNK");
  u_.turret_facing = 16384;
  u_.fire_timer = 0.3;
  VehicleMarks m;
  m.pitched = true;
  m.pitch = 0.0005;  // too small: drawn as usual
  draw(htnk, m);
  EXPECT_TRUE(has("vxl:HTNK:h:0:8"));
  EXPECT_TRUE(has("vxl:HTNK:t:0:8"));

  for (double pitch : {0.1, -0.1}) {
    SCOPED_TRACE(pitch);
    // 0.1 radians is 5.73 degrees, and 5.73 / 5 = 1.146 rounds to one step.
    const int step = pitch > 0 ? 1 : -1;  // lround(1.146)
    m.pitch = pitch;
    canvas_.clear(0, 0, 0);
    // cache_ already holds the turret and barrel from the untilted draw, so their absence can only
    // be checked in a fresh cache.
    TextureCache fresh(canvas_.renderer());
    draw_vehicle_unit(canvas_.renderer(), fresh, u_, m, htnk, kDrawCam, kDrawW, kDrawH);
    EXPECT_NE(fresh.peek("vxlp:HTNK:0:8:" + std::to_string(step)), nullptr);
    EXPECT_EQ(fresh.peek("vxl:HTNK:t:0:8"), nullptr);
    EXPECT_EQ(fresh.peek("vxl:HTNK:b:0:8"), nullptr);
    const VehicleAssets::VoxelSrc& s = *htnk.src;
    Picture want;
    want.sprite(*vxl_shadow(htnk, 8), 2, 2, 0);
    // Rendered at exactly 5 degrees, not at the 0.1 radians asked for, so a hull tilted by its
    // unrounded pitch would not match. The shadow stays that of the level hull.
    want.sprite(rasterize_model(s.hull_vxl, s.hull_hva, index_to_yaw(8, 32), s.vpl,
                                house_draw_palette(s.palette, 0), 0, step * 5 * 3.14159265358979 / 180),
                2, 2, 0);
    EXPECT_EQ(differing(canvas_, want.canvas), 0);
    // The fire timer is still running, so a level hull would show its flash here.
    EXPECT_EQ(canvas_.count({0, 0, kDrawW, kDrawH}, kFlash), 0);
  }
}

TEST_F(VehicleDrawFolder, SpawnerWithNothingAboardShowsItsAlternateHull) {
  const VehicleAssets carrier = load("CARRIER");
  u_.body_facing = 0;
  struct Case {
    int capacity, aboard;
    bool alternate;
  };
  // A capacity of 0 means the unit spawns nothing, so having none aboard must not switch it to the
  // alternate hull.
  for (const Case c : {Case{2, 0, true}, Case{2, 1, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << c.capacity << " " << c.aboard);
    u_.air_naval.an_type.spawns_number = c.capacity;
    u_.air_naval.spawns_docked = c.aboard;
    canvas_.clear(0, 0, 0);
    TextureCache fresh(canvas_.renderer());
    draw_vehicle_unit(canvas_.renderer(), fresh, u_, carrier, kDrawCam, kDrawW, kDrawH);
    EXPECT_EQ(fresh.peek("vxl:CARRIER:wo:0:0") != nullptr, c.alternate);
    EXPECT_EQ(fresh.peek("vxl:CARRIER:h:0:0") != nullptr, !c.alternate);
    const VehicleAssets::VoxelSrc& s = *carrier.src;
    Picture want;
    // The shadow comes from the ordinary hull even when the alternate one is shown.
    want.sprite(*vxl_shadow(carrier, 0), 2, 2, 0);
    if (c.alternate)
      want.sprite(rasterize_model(s.wo_vxl, s.wo_hva, index_to_yaw(0, 32), s.vpl,
                                  house_draw_palette(s.palette, 0), 0, 0),
                  2, 2, 0);
    else
      want.sprite((*carrier.body[0])[0], 2, 2, 0);
    EXPECT_EQ(differing(canvas_, want.canvas), 0);
  }
}

TEST_F(VehicleDrawFolder, ChargedTurretShowsTheExtraTurret) {
  const VehicleAssets sref = load("SREF");
  const qv7assets::Ini rules =
      qv7assets::Ini::parse("[SREF]\nIsChargeTurret=yes\nTurretCount=3\n");
  g_walk_rules = &rules;
  // Names the rules section that holds the charge turret settings.
  u_.type_name = "SREF";
  u_.body_facing = 0;
  u_.turret_facing = 16384;
  VehicleMarks m;
  // Half charged with three turrets: 5 * 3 / 10 = 1.5, rounded down to turret 1, the "t1" in the
  // key.
  m.charge = 5;
  m.charge_max = 10;
  draw(sref, m);
  EXPECT_TRUE(has("vxl:SREF:t1:0:8"));
  EXPECT_FALSE(has("vxl:SREF:t:0:8"));
  EXPECT_TRUE(has("vxl:SREF:b:0:8"));
  const VehicleAssets::VoxelSrc& s = *sref.src;
  const double tx = 2 + std::cos(index_to_yaw(0, 32)) * (-12 / 256.0);
  const double ty = 2 - std::sin(index_to_yaw(0, 32)) * (-12 / 256.0);
  const VoxelSprite& extra = vxl_alt_turret(sref, 1, 0, 8, 0);
  // Turret 1 is the first entry of extra_turrets, so the list index is one less than the turret
  // number.
  EXPECT_EQ(extra.rgba, rasterize_model(s.extra_turrets[0].first, s.extra_turrets[0].second,
                                        index_to_yaw(8, 32), s.vpl, house_draw_palette(s.palette, 0),
                                        0, 0)
                            .rgba);
  // The same address shows that the second request rendered nothing.
  EXPECT_EQ(&vxl_alt_turret(sref, 1, 0, 8, 0), &extra);
  Picture want;
  want.sprite(*vxl_shadow(sref, 0), 2, 2, 0);
  want.sprite((*sref.body[0])[0], 2, 2, 0);
  want.sprite(extra, tx, ty, 0);
  // Only the turret is swapped; the barrel is the ordinary one, and at index 8 it goes on top.
  want.sprite((*sref.barrel[0])[8], tx, ty, 0);
  EXPECT_EQ(differing(canvas_, want.canvas), 0);
}

TEST_F(VehicleDrawFolder, ShadowlessUnitCastsNoShadow) {
  const VehicleAssets htnk = load("HTNK");
  u_.turret_facing = 16384;
  u_.air_naval.an_type.no_shadow = true;
  draw(htnk);
  Picture want;
  hull_and_turret(want, htnk, 8, 8, 0, false, 2, 2);
  EXPECT_EQ(differing(canvas_, want.canvas), 0);
  EXPECT_FALSE(has("vxlsh:HTNK:8"));
  u_.flier = true;  // nor a flat one in flight
  u_.altitude = 100;
  canvas_.clear(0, 0, 0);
  draw(htnk);
  Picture lifted;
  // The picture has neither diamond nor voxel shadow, so any shadow drawn under the lifted hull
  // would show as a difference.
  hull_and_turret(lifted, htnk, 8, 8, altitude_to_screen_dy(100), false, 2, 2);
  EXPECT_EQ(differing(canvas_, lifted.canvas), 0);
}

}  // namespace vehicle_draw_folder_test
