// The world painter's frame: its layers in order and under their null checks, deck pieces over
// broken bridges, building tints, the crate texture, the unit marks in both styles and the
// values it reads once from the rules.
#include "game/paint/world_painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "engine/world/world.h"
#include "game/assets/p5_art.h"
#include "game/paint/building_tint.h"
#include "game/paint/draw_order.h"
#include "game/paint/ore_pass.h"
#include "game/paint/unit_painter.h"
#include "game/paint/world_painter_steps.h"
#include "render/house_draw.h"
#include "render/local_house.h"
#include "render/pip_art.h"
#include "render/pres_fx.h"
#include "render/pres_layers.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "render/pres_turrets.h"
#include "render/pres_view.h"
#include "render/pres_walk_rates.h"
#include "tests/game/paint/chrome_fixture.h"
#include "tests/render/sprite_fixture.h"

namespace world_painter_test {

using namespace qv7engine;
using qv7test::Rgb;

// Paints whole frames through render_world on a small software canvas and checks them in two ways.
// Fakes installed in the global layer pointers append a line to a shared log, which gives the
// order of the passes, while pixels read back from the canvas show what was really drawn. The
// globals outlive a test, so the fixture clears them before and after it. Several values are read
// once and then kept, so the order of paints and rule changes within a test matters.
constexpr int kW = 320, kH = 240;
constexpr Camera kCam{130, 0};  // cell (4, 4) has its box's top-left corner at (130, 120)

// Shared by the fakes below, so calls to different layers end up in one sequence. A test that
// paints twice clears it in between.
std::vector<std::string> g_log;

class LogDressing : public PresMap {
 public:
  void draw(SDL_Renderer*, TextureCache&, const World&, const Obj& o, const Camera&, int,
            int) override {
    g_log.push_back("obj:" + o.key);
  }
  void draw_ground(SDL_Renderer*, TextureCache&, const World&, const Camera&, int, int) override {
    g_log.push_back("ground");
  }
};

class LogFx : public PresFx {
 public:
  void draw(SDL_Renderer*, TextureCache&, const Camera&, int, int, int layer) override {
    g_log.push_back("fx" + std::to_string(layer));
  }
};

// The pixels of the canvas whose blue channel is at least `blue`.
int bluish(const qv7test::SoftCanvas& c, int blue) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += c.at(x, y).b >= blue;
  return n;
}

class LogEffects : public PresEffects {
 public:
  void draw(SDL_Renderer*, TextureCache&, const Camera&, int, int) override {
    g_log.push_back("particles");
  }
};

// Sets active_ itself and answers the same factor for any object index, so a test controls the
// tint by the constructor argument alone.
class LogLight : public PresLight {
 public:
  explicit LogLight(double f = 1.0) : f_(f) { active_ = true; }
  double object_rel(int) const override { return f_; }
  void pass(SDL_Renderer*, int, int, const Camera&) override { g_log.push_back("light"); }

 private:
  double f_;
};

// Logs the cell column with the id, which places a building among the map objects in the log.
class LogTurrets : public PresTurrets {
 public:
  void draw(SDL_Renderer*, TextureCache&, const World&, const Building& b, const std::string& id,
            int, const Camera&, int, int) override {
    g_log.push_back("bld:" + id + ":" + std::to_string(b.cell_x));
  }
};

// The pointers refer to objects on a test's stack, so one left behind would dangle in the next
// test. The two resets drop the cached draw list and the heal periods, which would otherwise keep
// values from an earlier test's dressing or rules.
void clear_globals() {
  g_log.clear();
  g_map_dressing = nullptr;
  g_fx = nullptr;
  g_fx3 = nullptr;
  g_light = nullptr;
  g_turrets = nullptr;
  g_p5_art = nullptr;
  g_pips = nullptr;
  g_walk_rules = nullptr;
  g_state_world = nullptr;
  g_local_house = 0;
  g_hover_unit = -1;
  g_flash_buildings.clear();
  g_iron_frames = 750;
  g_demo_selection.clear();
  reset_dressing_draw_items();
  reset_unit_mark_periods();
  // The painter leaves the frame's World and bundle in place; this test's are about to go.
  set_color_world(nullptr);
  g_pres_assets = nullptr;
}

