// Hidden-unit markers: units behind the opaque part of a building sprite are counted and marked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/paint/hidden_markers.h"
#include "render/local_house.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/shp_writer.h"
#include "tests/render/sprite_fixture.h"

namespace hidden_markers_test {

using namespace qv7engine;
using qv7rendertest::SolidFrame;
using qv7rendertest::solid_sprite;
using qv7test::Rgb;

// The index is built last, once all 144 cells are in place.
qv7assets::MapFile flat_map() {
  qv7assets::MapFile m;
  m.width = m.height = 12;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) m.cells.push_back({x, y, 0, 0, 0});
  m.build_index();
  return m;
}

// Canvas 100 by 80; frame 0 is 60 by 40 at (10, 10): columns 0..29 index 5, 30..59 clear.
qv7assets::ShpFile half_clear_building() {
  // Pixels left at 0 are the transparent ones. Filling columns 0 to 29 alone lets a test choose
  // between hidden and visible just by moving the unit sideways.
  qv7fixtures::ShpFrameSpec f;
  f.x = 10, f.y = 10, f.width = 60, f.height = 40;
  f.pixels.assign(60 * 40, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 30; ++x) f.pixels[size_t(y * 60 + x)] = 5;
  return qv7assets::ShpFile::load(qv7fixtures::write_shp(100, 80, {f}));
}

// Marker frame i: a 4 by 4 box centred on the canvas, index 20 + i.
std::shared_ptr<const qv7assets::ShpFile> marker_sprite() {
  std::vector<SolidFrame> fs;
  for (int i = 0; i < 4; ++i) fs.push_back({8, 8, 4, 4, uint8_t(20 + i)});
  return std::make_shared<const qv7assets::ShpFile>(solid_sprite(20, 20, fs));
}

// Colour i belongs to palette index 20 + i and so to marker frame i. All four differ from each
// other and from the ground, so one pixel tells which frame was drawn.
constexpr Rgb kMarker[4] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};
constexpr Rgb kGround{255, 255, 255};

class Hidden : public ::testing::Test {
 protected:
  // The cache needs the canvas's renderer and the world needs map_, so the declaration order of
  // these members matters. The effect type, the art table and the building are filled in by hand,
  // including the has_main and loaded flags. The loop covers frames 0 to 3 at one tick each.
  Hidden() : canvas_(300, 240), cache_(canvas_.renderer()), world_(map_) {
    g_local_house = 0;
    g_pres_tick = 0;
    pal_ = qv7rendertest::palette_of(
        {{20, kMarker[0]}, {21, kMarker[1]}, {22, kMarker[2]}, {23, kMarker[3]}});
    fx_.palette_ = &pal_;
    FxAnimType t;
    t.name = "BEHIND";
    t.sprite = marker_sprite();
    t.loop_start = 0;
    t.loop_end = 3;
    t.rate = 1;
    fx_.types_["BEHIND"] = t;
    g_fx = &fx_;
    art_.types.resize(1);
    art_.art.resize(1);
    art_.art[0].main_shp = half_clear_building();
    art_.art[0].has_main = true;
    art_.loaded = true;
    Building b;
    b.type = 0;
    b.cell_x = 4, b.cell_y = 4, b.width = 2, b.height = 2;
    b.state = kBuildingComplete;
    world_.buildings_.push_back(b);
    canvas_.clear(kGround.r, kGround.g, kGround.b);
  }
  // g_fx points at a member of this fixture and must not outlive it. The tick is put back because
  // one test moves it.
  ~Hidden() override {
    g_fx = nullptr;
    g_pres_tick = 0;
  }
  // A unit in cell (3, 3) at position (3, y); the building box spans screen columns
  // camera x - 10 .. + 49, the opaque half up to + 19; the unit's point is at
  // camera x + 30 - trunc((y - 3) * 30).
  static Unit unit_at(double y) {
    // The cell stays (3, 3) whatever y is. The cell decides whether a building stands in front,
    // while the position decides which sprite pixel covers the unit, so tests can vary the two
    // apart.
    Unit u;
    u.cell_x = 3, u.cell_y = 3;
    u.pos_x = 3, u.pos_y = y;
    u.type_name = "E1";
    return u;
  }
  void draw(bool show = true) {
    // Tests replace rules_ between draws, which frees the old object. Handing over the pointer
    // before each draw keeps markers_ from reading the freed one.
    markers_.rules_ = rules_.get();
    markers_.draw(canvas_.renderer(), cache_, world_, art_, cam_, 300, 240, show);
  }
  // Repeats the map projection to find where a marker is centred. For position (3, 3.5) that is x
  // 100 - 15 + 30 = 115 and y 20 + 97 + 15 = 132.
  Rgb at_point(const Unit& u) const {
    const double x = u.pos_x, y = u.pos_y;
    return canvas_.at(cam_.x + int((x - y) * 30) + 30, cam_.y + int((x + y) * 15) + 15);
  }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::MapFile map_ = flat_map();
  World world_;
  qv7assets::Palette pal_;
  PresFx fx_;
  BuildingAssets art_;
  HiddenMarkers markers_;
  std::unique_ptr<qv7assets::Ini> rules_;
  Camera cam_{100, 20};
};

