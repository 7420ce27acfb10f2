// The map's lighting: [Lighting] values, level palettes, the light of a cell, the lit cells of
// light sources with their drawing order, and the passes over a software canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/pal.h"
#include "render/pres_light.h"
#include "tests/app/soft_canvas.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace pres_light_test {

using qv7engine::PresLight;

// Entry i is the grey of shade i, so a scaled palette can be read off directly: entry 100 at a
// factor of 1.75 must become 175.
qv7assets::Palette grey_palette() {
  qv7assets::Palette p;
  for (std::size_t i = 0; i < p.colors.size(); ++i)
    p.colors[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 255};
  return p;
}

// The capture starts before the load, so the returned text holds what load() itself writes. Tests
// that drop the result still use it as the way to load a light over the grey palette.
std::string load_logged(PresLight& light, const std::string& map_text) {
  qv7fixtures::capture_log();
  light.load(qv7assets::Ini::parse(map_text), grey_palette());
  return qv7fixtures::captured_log();
}

// Without the section, load() writes no log line, builds no level palettes and leaves the light
// inactive; pass() then has to leave the canvas as it was.
TEST(PresLightLoad, NoLightingSectionIsNeutral) {
  PresLight light;
  EXPECT_EQ(load_logged(light, "[Basic]\nName=x\n"), "");
  EXPECT_FALSE(light.active_);
  EXPECT_TRUE(light.level_palettes_.empty());
  qv7test::SoftCanvas canvas(8, 8);
  canvas.clear(100, 100, 100);
  light.pass(canvas.renderer(), 8, 8, qv7engine::Camera{});
  EXPECT_EQ(canvas.at(3, 3), (qv7test::Rgb{100, 100, 100}));
}

TEST(PresLightLoad, RedTwoDoublesRedThroughTheFlatPass) {
  PresLight light;
  // The largest channel becomes the scale and the tints are the channels' shares of it in
  // thousandths: 2,1,1 gives scale 2 and tints 1000, 500, 500. The base intensity is 1000 ×
  // (Ambient - Ground) × scale = 2000.
  const std::string log = load_logged(light, "[Lighting]\nRed=2\nGreen=1\nBlue=1\nAmbient=1\n");
  EXPECT_EQ(log,
            "[light] Ambient=1 RGB=2,1,1 Ground=0 Level=0 -> I0=2000 tint=1000,500,500\n");
  EXPECT_TRUE(light.active_);
  EXPECT_DOUBLE_EQ(light.scale_, 2);
  EXPECT_DOUBLE_EQ(light.tint_r_, 1000);
  EXPECT_DOUBLE_EQ(light.tint_g_, 500);
  EXPECT_DOUBLE_EQ(light.tint_b_, 500);
  EXPECT_DOUBLE_EQ(light.level_intensity(0), 2000);
  std::uint8_t mod[3], add[3];
  light.cell_colour(0, 0, 0, 0, mod, add);
  // A factor up to 1 goes into mod, and what exceeds 1 goes into add. Red is 2 × 1 = 2, so mod is
  // full and add is (2 - 1) × 255 = 255. Green is 2 × 0.5 = 1, so mod is full and add is 0.
  EXPECT_EQ(mod[0], 255);
  EXPECT_EQ(add[0], 255);
  EXPECT_EQ(mod[1], 255);
  EXPECT_EQ(add[1], 0);
  qv7test::SoftCanvas canvas(8, 8);
  canvas.clear(100, 100, 100);
  light.pass(canvas.renderer(), 8, 8);
  // Red is 100 × 255 / 255 from the multiplying step plus another 100 from the adding one; the
  // other channels have nothing to add.
  EXPECT_EQ(canvas.at(3, 3), (qv7test::Rgb{200, 100, 100}));
}

TEST(PresLightLoad, NoTintBlacksTheViewOut) {
  PresLight light;
  load_logged(light, "[Lighting]\nRed=0\nGreen=0\nBlue=0\n");
  EXPECT_DOUBLE_EQ(light.scale_, 0);
  // With every channel 0 there is no largest one to divide by, so the tint stays at 1000 and the
  // zero scale alone makes the view black.
  EXPECT_DOUBLE_EQ(light.tint_g_, 1000);
  EXPECT_DOUBLE_EQ(light.level_intensity(0), 0);
  ASSERT_EQ(light.level_palettes_.size(), 16u);
  EXPECT_EQ(light.level_palettes_[15][200].r, 200);  // Q is 1 when I0 is 0
  qv7test::SoftCanvas canvas(8, 8);
  canvas.clear(100, 100, 100);
  light.pass(canvas.renderer(), 8, 8);
  EXPECT_EQ(canvas.at(3, 3), (qv7test::Rgb{0, 0, 0}));
}