class WorldPainter : public ::testing::Test {
 protected:
  WorldPainter()
      : canvas_(kW, kH),
        cache_(canvas_.renderer()),
        assets_(qv7chrometest::flat_assets(16, 16)),
        world_(assets_.map) {
    clear_globals();
    // One building type with a matching art entry; the World gets the same list, so type 0 means
    // GAPOWR on both sides.
    BuildingTypeDef t;
    t.name = "GAPOWR";
    buildings_.types = {t};
    buildings_.art.resize(1);
    world_.refresh_building_types(buildings_.types);
  }
  ~WorldPainter() override { clear_globals(); }

  // Without arguments this is a frame with no player input and no ore art, but always with
  // building assets; a test that wants none calls render_world itself.
  void paint(const PainterInput* input = nullptr, const OreArt* ore = nullptr) {
    render_world(canvas_.renderer(), cache_, assets_, units_, world_, kCam, kW, kH, input, nullptr,
                 &buildings_, ore);
  }
  int building(int x, int y) { return world_.add_building(0, x, y, 1, 1, 0, 100, 0, 0, true, 0, false); }
  PresMap::Obj obj(const std::string& name, int x, int y) {
    PresMap::Obj o;
    o.key = name, o.x = x, o.y = y;
    return o;
  }

  // The order of these members matters: the cache is built from the canvas's renderer and the
  // World from the map in assets_, so both sources must be constructed first and destroyed last.
  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  Assets assets_;
  World world_;
  UnitAssets units_;
  BuildingAssets buildings_;
};

TEST_F(WorldPainter, LayersComeInTheirOrder) {
  LogDressing dressing;
  // TREE is listed before ROCK on purpose. The log has ROCK at (1, 1), the building at (3, 3) and
  // TREE at (6, 6), so the object pass sorts by position and mixes buildings with map objects.
  dressing.terrain_ = {obj("TREE", 6, 6), obj("ROCK", 1, 1)};
  LogFx fx;
  LogEffects effects;
  LogLight light;
  LogTurrets turrets;
  g_map_dressing = &dressing;
  g_fx = &fx;
  g_fx3 = &effects;
  g_light = &light;
  g_turrets = &turrets;
  building(3, 3);
  paint();
  const std::vector<std::string> want{"ground",   "fx0",       "obj:ROCK", "bld:GAPOWR:3", "obj:TREE",
                                      "fx1",      "particles", "light"};
  EXPECT_EQ(g_log, want);

  g_log.clear();
  // The third effects layer is drawn on demand: the first frame's log ends at the light pass, this
  // one has fx2 after it.
  fx.top_layer_used = true;
  paint();
  EXPECT_EQ(g_log.back(), "fx2");

  // Without building assets neither buildings nor map objects enter the object pass.
  g_log.clear();
  render_world(canvas_.renderer(), cache_, assets_, units_, world_, kCam, kW, kH, nullptr, nullptr,
               nullptr, nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"ground", "fx0", "fx1", "particles", "light", "fx2"}));
}

TEST_F(WorldPainter, DrawsTheGroundAndCountsItsTilesUnderTheShroud) {
  assets_.iso_palette[1] = {90, 90, 90, 255};
  paint();
  EXPECT_GT(g_terrain_drawn, 0);
  EXPECT_EQ(canvas_.at(160, 135), (Rgb{90, 90, 90}));
  // Neither the ground's grey nor black, so the black read below must have been painted by the
  // shroud.
  canvas_.clear(1, 2, 3);
  world_.enable_shroud(true);  // nothing explored: no ground, and the shroud covers all
  paint();
  EXPECT_EQ(g_terrain_drawn, 0);
  EXPECT_EQ(canvas_.at(160, 135), (Rgb{0, 0, 0}));
}

