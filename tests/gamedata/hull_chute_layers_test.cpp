// The three layers after the object pass on a software canvas: hulls going down behind their
// waterline, paratroopers with their chutes and the chutes' collapse, and projectiles through
// the effects layer or as two boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/projectile.h"
#include "engine/world/unit.h"
#include "game/paint/hull_chute_layers.h"
#include "render/obj_sprites.h"
#include "render/pres_chute.h"
#include "render/pres_map.h"
#include "tests/app/soft_canvas.h"
#include "tests/gamedata/unit_painter_fixture.h"
#include "tests/gamedata/vehicle_draw_fixture.h"
#include "tests/render/sprite_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace hull_chute_layers_test {

using namespace qv7engine;
using qv7gamedata::differing;
using qv7gamedata::drawn;
using qv7gamedata::kDrawCam;
using qv7gamedata::kDrawH;
using qv7gamedata::kDrawW;
using qv7rendertest::palette_of;
using qv7rendertest::solid_sprite;
using qv7test::Rgb;
using qv7test::SoftCanvas;

constexpr Rgb kUnitRed{200, 0, 0};
constexpr Rgb kShadow{20, 20, 20};
constexpr Rgb kRim{30, 20, 10};
constexpr Rgb kCore{255, 240, 170};
constexpr Rgb kShell{110, 110, 125};
// The chute's frames 0..7 in these colours, each a 6 by 6 box.
const Rgb kChute[8] = {{0, 0, 200}, {0, 0, 201}, {0, 0, 202}, {0, 0, 203},
                       {0, 0, 204}, {0, 0, 205}, {0, 0, 206}, {0, 0, 207}};

// An effects layer that takes every projectile and notes where it was asked to draw it.
class RecordingEffects : public PresEffects {
 public:
  bool draw_projectile(SDL_Renderer*, TextureCache&, const World&, const Projectile&, int x,
                       int ground_y, int air_y, int, int) override {
    calls.push_back({x, ground_y, air_y});
    return true;
  }
  std::vector<std::vector<int>> calls;
};

class HullChuteLayers : public qv7gamedata::VehicleFolderSuite {
 protected:
  HullChuteLayers() : canvas_(kDrawW, kDrawH), ref_(kDrawW, kDrawH), cache_(canvas_.renderer()),
                      ref_cache_(ref_.renderer()) {
    qv7gamedata::clear_painter_state();
    const qv7assets::MixFile main =
        qv7assets::MixFile::open_path(dir_->path() + kBaseMainArchive);
    qv7fixtures::capture_log();
    assets_ = std::make_unique<Assets>(
        load_assets(dir_->path(), main, {kDefaultMapArchive, kDefaultMapId, ""}));
    qv7fixtures::captured_log();
    assets_->map = qv7gamedata::vehicle_flat_map(8, 8);
    units_.pal = palette_of({{1, kUnitRed}, {2, {0, 0, 200}}, {3, {0, 0, 201}},
                             {4, {0, 0, 202}}, {5, {0, 0, 203}}, {6, {0, 0, 204}},
                             {7, {0, 0, 205}}, {8, {0, 0, 206}}, {9, {0, 0, 207}}});
    units_.shps.emplace("E1", solid_sprite(10, 20, {{3, 2, 4, 16, 1}}));
    fx_.palette_ = &units_.pal;
    std::vector<qv7rendertest::SolidFrame> frames;
    for (int i = 0; i < 8; ++i) frames.push_back({0, 0, 6, 6, uint8_t(2 + i)});
    FxAnimType chute;
    chute.name = "PARACH";
    chute.sprite = std::make_shared<const qv7assets::ShpFile>(solid_sprite(6, 6, frames));
    chute.rate = 2;
    chute.start = 0;
    chute.loop_start = 2;
    chute.loop_end = 5;
    chute.end = 8;
    fx_.types_.emplace("PARACH", chute);
  }
  ~HullChuteLayers() override { qv7gamedata::clear_painter_state(); }