TEST(PresLightLoad, LevelBrightensHigherGround) {
  PresLight light;
  load_logged(light, "[Lighting]\nLevel=0.05\nAmbient=1\n");
  ASSERT_TRUE(light.active_);
  ASSERT_EQ(light.level_palettes_.size(), 16u);
  // The factor is taken relative to level 0: 1 + 15 × 0.05 = 1.75, and 1 + 4 × 0.05 = 1.2.
  EXPECT_NEAR(light.object_rel(15), 1.75, 1e-9);
  EXPECT_NEAR(light.object_rel(4), 1.2, 1e-9);
  EXPECT_EQ(light.level_palettes_[0][100].g, 100);
  // Entry 100 becomes 100 × 1.75 = 175, while entry 200 would be 350 and stops at 255. Alpha is
  // not scaled.
  EXPECT_EQ(light.level_palettes_[15][100].g, 175);
  EXPECT_EQ(light.level_palettes_[15][200].g, 255);  // capped
  EXPECT_EQ(light.level_palettes_[15][200].a, 255);
}

TEST(PresLightLoad, GroundLowersTheBaseIntensity) {
  PresLight light;
  load_logged(light, "[Lighting]\nAmbient=0.6\nGround=0.2\n");
  // 1000 × (0.6 - 0.2) = 400, with the scale at 1 because no colour is given.
  EXPECT_DOUBLE_EQ(light.level_intensity(0), 400);
  std::uint8_t mod[3];
  // The add output may be null when only the multiplier is wanted.
  light.cell_colour(0, 0, 0, 0, mod, nullptr);
  EXPECT_EQ(mod[0], 102);  // trunc(0.4 × 255)
}

// A neutral light with one source at the centre of cell (10, 10).
class PresLightCells : public ::testing::Test {
 protected:
  PresLightCells() : map_(qv7engine::testing::flat_map(30, 30)) {
    load_logged(light_, "");
  }
  // Positions and visibility are in leptons, 256 to a cell, so 10 * 256 + 128 is the middle of
  // cell 10. The tints of 1000 come on top of the ambient ones; a test of intensity alone sets
  // them to 0.
  static PresLight::Src source(int visibility, int intensity = 500) {
    PresLight::Src s;
    s.x = 10 * 256 + 128;
    s.y = 10 * 256 + 128;
    s.visibility = visibility;
    s.intensity = intensity;
    s.red = s.green = s.blue = 1000;
    return s;
  }
  // The pointer leads into lit_, so it must not be kept across a rebuild, which fills that list
  // anew.
  const PresLight::LitCell* lit_at(int x, int y) const {
    for (const PresLight::LitCell& c : light_.lit_)
      if (c.x == x && c.y == y) return &c;
    return nullptr;
  }
  qv7assets::MapFile map_;
  PresLight light_;
};