TEST_F(Hidden, TheBuildingBoxSitsUnderItsTopVertex) {
  // The x is (4 - 4) * 30 + 30 = 30 and the y is (4 + 4) * 15 = 120. The 100 wide sprite is
  // centred on that x, so its frame starts at 30 - 50 + 10 = -10, the left edge that the column
  // numbers in these tests rely on.
  EXPECT_EQ(cell_top_vertex(4, 4, 0), ScreenPos(30, 120));
}

TEST_F(Hidden, AUnitBehindTheOpaquePartIsCountedAndMarked) {
  world_.units_ = {unit_at(3.5)};  // point at camera x + 15: column 25, opaque
  draw();
  EXPECT_EQ(markers_.hidden_count_, 1);
  EXPECT_EQ(at_point(world_.units_[0]), kMarker[0]);
  // The texture is cached under the lower-case marker name and the frame number.
  EXPECT_NE(cache_.peek("behind:0"), nullptr);
}

TEST_F(Hidden, AUnitInATransparentGapIsNotMarked) {
  world_.units_ = {unit_at(3.0)};  // point at camera x + 30: column 40, clear
  draw();
  EXPECT_EQ(markers_.hidden_count_, 0);
  EXPECT_EQ(canvas_.count({0, 0, 300, 240}, kGround), 300 * 240);
}

// The units at 3.5 and 3.6 fall on columns 25 and 22, both opaque, and the one at 3.0 on the clear
// column 40. Turning markers off skips the drawing but not the count.
TEST_F(Hidden, HiddenUnitsAreCountedWhenMarkersAreNotShown) {
  world_.units_ = {unit_at(3.5), unit_at(3.6), unit_at(3.0)};
  draw(false);
  EXPECT_EQ(markers_.hidden_count_, 2);
  EXPECT_EQ(canvas_.count({0, 0, 300, 240}, kGround), 300 * 240);
  draw(true);
  EXPECT_EQ(markers_.hidden_count_, 2);  // recounted, not added up
}

// The frame is 1 + (tick / 2) % 3, as the loop runs over frames 1 to 3 for two ticks each. Tick 5
// gives 1 + 2 = 3, and tick 6 wraps to 1. The canvas need not be cleared between cases, because
// each marker covers the same box.
TEST_F(Hidden, TheMarkerFrameRunsOverTheLoopAtTheTypesRate) {
  FxAnimType& t = *fx_.types_["BEHIND"];
  t.loop_start = 1;
  t.loop_end = 9;  // bound to the last frame, 3
  t.rate = 2;
  world_.units_ = {unit_at(3.5)};
  struct Case {
    std::int64_t tick;
    int frame;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{5, 3}, Case{6, 1}, Case{13, 1}}) {
    g_pres_tick = c.tick;
    draw();
    EXPECT_EQ(at_point(world_.units_[0]), kMarker[c.frame]) << c.tick;
  }
}

// All three units share a screen point over the opaque half, so only their cells tell them apart.
// The limit is the building's far corner, 5 + 5 = 10: a unit's cell sum must be below it. The
// third unit has 4 + 5 = 9 but stands inside the foundation, so it is not counted.
TEST_F(Hidden, OnlyBuildingsInFrontOfTheUnitAndNotOverItsCellCount) {
  Unit behind = unit_at(3.5);
  behind.cell_x = 6, behind.cell_y = 2;  // 8 < 10: still in front
  Unit level = unit_at(3.5);
  level.cell_x = 6, level.cell_y = 4;  // 10: the building no longer stands in front
  Unit inside = unit_at(3.5);
  inside.cell_x = 4, inside.cell_y = 5;  // in the foundation
  world_.units_ = {behind, level, inside};
  draw(false);
  EXPECT_EQ(markers_.hidden_count_, 1);
}

TEST_F(Hidden, FlyersPassengersForeignUnseenAndUnhideableUnitsAreSkipped) {
  world_.enable_shroud(true);
  Unit flyer = unit_at(3.5), rider = unit_at(3.5), enemy = unit_at(3.5), seen = unit_at(3.5);
  flyer.flier = true;
  flyer.altitude = 50;
  rider.carrier = 0;
  enemy.house = 1;
  seen.house = 1;
  seen.cell_x = 2;
  // Row 3, column 2 of the 12 wide grid becomes visible to house 0. The enemy in cell (3, 3) stays
  // unseen, yet the own unit in that same cell is counted, so visibility is asked of foreign units
  // only.
  world_.visible_[0][size_t(3 * 12 + 2)] = 1;
  world_.units_ = {flyer, rider, enemy, seen, unit_at(3.5)};
  draw(false);
  EXPECT_EQ(markers_.hidden_count_, 2);  // the seen enemy and the own unit
}