  void hulls(const std::vector<VehicleAssets>* v) {
    draw_sinking_hulls(canvas_.renderer(), cache_, *assets_, units_, world_, kDrawCam, kDrawW,
                       kDrawH, v);
  }
  void chutes() {
    draw_parachutes(canvas_.renderer(), cache_, *assets_, units_, world_, kDrawCam, kDrawW, kDrawH,
                    nullptr);
  }
  void projectiles(Camera cam = kDrawCam) {
    draw_world_projectiles(canvas_.renderer(), cache_, *assets_, units_, world_, cam, kDrawW,
                           kDrawH, nullptr);
  }
  Unit& paratrooper() {
    Unit& u = world_.add_unit(2, 2, "E1", 0);
    u.pos_x = u.pos_y = 2;
    u.carrier = World::kParachuteCarrier;
    u.air_naval.chute_height = 256;
    return u;
  }
  // The chute frame at the chute's centre, -1 for none.
  int chute_frame_at(int x, int y) {
    const Rgb c = canvas_.at(x, y);
    for (int i = 0; i < 8; ++i)
      if (c == kChute[i]) return i;
    return -1;
  }
  void shroud_all_but(int x, int y) {
    world_.set_house(0, HouseRec{0, 5, "", -1, true, false});
    world_.set_house(1, HouseRec{1, 3, "", -1, true, false});
    world_.enable_shroud(true);
    world_.reveal_source(0, x, y, 0);
  }

  SoftCanvas canvas_, ref_;
  TextureCache cache_, ref_cache_;
  std::unique_ptr<Assets> assets_;
  UnitAssets units_;
  PresFx fx_;
};

TEST_F(HullChuteLayers, SinkDrop) {
  struct Case {
    int64_t tick, start;
    int want;
  };
  // (tick - start) * 5 * 36.74 / 256, rounded, at least 1
  for (const Case& c : {Case{10, 0, 7}, Case{0, 0, 1}, Case{1, 0, 1}, Case{100, 0, 72},
                        Case{50, 40, 7}, Case{3, 5, 1}}) {
    g_pres_tick = c.tick;
    EXPECT_EQ(sink_drop_px(c.start), c.want) << c.tick << " " << c.start;
  }
}

TEST_F(HullChuteLayers, SinkingHullIsLoweredAndCutAtItsWaterline) {
  std::vector<VehicleAssets> vehicles;
  vehicles.push_back(load("HTNK"));
  Unit& u = world_.add_unit(5, 5, "E1", 0);
  u.flier = true;
  u.altitude = 300;
  u.air_naval.sinking = true;
  u.death_clock = 1;
  u.offset_x = 40;
  g_pres_sinkers.push_back({0, 0, 2, 2, 0, 16384, 16384, 1, "HTNK"});
  g_pres_tick = 10;
  g_draw_unit_idx = 3;
  hulls(&vehicles);
  EXPECT_EQ(g_sink_drop_px, 0);
  EXPECT_EQ(g_draw_unit_idx, -1);

  Unit hull = world_.units()[0];
  hull.pos_x = hull.pos_y = 2;
  hull.height = 0;
  hull.body_facing = hull.turret_facing = 16384;
  hull.house = 1;
  hull.offset_x = 0;
  hull.flier = false;
  hull.air_naval.sinking = false;
  hull.death_clock = -1;
  g_sink_drop_px = 7;
  const SDL_Rect clip{0, 0, kDrawW, 60 + 40 + 25};
  SDL_RenderSetClipRect(ref_.renderer(), &clip);
  draw_vehicle_unit(ref_.renderer(), ref_cache_, hull, vehicles[0], kDrawCam, kDrawW, kDrawH);
  SDL_RenderSetClipRect(ref_.renderer(), nullptr);
  g_sink_drop_px = 0;
  EXPECT_GT(drawn(canvas_), 50);
  EXPECT_EQ(differing(canvas_, ref_), 0);
  EXPECT_EQ(canvas_.count({0, 125, kDrawW, kDrawH - 125}, {0, 0, 0}), kDrawW * (kDrawH - 125));

  // The same hull at the surface reaches below the waterline: the cut is real.
  SoftCanvas whole(kDrawW, kDrawH);
  TextureCache whole_cache(whole.renderer());
  g_sink_drop_px = 7;
  draw_vehicle_unit(whole.renderer(), whole_cache, hull, vehicles[0], kDrawCam, kDrawW, kDrawH);
  g_sink_drop_px = 0;
  EXPECT_LT(whole.count({0, 125, kDrawW, kDrawH - 125}, {0, 0, 0}), kDrawW * (kDrawH - 125));
}