TEST_F(WorldPainter, DeckPieceOfABrokenBridgeIsNotDrawnButStaysListed) {
  std::vector<std::uint8_t> grid(16 * 16, 0);
  // Cells are stored row by row: y * 16 + x, here (5, 5) and (6, 5).
  grid[5 * 16 + 5] = grid[5 * 16 + 6] = 1;
  world_.set_high_bridges(grid);
  LogDressing dressing;
  dressing.deck_layers_ = true;
  dressing.overlays_ = {obj("DECK-A", 5, 5), obj("DECK-B", 6, 5)};
  // Indices into overlays_ that mark which pieces are deck.
  dressing.decks_ = {0, 1};
  g_map_dressing = &dressing;
  paint();
  EXPECT_EQ(g_log, (std::vector<std::string>{"ground", "obj:DECK-A", "obj:DECK-B"}));

  world_.break_high_bridge(5, 5);
  ASSERT_TRUE(world_.high_bridge_destroyed(5, 5));
  // Breaking one cell may take its neighbour along, so the World is asked about DECK-B and the
  // expected log is built from its answer.
  const bool b_broken = world_.high_bridge_destroyed(6, 5);
  g_log.clear();
  paint();
  std::vector<std::string> want{"ground"};
  if (!b_broken) want.push_back("obj:DECK-B");
  EXPECT_EQ(g_log, want);
  // The list keeps both pieces, so the broken one is left out while painting and the list needs no
  // rebuilding.
  EXPECT_EQ(dressing_draw_items(dressing).size(), 2u);
}