// A value that is present but not recognised, such as maybe, reads as no, while a missing value
// means hideable. The text after the semicolon is not part of the value.
TEST_F(Hidden, CanBeHiddenFromTheRulesDecidesPerImage) {
  rules_ = std::make_unique<qv7assets::Ini>(qv7assets::Ini::parse(
      "[E1]\nCanBeHidden=No ; never\n[E2]\nCanBeHidden=true\n[E3]\nCanBeHidden=1\n[E4]\nCanBeHidden=maybe\n"
      "[SPY]\nCanBeHidden=no\n"));
  markers_.rules_ = rules_.get();
  EXPECT_FALSE(markers_.hideable("E1"));
  EXPECT_TRUE(markers_.hideable("E2"));
  EXPECT_TRUE(markers_.hideable("E3"));
  EXPECT_FALSE(markers_.hideable("E4"));
  EXPECT_TRUE(markers_.hideable("E5"));  // no value: hideable
  // Maps an image name to the rules section that describes it, so SPYIMG takes its answer from
  // [SPY]. The global points at this local map and is cleared before the test goes on.
  const std::map<std::string, std::string, std::less<>> sections{{"SPYIMG", "SPY"}};
  g_pres_image_sections = &sections;
  EXPECT_FALSE(markers_.hideable("SPYIMG"));
  g_pres_image_sections = nullptr;
  world_.units_ = {unit_at(3.5)};
  draw();
  EXPECT_EQ(markers_.hidden_count_, 0);
  // Answers are kept: a later change of the rules does not reach them.
  rules_ = std::make_unique<qv7assets::Ini>(qv7assets::Ini::parse("[E1]\nCanBeHidden=yes\n"));
  draw();
  EXPECT_EQ(markers_.hidden_count_, 0);
}

// The name keeps the spelling of the rules, but the effect type is found under its upper-case
// form, PEEK. Its sprite has a single frame in index 23, so the last marker colour shows that this
// type was used. Later rules do not change the name.
TEST_F(Hidden, TheMarkerNameComesFromTheRulesOnce) {
  rules_ = std::make_unique<qv7assets::Ini>(qv7assets::Ini::parse("[AudioVisual]\nBehind=peek ; marker\n"));
  fx_.types_["PEEK"] = *fx_.types_["BEHIND"];
  fx_.types_["PEEK"]->sprite =
      std::make_shared<const qv7assets::ShpFile>(solid_sprite(20, 20, {{8, 8, 4, 4, 23}}));
  world_.units_ = {unit_at(3.5)};
  draw();
  EXPECT_EQ(markers_.marker_name_, "peek");
  EXPECT_EQ(at_point(world_.units_[0]), kMarker[3]);
  rules_ = std::make_unique<qv7assets::Ini>(qv7assets::Ini::parse("[AudioVisual]\nBehind=other\n"));
  draw();
  EXPECT_EQ(markers_.marker_name_, "peek");
}

TEST_F(Hidden, WithoutRulesTheMarkerIsBehind) {
  world_.units_ = {unit_at(3.5)};
  draw();
  EXPECT_EQ(markers_.marker_name_, "BEHIND");
}

// The first draw makes the count 1, so each later 0 shows that the count is cleared when markers
// are disabled, not left over. An empty optional stands for a type without a usable entry.
TEST_F(Hidden, NoEffectsLayerNoBuildingArtOrNoMarkerSpriteDisableTheMarkers) {
  world_.units_ = {unit_at(3.5)};
  draw();
  ASSERT_EQ(markers_.hidden_count_, 1);
  g_fx = nullptr;
  draw();
  EXPECT_EQ(markers_.hidden_count_, 0);
  g_fx = &fx_;
  art_.loaded = false;
  draw();
  EXPECT_EQ(markers_.hidden_count_, 0);
  art_.loaded = true;
  fx_.types_["BEHIND"] = std::nullopt;
  draw();
  EXPECT_EQ(markers_.hidden_count_, 0);
}

// Each cause is undone before the next is set, so every zero has one reason. Type 1 lies just past
// the single entry of the art table.
TEST_F(Hidden, InvisibleDestroyedOrArtlessBuildingsHideNobody) {
  world_.units_ = {unit_at(3.5)};
  art_.art[0].invisible = true;
  draw(false);
  EXPECT_EQ(markers_.hidden_count_, 0);
  art_.art[0].invisible = false;
  world_.buildings_[0].state = kBuildingDestroyed;
  draw(false);
  EXPECT_EQ(markers_.hidden_count_, 0);
  world_.buildings_[0].state = kBuildingComplete;
  world_.buildings_[0].type = 1;  // outside the art table
  draw(false);
  EXPECT_EQ(markers_.hidden_count_, 0);
}

}  // namespace hidden_markers_test