TEST_F(HullChuteLayers, HullClipNeverLeavesTheCanvas) {
  std::vector<VehicleAssets> vehicles;
  vehicles.push_back(load("HTNK"));
  world_.add_unit(2, 2, "E1", 0);
  g_pres_sinkers.push_back({0, 0, 2, 2, 0, 16384, 16384, 0, "HTNK"});
  // Waterline far above the canvas: a clip of height 0 hides everything.
  draw_sinking_hulls(canvas_.renderer(), cache_, *assets_, units_, world_, Camera{90, -400}, kDrawW,
                     kDrawH, &vehicles);
  EXPECT_EQ(drawn(canvas_), 0);
  SDL_Rect clip{1, 1, 1, 1};
  SDL_RenderGetClipRect(canvas_.renderer(), &clip);
  EXPECT_EQ(clip.w, 0);  // and the clip is removed afterwards
  // Waterline far below: the clip is the canvas and the hull shows whole.
  draw_sinking_hulls(canvas_.renderer(), cache_, *assets_, units_, world_, Camera{90, 40}, kDrawW,
                     kDrawH / 2 + 100, &vehicles);
  EXPECT_GT(drawn(canvas_), 50);
}

TEST_F(HullChuteLayers, HullsWithoutArtOrUnitOrSightAreSkipped) {
  std::vector<VehicleAssets> vehicles;
  vehicles.push_back(load("HTNK"));
  world_.add_unit(2, 2, "E1", 0);
  g_pres_sinkers.push_back({0, 0, 2, 2, 0, 0, 0, 0, "MTNK"});  // no art of that image
  g_pres_sinkers.push_back({1, 0, 2, 2, 0, 0, 0, 0, "HTNK"});  // no unit 1
  g_pres_sinkers.push_back({-1, 0, 2, 2, 0, 0, 0, 0, "HTNK"});
  hulls(&vehicles);
  hulls(nullptr);
  EXPECT_EQ(drawn(canvas_), 0);

  shroud_all_but(6, 6);
  g_pres_sinkers = {{0, 0, 2.4, 1.6, 0, 0, 0, 1, "HTNK"}};  // an enemy hull in the dark
  hulls(&vehicles);
  EXPECT_EQ(drawn(canvas_), 0);
  g_pres_sinkers[0].owner = 0;  // its own
  hulls(&vehicles);
  EXPECT_GT(drawn(canvas_), 50);
}

TEST_F(HullChuteLayers, ParatrooperHangsAboveItsCellUnderItsChute) {
  const Unit& u = paratrooper();
  g_fx = &fx_;
  chutes();
  // Lifted 37 pixels (lround(36.74)): the anchor (120, 115) goes to (120, 78).
  Unit up = u;
  up.pos_x = up.pos_y = 2 - 37 / 30.0;
  draw_unit(ref_.renderer(), ref_cache_, up, units_.shps.at("E1"), units_.pal, kDrawCam, kDrawW,
            kDrawH);
  pres_chute_blit(ref_.renderer(), ref_cache_, *fx_.type("PARACH"), 0, up.pos_x, up.pos_y, 0, 0,
                  kDrawCam, kDrawW, kDrawH);
  EXPECT_EQ(differing(canvas_, ref_), 0);
  EXPECT_EQ(canvas_.bounds(kUnitRed).y + canvas_.bounds(kUnitRed).h, 78 - 10 + 18);
  ASSERT_EQ(g_chutes.count(0), 1u);
  EXPECT_DOUBLE_EQ(g_chutes[0].x, 2 - 37 / 30.0);
  EXPECT_DOUBLE_EQ(g_chutes[0].y, 2 - 37 / 30.0);
  EXPECT_EQ(g_chutes[0].start_tick, 0);
  EXPECT_EQ(g_chutes[0].landing_tick, -1);
  EXPECT_EQ(chute_frame_at(120, 67), 0);
}