TEST_F(WorldPainter, BuildingTintOfLightIronCurtainAndFlash) {
  const int index = building(2, 2);
  Building& b = world_.buildings_[std::size_t(index)];
  LogDressing dressing;
  dressing.map_ = &assets_.map;
  g_map_dressing = &dressing;
  g_state_world = &world_;
  const std::int64_t now = painter_frame(world_);
  struct Case {
    const char* what;
    double light;       // light factor; 1 is plain
    std::int64_t flash; // frames left; 0 none
    int iron;           // iron-curtain frames left
    int mul, add;       // -1: no tint
  };
  // The factor up to 1 goes into mul and the excess over 1 into add, both scaled to 255 and cut:
  // 0.5 gives mul 127, and 1.5 gives mul 255 with add 127. A factor of exactly 1 gives no tint at
  // all. A flash is on with 2 frames left and off with 1; when on, it pushes add to 255 up to a
  // factor of 1.5 and to 0 above it.
  const Case cases[] = {
      {"plain", 1.0, 0, 0, -1, -1},
      {"flash on at 1500 adds", 1.5, 2, 0, 255, 255},
      {"flash on at 1501 takes away", 1.501, 2, 0, 255, 0},
      {"flash off frame", 1.5, 1, 0, 255, 127},
      {"flash off without light", 1.0, 1, 0, -1, -1},
      {"dark", 0.5, 0, 0, 127, 0},
      {"iron curtain saturates", 1.0, 0, 742, 255, 255},  // f = 512
  };
  for (const Case& c : cases) {
    LogLight light(c.light);
    g_light = &light;
    g_flash_buildings.clear();
    // The table holds the frame at which the flash ends, so the frames left are added to the
    // current frame.
    if (c.flash > 0) g_flash_buildings[index] = now + c.flash;
    b.invulnerable_frames = c.iron;
    const std::optional<ObjTint> t = building_obj_tint(world_, b, index);
    if (c.mul < 0) {
      EXPECT_FALSE(t.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(t.has_value()) << c.what;
    EXPECT_EQ(t->mul_r, c.mul) << c.what;
    EXPECT_EQ(t->add_r, c.add) << c.what;
    EXPECT_EQ(t->alpha, 255) << c.what;
  }
  // The light of the last case went out of scope with the loop, so the pointer has to go before
  // the next tint call.
  g_light = nullptr;
  g_flash_buildings[index] = now + 2;
  g_state_world = nullptr;  // another World's presentation tints nothing here
  EXPECT_FALSE(building_obj_tint(world_, b, index).has_value());
}

TEST_F(WorldPainter, CrateTextureKeepsTheFirstPalette) {
  P5Art p5;
  // One frame of 60 by 30 with a 20 by 10 block of index 1 around its middle, so the pixel at the
  // crate's centre shows palette entry 1.
  p5.crate = qv7rendertest::solid_sprite(60, 30, {{20, 10, 20, 10, 1}});
  p5.crate_ok = true;
  g_p5_art = &p5;
  world_.crates_any_ = true;
  world_.crates_.push_back(Crate{4, 4, -1, 0, 100});
  const ScreenPos c = overlay_draw_center(4, 4, 0, overlay_y_offset(true, false, -1, false, 0));
  const int px = kCam.x + c.first, py = kCam.y + c.second;

  OreArt first, second;
  first.pal_ok = second.pal_ok = true;
  first.pal[1] = {200, 10, 10, 255};
  second.pal[1] = {10, 200, 10, 255};
  paint(nullptr, &first);
  EXPECT_EQ(canvas_.at(px, py), (Rgb{200, 10, 10}));
  // The palette now says green, yet the crate stays red: its texture was made in the first paint
  // and is reused.
  paint(nullptr, &second);
  EXPECT_EQ(canvas_.at(px, py), (Rgb{200, 10, 10}));

  // An unexplored crate is not drawn.
  canvas_.clear(0, 0, 0);
  world_.enable_shroud(true);
  paint(nullptr, &second);
  EXPECT_EQ(canvas_.at(px, py), (Rgb{0, 0, 0}));
}

// Compares frames pixel by pixel with one where the unit is drawn but not selected, so a
// difference can come from the marks alone.
TEST_F(WorldPainter, SelectedUnitsGetPlainMarksWithoutPipArtAndNoneUnderPips) {
  Unit& u = world_.add_unit(4, 4, "E1", 0);
  u.pos_x = u.pos_y = 4;
  PainterInput nothing;
  nothing.selected = {0};
  PainterInput one;
  one.selected = {1};

  paint(&nothing);
  std::vector<Rgb> before;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) before.push_back(canvas_.at(x, y));
  // Counts the pixels that differ from the unselected frame.
  auto changed = [&] {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += !(canvas_.at(x, y) == before[std::size_t(y * kW + x)]);
    return n;
  };
  paint(&one);
  EXPECT_GT(changed(), 20);  // the selection diamond and the health bar

  const PipArt unloaded;  // pip style without sprites draws no marks at all
  g_pips = &unloaded;
  paint(&one);
  // Zero also shows that the marks of the previous paint are gone.
  EXPECT_EQ(changed(), 0);

  // The developer modes select through g_demo_selection.
  g_pips = nullptr;
  // This paint passes no input, so the selection can come from nowhere else.
  g_demo_selection = {1};
  paint();
  EXPECT_GT(changed(), 20);
}

// The first call finds no rules and answers -1 without keeping it. The next reads 30, with the
// blank and the trailing comment dropped, and falls back to 75 for the missing vehicle key. From
// then on other rules change nothing until reset_unit_mark_periods().
TEST_F(WorldPainter, SelfHealPeriodsAreReadOnceFromTheRules) {
  EXPECT_EQ(unit_mark_heal_periods().infantry, -1);
  const qv7assets::Ini rules = qv7assets::Ini::parse("[General]\nSelfHealInfantryFrames= 30 ; fast\n");
  g_walk_rules = &rules;
  EXPECT_EQ(unit_mark_heal_periods().infantry, 30);
  EXPECT_EQ(unit_mark_heal_periods().vehicle, 75);
  const qv7assets::Ini later = qv7assets::Ini::parse("[General]\nSelfHealInfantryFrames=9\n");
  g_walk_rules = &later;
  EXPECT_EQ(unit_mark_heal_periods().infantry, 30);
}

TEST_F(WorldPainter, RadiationReadsItsColourOnceAndBlendsAdditively) {
  // Both values are out of range on purpose: 300 is cut to a byte, 300 - 256 = 44, and a ceiling
  // of 0 is raised to 1.
  const qv7assets::Ini rules =
      qv7assets::Ini::parse("[Radiation]\nRadColor=10, 20, 300\nRadLevelMax=0\n");
  LogFx fx;
  fx.rules_ = &rules;
  LogDressing dressing;
  g_fx = &fx;
  g_map_dressing = &dressing;
  world_.abilities_any_ = true;
  world_.rad_.init(16, 16);
  world_.rad_.detonate(4, 4, 2, 100, 0, world_.ability_rules_);
  ASSERT_GT(world_.rad_.live_sites(), 0);
  // Switched off for one frame to count the bluish pixels without radiation; the site itself stays
  // alive.
  world_.abilities_any_ = false;
  paint();
  const int before = bluish(canvas_, 15);
  world_.abilities_any_ = true;
  paint();
  EXPECT_GT(bluish(canvas_, 15), before) << "the hot cells are lit";
  EXPECT_EQ(fx.rad_color.r, 10);
  EXPECT_EQ(fx.rad_color.g, 20);
  EXPECT_EQ(fx.rad_color.b, 44);  // truncated to a byte
  EXPECT_EQ(fx.rad_level_max, 1);
  SDL_BlendMode mode;
  SDL_GetRenderDrawBlendMode(canvas_.renderer(), &mode);
  // The additive mode must not leak out of the pass, or later fills on this renderer would
  // brighten instead of cover.
  EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);

  fx.rules_ = nullptr;  // already read: kept
  paint();
  EXPECT_EQ(fx.rad_level_max, 1);
  EXPECT_EQ(fx.rad_color.b, 44);

  LogFx fresh;  // no rules at all: the ceiling's default, the colour as it was
  g_fx = &fresh;
  paint();
  EXPECT_EQ(fresh.rad_level_max, 500);
  EXPECT_EQ(fresh.rad_color.g, 255);
}