// The reach is measured between cell centres and excludes its own limit. With 768 leptons, cell 12
// at 512 is lit and cell 13 at exactly 768 is not; with 256, the source lights its own cell but
// not the next.
TEST_F(PresLightCells, VisibilityOf256ReachesTwoCells) {
  ASSERT_TRUE(light_.set_sources({source(256 * 3)}));
  light_.rebuild(map_);
  // Radius (768 >> 8) + 1 = 4 cells; the cell centre 768 leptons out gets f = 0.
  EXPECT_NE(lit_at(12, 10), nullptr);
  EXPECT_EQ(lit_at(13, 10), nullptr);
  light_.set_sources({source(256)});
  light_.rebuild(map_);
  // d = 256 exactly: f = 0, no light.
  EXPECT_EQ(lit_at(11, 10), nullptr);
  ASSERT_NE(lit_at(10, 10), nullptr);
  // Centre: intensity 500 on the ambient 1000, every tint +1000: 2000 and 1500 → clamped 2.
  EXPECT_EQ(lit_at(10, 10)->mod, (std::array<std::uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(lit_at(10, 10)->add, (std::array<std::uint8_t, 3>{255, 255, 255}));
}

TEST_F(PresLightCells, OverlappingLightsAddAndClamp) {
  PresLight::Src a = source(1000, 200), b = source(1000, 200);
  a.red = a.green = a.blue = 0;
  b.red = b.green = b.blue = 0;
  light_.set_sources({a});
  light_.rebuild(map_);
  // Copied by value, since the second rebuild below replaces the list that lit_at() points into.
  const std::array<std::uint8_t, 3> one = lit_at(10, 10)->add;
  light_.set_sources({a, b});
  light_.rebuild(map_);
  EXPECT_EQ(one[0], 50);  // trunc((1.2 - 1) × 255) in doubles
  // Two lights make 1000 + 200 + 200, a factor of 1.4. In doubles 1.4 - 1 falls just short of 0.4,
  // so 101.99… is cut to 101 and not 102.
  EXPECT_EQ(lit_at(10, 10)->add[0], 101);
}

// set_sources() tells whether the list differs from the one held, and the revision goes up by one
// for a change and stays for an equal list.
TEST_F(PresLightCells, SameSourcesKeepTheRevision) {
  EXPECT_TRUE(light_.set_sources({source(512)}));
  const int rev = light_.revision_;
  EXPECT_FALSE(light_.set_sources({source(512)}));
  EXPECT_EQ(light_.revision_, rev);
  EXPECT_TRUE(light_.set_sources({}));
  EXPECT_EQ(light_.revision_, rev + 1);
  EXPECT_TRUE(light_.lit_.empty());
}

TEST_F(PresLightCells, HugeVisibilityIsCapped) {
  light_.set_sources({source(1 << 30)});
  light_.rebuild(map_);
  // Every cell of the 30 × 30 map is lit, and nothing outside it was visited.
  EXPECT_EQ(light_.lit_.size(), 900u);
}

TEST_F(PresLightCells, DrawingOrderIsBySumThenLevelThenX) {
  // A small map replaces the fixture's. Three of its cells share the sum x + y = 2, so level and
  // then x have to decide: (0, 2) and (2, 0) at level 0 come by x, and (1, 1) at level 2 comes
  // last.
  map_ = qv7assets::MapFile();
  map_.width = map_.height = 4;
  map_.cells = {{2, 0, 0, 0, 0}, {1, 1, 0, 0, 2}, {0, 2, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}};
  map_.build_index();
  // There is no rebuild here: the one lit cell is put in by hand, so the expected order and index
  // do not hang on the falloff.
  light_.set_sources({source(600)});
  light_.lit_.push_back({1, 1, 2, {1, 1, 1}, {0, 0, 0}});
  qv7fixtures::capture_log();
  light_.build_order(map_);
  EXPECT_EQ(qv7fixtures::captured_log(), "[light] sources=1 lit-cells=1\n");
  ASSERT_EQ(light_.cells_.size(), 5u);
  const std::pair<int, int> want[] = {{0, 0}, {1, 0}, {0, 2}, {2, 0}, {1, 1}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(light_.cells_[i].x, want[i].first) << i;
    EXPECT_EQ(light_.cells_[i].y, want[i].second) << i;
  }
  // lit is an index into lit_, with -1 for a cell that no source lights.
  EXPECT_EQ(light_.cells_[4].lit, 0);
  EXPECT_EQ(light_.cells_[4].drop, 0);  // (1, 1) has no neighbour on the map to drop to
  // A higher neighbour is not a drop: (1, 0) borders (1, 1) at level 2 and keeps 0.
  EXPECT_EQ(light_.cells_[1].drop, 0);
  EXPECT_EQ(light_.cells_[0].drop, 0);
  EXPECT_EQ(light_.cells_[0].lit, -1);
}

TEST_F(PresLightCells, LightMapIsRedrawnEvery120Frames) {
  light_.set_sources({source(1024)});
  light_.rebuild(map_);
  qv7fixtures::capture_log();
  light_.build_order(map_);
  qv7fixtures::captured_log();
  qv7test::SoftCanvas canvas(64, 48);
  // Size, camera and sources stay the same through the loop, so the count alone brings the redraw.
  // The lit cells lie left of this view, and the maps are made even so.
  const qv7engine::Camera cam{-300, 0};
  light_.pass(canvas.renderer(), 64, 48, cam);
  ASSERT_NE(light_.mod_tex_, nullptr);
  EXPECT_EQ(light_.reuse_count_, 0);
  // The first pass draws the maps and sets the count to 0, the next 119 reuse them, and the one
  // after that draws them again.
  for (int i = 0; i < 119; ++i) light_.pass(canvas.renderer(), 64, 48, cam);
  EXPECT_EQ(light_.reuse_count_, 119);
  light_.pass(canvas.renderer(), 64, 48, cam);
  EXPECT_EQ(light_.reuse_count_, 0);
  light_.pass(canvas.renderer(), 80, 48, cam);  // a resize makes new targets
  EXPECT_EQ(light_.tex_w_, 80);
  EXPECT_EQ(light_.reuse_count_, 0);
}

TEST_F(PresLightCells, LightMapBrightensTheLitCell) {
  light_.set_sources({source(700, 1000)});
  light_.rebuild(map_);
  qv7fixtures::capture_log();
  light_.build_order(map_);
  qv7fixtures::captured_log();
  qv7test::SoftCanvas canvas(200, 120);
  canvas.clear(100, 100, 100);
  // Cell (10, 10) at level 0: screen (0, 300) before the camera; its diamond's centre at
  // (30, 315).
  const qv7engine::Camera cam{70, -260};
  light_.pass(canvas.renderer(), 200, 120, cam);
  // The camera is added to the map position: (30 + 70, 315 - 260) = (100, 55). The factor there is
  // clamped at 2, so 100 becomes 200.
  EXPECT_EQ(canvas.at(100, 55), (qv7test::Rgb{200, 200, 200}));
  EXPECT_EQ(canvas.at(2, 2), (qv7test::Rgb{100, 100, 100}));  // ambient light
}

// Only the lit cells' boxes are copied from the light maps; the rest of the view takes the
// ambient light as fills. Under an ambient light that both darkens and brightens, over every shade of a
// canvas, the frame is the one a copy of the whole light maps gives.
TEST_F(PresLightCells, TheLitBoxAndTheAmbientFillsMakeTheWholeMapsPicture) {
  load_logged(light_, "[Lighting]\nAmbient=1.2\nRed=0.7\nGreen=1.1\nBlue=1\n");
  std::uint8_t amb_mod[3], amb_add[3];
  light_.cell_colour(0, 0, 0, 0, amb_mod, amb_add);
  // Red is 1.2 × 0.7 = 0.84 and green 1.2 × 1.1 = 1.32, so both the multiplying and the adding
  // fill have work to do. If either were neutral, the comparison below would not test it.
  ASSERT_LT(amb_mod[0], 255);
  ASSERT_GT(amb_add[1], 0);
  light_.set_sources({source(400, 1000)});
  light_.rebuild(map_);
  qv7fixtures::capture_log();
  light_.build_order(map_);
  qv7fixtures::captured_log();
  constexpr int kW = 400, kH = 240;
  qv7test::SoftCanvas canvas(kW, kH);
  // Each channel runs at its own pace and wraps at 256, which spreads many shade combinations over
  // the view and shows rounding differences that a flat colour could hide.
  std::vector<std::uint32_t> shades;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      shades.push_back(0xff000000u | std::uint32_t(std::uint8_t(x + y)) << 16 |
                       std::uint32_t(std::uint8_t(255 - 2 * y)) << 8 | std::uint8_t(x * 7 + y));
  SDL_Texture* shaded = SDL_CreateTexture(canvas.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
  ASSERT_NE(shaded, nullptr);
  SDL_UpdateTexture(shaded, nullptr, shades.data(), kW * 4);
  // The background is painted again before each pass, because a pass changes the canvas in place
  // and a second one would otherwise light an already lit picture.
  auto shaded_pass = [&] {
    SDL_RenderCopy(canvas.renderer(), shaded, nullptr, nullptr);
    // Cell (10, 10) in the middle of the view.
    light_.pass(canvas.renderer(), kW, kH, qv7engine::Camera{170, -195});
    std::vector<qv7test::Rgb> px;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px.push_back(canvas.at(x, y));
    return px;
  };
  const std::vector<qv7test::Rgb> boxed = shaded_pass();
  for (const SDL_Rect& box : {light_.mod_box_, light_.add_box_}) {
    EXPECT_GT(box.w, 0);
    EXPECT_LT(box.w * box.h, kW * kH / 2) << "the one lit patch covers little of the view";
  }
  // The maps are kept: the next pass copies them whole.
  light_.mod_box_ = light_.add_box_ = {0, 0, kW, kH};
  const std::vector<qv7test::Rgb> whole = shaded_pass();
  // A count of 1 proves that the second pass used the kept maps and the widened boxes; a redraw
  // would have reset it to 0.
  ASSERT_EQ(light_.reuse_count_, 1);
  int differing = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) differing += !(boxed[i] == whole[i]);
  // The two pictures must agree exactly, with no tolerance, or a seam would show at the edge of
  // the lit box.
  EXPECT_EQ(differing, 0);
  // The texture belongs to the canvas's renderer, so it is released while that renderer still
  // exists.
  SDL_DestroyTexture(shaded);
}

}  // namespace pres_light_test