TEST_F(HullChuteLayers, ChuteOpensLoopsCollapsesAndGoes) {
  Unit& u = paratrooper();
  g_fx = &fx_;
  g_pres_tick = 100;
  chutes();
  EXPECT_EQ(g_chutes[0].start_tick, 100);  // its centre at (120, 67)
  struct Step {
    int64_t tick;
    int frame;
  };
  // Rate 2: frames 0 and 1 once, then 2, 3, 4 over and over.
  for (const Step& s : {Step{101, 0}, Step{102, 1}, Step{104, 2}, Step{109, 4}, Step{110, 2},
                        Step{116, 2}, Step{117, 2}, Step{118, 3}}) {
    canvas_.clear(0, 0, 0);
    g_pres_tick = s.tick;
    chutes();
    EXPECT_EQ(chute_frame_at(120, 67), s.frame) << s.tick;
  }
  // Landed at tick 120 somewhere else: the collapse plays from the loop end at the ground.
  u.carrier = -1;
  u.air_naval.chute_height = 0;
  u.pos_x = u.pos_y = 3;  // the chute centred at (120, 134)
  for (const Step& s : {Step{120, 5}, Step{121, 5}, Step{122, 6}, Step{125, 7}}) {
    canvas_.clear(0, 0, 0);
    g_pres_tick = s.tick;
    chutes();
    EXPECT_EQ(chute_frame_at(120, 134), s.frame) << s.tick;
    EXPECT_EQ(g_chutes[0].landing_tick, 120);
    EXPECT_DOUBLE_EQ(g_chutes[0].x, 3);
  }
  canvas_.clear(0, 0, 0);
  g_pres_tick = 126;  // 3 + 5 = 8, the end frame
  chutes();
  EXPECT_EQ(g_chutes.count(0), 0u);
  EXPECT_EQ(chute_frame_at(120, 134), -1);
}

TEST_F(HullChuteLayers, DeadUnitsChuteCollapsesWhereItWas) {
  Unit& u = paratrooper();
  g_fx = &fx_;
  chutes();
  u.alive = false;  // killed in the air: the World lets go of it
  u.carrier = -1;
  u.pos_x = u.pos_y = 3;
  g_pres_tick = 4;
  canvas_.clear(0, 0, 0);
  chutes();
  EXPECT_EQ(g_chutes[0].landing_tick, 4);
  EXPECT_DOUBLE_EQ(g_chutes[0].x, 2 - 37 / 30.0);  // kept its last place in the air
  EXPECT_EQ(chute_frame_at(120, 67), 5);
  EXPECT_EQ(drawn(canvas_), 36);  // no unit drawn
}

TEST_F(HullChuteLayers, ChuteRestartsForASecondDrop) {
  Unit& u = paratrooper();
  g_fx = &fx_;
  g_chutes[0] = {3, 7, 0, 0, 0, 0};  // an old, landed entry
  g_pres_tick = 50;
  chutes();
  EXPECT_EQ(g_chutes[0].start_tick, 50);
  EXPECT_EQ(g_chutes[0].landing_tick, -1);
  EXPECT_EQ(chute_frame_at(120, 67), 0);
  u.air_naval.chute_height = 0;  // landed: recorded at tick 50
  g_pres_tick = 51;
  chutes();
  EXPECT_EQ(g_chutes[0].landing_tick, 51);
}

TEST_F(HullChuteLayers, WithoutAChuteAnimationLandedEntriesGoAtOnce) {
  paratrooper();
  g_chutes[0] = {0, -1, 2, 2, 0, 0};
  g_chutes[7] = {0, -1, 2, 2, 0, 0};  // outside the unit table
  chutes();  // no effects layer: no chute type
  EXPECT_EQ(g_chutes.size(), 1u);     // the hanging unit's entry stays untouched
  EXPECT_EQ(g_chutes[0].start_tick, 0);
  EXPECT_GT(canvas_.count({0, 0, kDrawW, kDrawH}, kUnitRed),
            0);  // the unit itself still hangs there
  world_.units_[0].air_naval.chute_height = 0;
  chutes();
  EXPECT_TRUE(g_chutes.empty());
}

TEST_F(HullChuteLayers, ProjectileBoxesWhenNothingElseDrawsIt) {
  Projectile p;
  p.x = p.y = 640;  // cell 2, anchored at (120, 130)
  p.z = 256;        // 37 pixels up: air y 93
  world_.projectiles_.push_back(p);
  p.kind = 2;
  p.x = p.y = 640 + 256;  // one cell further down: (120, 160), air y 123
  world_.projectiles_.push_back(p);
  projectiles();
  EXPECT_EQ(canvas_.count({118, 129, 4, 2}, kShadow), 8);
  EXPECT_EQ(canvas_.count({117, 90, 6, 6}, kRim), 20);
  EXPECT_EQ(canvas_.count({118, 91, 4, 4}, kCore), 16);
  EXPECT_EQ(canvas_.count({118, 159, 4, 2}, kShadow), 8);
  EXPECT_EQ(canvas_.count({116, 119, 8, 8}, kRim), 28);
  EXPECT_EQ(canvas_.count({117, 120, 6, 6}, kShell), 36);
  EXPECT_EQ(drawn(canvas_), 8 + 36 + 8 + 64);
}