TEST_F(WorldPainter, OreTwinklesFollowTheirLoopAndSkipWhatIsHidden) {
  // Frame f of the sparkle is a 4 by 4 square of index f + 1, coloured (10 f, 100, 0).
  std::vector<qv7rendertest::SolidFrame> frames;
  // The square covers (28, 13) to (31, 16), around the middle of the 60 by 30 frame, so one pixel
  // at the twinkle's screen point identifies the frame by its red value.
  for (int f = 0; f < 6; ++f) frames.push_back({28, 13, 4, 4, std::uint8_t(f + 1)});
  FxAnimType twinkle;
  twinkle.name = "SPARK";
  twinkle.sprite = std::make_shared<const qv7assets::ShpFile>(qv7rendertest::solid_sprite(60, 30, frames));
  // Ages are divided by the rate to get the step k. Steps below 4 show frame k; later ones repeat
  // frames 2 and 3.
  twinkle.rate = 2, twinkle.start = 0, twinkle.loop_start = 2, twinkle.loop_end = 4, twinkle.end = 6;
  qv7assets::Palette pal;
  for (int f = 0; f < 6; ++f) pal[std::size_t(f + 1)] = {std::uint8_t(10 * f), 100, 0, 255};
  PresFx fx;
  fx.palette_ = &pal;
  PresEffects effects;
  effects.fx = &fx;
  effects.world = &world_;
  effects.twinkle_type = &twinkle;
  g_fx3 = &effects;
  world_.ore_ = OreField(16, 16);
  world_.ore_.set(4, 4, kOreOre, 5, 0);
  // World positions count 256 units to a cell, so this is the screen point of cell (4, 4).
  const SDL_Point p = effects.to_screen(kCam, 4 * 256.0, 4 * 256.0, 0);

  struct Case {
    PresTwinkle t;
    int frame;  // -1: not drawn
  };
  // The fields are cell x, cell y, age and delay: age 3 at rate 2 is step 1, and a delay of 1
  // still holds the twinkle back.
  const Case cases[] = {
      {{4, 4, 3, 0}, 1},    // k 1, before the loop
      {{4, 4, 10, 0}, 3},   // k 5: past the first pass, loop start + (5 - 4) % 2
      {{4, 4, 12, 0}, 2},   // k 6: round again
      {{4, 4, 3, 1}, -1},   // still waiting
      {{5, 5, 3, 0}, -1},   // no ore there
  };
  for (const Case& c : cases) {
    canvas_.clear(0, 0, 0);
    effects.twinkles = {c.t};
    paint();
    const Rgb want = c.frame < 0 ? canvas_.at(0, 0) : Rgb{std::uint8_t(10 * c.frame), 100, 0};
    const SDL_Point q = c.t.x == 4 ? p : effects.to_screen(kCam, 5 * 256.0, 5 * 256.0, 0);
    if (c.frame < 0)
      EXPECT_NE(canvas_.at(q.x, q.y).g, 100) << c.t.age << " " << c.t.delay;
    else
      EXPECT_EQ(canvas_.at(q.x, q.y), want) << c.t.age;
  }
}

}  // namespace world_painter_test