TEST_F(HullChuteLayers, ProjectileAnchorsAndCulling) {
  RecordingEffects fx3;
  g_fx3 = &fx3;
  assets_->map.cells[size_t(3 * 8 + 3)].level = 2;
  Projectile p;
  p.x = p.y = 640;  // rounds to cell (3, 3)
  p.z = 512;        // lround(73.48) = 73
  world_.projectiles_.push_back(p);
  projectiles();
  ASSERT_EQ(fx3.calls.size(), 1u);
  EXPECT_EQ(fx3.calls[0], (std::vector<int>{120, 130 - 30, 130 - 30 - 73}));
  EXPECT_EQ(drawn(canvas_), 0);  // the effects layer drew it

  p.z = 0;
  assets_->map.cells[size_t(3 * 8 + 3)].level = 0;
  world_.projectiles_ = {p};
  struct Case {
    Camera cam;
    bool drawn;
  };
  // Anchor x = cam.x + 30, ground and air y = cam.y + 90.
  const Case cases[] = {
      {{-39, 0}, false}, {{-38, 0}, true},         {{kDrawW - 22, 0}, true},
      {{kDrawW - 21, 0}, false}, {{0, kDrawH - 82}, true}, {{0, kDrawH - 81}, false},
      {{0, -98}, true},      {{0, -99}, false},
  };
  for (const Case& c : cases) {
    fx3.calls.clear();
    projectiles(c.cam);
    EXPECT_EQ(fx3.calls.size(), c.drawn ? 1u : 0u) << c.cam.x << "," << c.cam.y;
  }
}

TEST_F(HullChuteLayers, ProjectileOverAnUnseenCellIsNotDrawn) {
  RecordingEffects fx3;
  g_fx3 = &fx3;
  shroud_all_but(6, 6);
  Projectile p;
  p.x = p.y = 640;
  p.z = 256 * 20;  // high enough to show over the seen cells
  world_.projectiles_.push_back(p);
  p.x = p.y = 6 * 256 + 10;
  world_.projectiles_.push_back(p);
  projectiles();
  ASSERT_EQ(fx3.calls.size(), 1u);
  EXPECT_EQ(fx3.calls[0][0], 120);
  EXPECT_EQ(fx3.calls[0][1], std::lround((6 + 10 / 256.0) * 2 * 15) + 40 + 15);
}

TEST_F(HullChuteLayers, LayersStackHullThenChuteThenProjectile) {
  std::vector<VehicleAssets> vehicles;
  vehicles.push_back(load("HTNK"));
  Unit& u = paratrooper();
  u.pos_x = u.pos_y = 2.3;
  u.air_naval.chute_height = 40;  // 6 pixels up: the chute's 6 by 6 box centred at (120, 107)
  g_fx = &fx_;
  g_pres_sinkers.push_back({0, 0, 2, 2, 0, 16384, 16384, 0, "HTNK"});
  Projectile p;
  p.x = p.y = 589;  // ground y 124
  p.z = 118;        // lround(16.93) = 17: air y 107, its box on the chute's
  world_.projectiles_.push_back(p);
  g_pres_tick = 1;
  const SDL_Rect box{117, 104, 6, 6};

  hulls(&vehicles);
  const int hull_in_box = 36 - canvas_.count(box, {0, 0, 0});
  ASSERT_GT(hull_in_box, 0);  // the hull reaches under the chute
  chutes();
  EXPECT_EQ(canvas_.count(box, kChute[0]), 36);  // the chute over the hull
  projectiles();
  EXPECT_EQ(canvas_.count(box, kRim), 20);  // the projectile over both
  EXPECT_EQ(canvas_.count({118, 105, 4, 4}, kCore), 16);
}

}  // namespace hull_chute_layers_test
