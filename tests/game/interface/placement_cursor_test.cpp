// The placement cursor: the footprint's free and blocked cells as sprite frames or as coloured
// diamonds, the placement test it runs itself, and the sprite's one-time load and its line.
#include "game/interface/placement_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_fs.h"
#include "game/assets/p5_art.h"
#include "render/local_house.h"
#include "render/pres_fx.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/game/paint/chrome_fixture.h"
#include "tests/render/sprite_fixture.h"

namespace placement_cursor_test {

using namespace qv7engine;
using qv7chrometest::kGround;
using qv7chrometest::over_ground;
using qv7rendertest::palette_of;
using qv7rendertest::solid_sprite_file;
using qv7test::Rgb;

constexpr int kCanvasW = 320, kCanvasH = 240;
constexpr Camera kCam{40, -100};
constexpr int kBase = 0, kPlant = 1;

// Frame f fills a 4 by 4 square in the middle of a 60 by 30 canvas with index f + 1.
std::vector<uint8_t> place_file(int frames) {
  std::vector<qv7rendertest::SolidFrame> f;
  for (int i = 0; i < frames; ++i) f.push_back({28, 13, 4, 4, uint8_t(i + 1)});
  return solid_sprite_file(60, 30, f);
}

Rgb fx_colour(int frame) { return {uint8_t(20 + 30 * frame), 90, 10}; }
Rgb p5_colour(int frame) { return {10, uint8_t(20 + 30 * frame), 200}; }

class PlacementCursor : public ::testing::Test {
 protected:
  PlacementCursor()
      : canvas_(kCanvasW, kCanvasH),
        cache_(canvas_.renderer()),
        assets_(qv7chrometest::flat_assets(32, 32)),
        world_(assets_.map) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    BuildingTypeDef base;
    base.name = "BASE";
    BuildingTypeDef plant;
    plant.name = "PLANT";
    plant.foundation_w = plant.foundation_h = 2;
    buildings_.types = {base, plant};
    world_.refresh_building_types(buildings_.types);
    for (int i = 0; i < 8; ++i) {
      fx_pal_[size_t(i + 1)] = {fx_colour(i).r, fx_colour(i).g, fx_colour(i).b, 255};
      p5_.palette[size_t(i + 1)] = {p5_colour(i).r, p5_colour(i).g, p5_colour(i).b, 255};
    }
    fx_.palette_ = &fx_pal_;
    g_local_house = 0;
    g_p5_art = nullptr;
    g_fx = nullptr;
    reset_place_grid();
  }
  ~PlacementCursor() override {
    g_fx = nullptr;
    g_p5_art = nullptr;
    g_local_house = 0;
    reset_place_grid();
  }

  // The effects layer with a "place" sprite of `frames` frames; -1: no sprite at all.
  void use_fx(int frames) {
    std::vector<qv7fixtures::MixMember> files;
    if (frames >= 0) files.emplace_back("place.shp", place_file(frames));
    files.emplace_back("other.shp", place_file(1));
    fs_ = qv7assets::AssetFS();
    fs_.add("test.mix", qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(files)));
    fx_.fs_ = &fs_;
    g_fx = &fx_;
  }
  int add(int type, int x, int y, int owner) {
    const BuildingTypeDef& t = buildings_.types[size_t(type)];
    return world_.add_building(type, x, y, t.foundation_w, t.foundation_h, owner, 100, 0, 0, true,
                               0, false);
  }
  void draw(int type, int x, int y, const std::optional<PlacementCheck>& check = std::nullopt) {
    PainterInput in;
    in.placing_type = type;
    in.cursor_cell = {x, y};
    draw_placement_cursor(canvas_.renderer(), cache_, world_, buildings_, in, assets_, kCam, kCanvasW,
                          kCanvasH, check);
  }
  // The cell's box corner on the canvas.
  std::pair<int, int> box(int x, int y) const {
    const qv7assets::MapCell* c = assets_.map.at(x, y);
    const ScreenPos p = cell_to_screen(x, y, c ? c->level : 0, 60, 30, 15);
    return {p.first + kCam.x, p.second + kCam.y};
  }
  // Of a 2 by 2 footprint at (x, y), each cell's corner that no other cell of it shares, in
  // foundation order: top, right, left, bottom.
  std::vector<Rgb> own_corners(int x, int y) const {
    const auto [o0, t0] = box(x, y);
    const auto [o1, t1] = box(x + 1, y);
    const auto [o2, t2] = box(x, y + 1);
    const auto [o3, t3] = box(x + 1, y + 1);
    return {canvas_.at(o0 + 30, t0), canvas_.at(o1 + 60, t1 + 15), canvas_.at(o2, t2 + 15),
            canvas_.at(o3 + 30, t3 + 30)};
  }
  // The colour in the middle of each cell's sprite, in foundation order.
  std::vector<Rgb> middles(int x, int y, int w, int h) const {
    std::vector<Rgb> out;
    for (const Cellxy& c : foundation_cells(x, y, w, h)) {
      const auto [o, t] = box(c.x, c.y);
      out.push_back(canvas_.at(o + 30, t + 14));
    }
    return out;
  }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7engine::Assets assets_;
  World world_;
  BuildingAssets buildings_;
  PresFx fx_;
  qv7assets::AssetFS fs_;
  qv7assets::Palette fx_pal_ = palette_of({});
  P5Art p5_;
};

const Rgb kGreen = over_ground(kPlaceFree);
const Rgb kRed = over_ground(kPlaceBlocked);

TEST_F(PlacementCursor, OutlinesTellFreeCellsFromBlockedOnesWithoutEffects) {
  struct Case {
    bool near_base;
    std::vector<bool> cells;
    std::vector<Rgb> expected;
  };
  const Case cases[] = {
      {true, {true, false, true, false}, {kGreen, kRed, kGreen, kRed}},
      {false, {true, true, true, true}, {kRed, kRed, kRed, kRed}},  // out of range: all blocked
      {true, {true, true}, {kGreen, kGreen, kRed, kRed}},           // bits missing count as blocked
  };
  for (const Case& c : cases) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    PlacementCheck check;
    check.near_base = c.near_base;
    check.cells = c.cells;
    draw(kPlant, 5, 5, check);
    const std::vector<Rgb> got = own_corners(5, 5);
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(qv7chrometest::near(got[i], c.expected[i], 3)) << c.near_base << " cell " << i;
  }
}

TEST_F(PlacementCursor, DiamondOutlineHasTheCellsCorners) {
  PlacementCheck check;
  check.near_base = true;
  check.cells = {true};
  draw(kBase, 6, 4, check);
  const auto [o, t] = box(6, 4);
  const SDL_Rect b{o, t, 61, 31};
  for (const auto& [x, y] : {std::pair{o + 30, t}, {o + 60, t + 15}, {o + 30, t + 30}, {o, t + 15}})
    EXPECT_TRUE(qv7chrometest::near(canvas_.at(x, y), kGreen, 3)) << x << "," << y;
  EXPECT_EQ(canvas_.at(o + 30, t + 15), kGround);  // an outline only
  EXPECT_EQ(qv7chrometest::count_near(canvas_, {0, 0, kCanvasW, kCanvasH}, kGreen, 3),
            qv7chrometest::count_near(canvas_, b, kGreen, 3));
}

TEST_F(PlacementCursor, RunsThePlacementTestForTheLocalHouse) {
  add(kBase, 3, 5, 0);     // house 0's base, one column left of the footprint
  add(kBase, 6, 6, 2);     // another house's structure on the footprint's last cell
  add(kBase, 20, 20, 1);   // house 1's base, far away
  draw(kPlant, 5, 5);
  EXPECT_EQ(own_corners(5, 5), (std::vector<Rgb>{kGreen, kGreen, kGreen, kRed}));
  // The same footprint is out of house 1's range.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  g_local_house = 1;
  draw(kPlant, 5, 5);
  EXPECT_EQ(own_corners(5, 5), (std::vector<Rgb>{kRed, kRed, kRed, kRed}));
}

TEST_F(PlacementCursor, NothingUnlessTheTypeIsOneOfTheBuildingTables) {
  PlacementCheck check;
  check.cells = {true};
  for (int type : {-1, 2, 40}) {
    draw(type, 5, 5, check);
    EXPECT_EQ(canvas_.count({0, 0, kCanvasW, kCanvasH}, kGround), kCanvasW * kCanvasH) << type;
  }
}

TEST_F(PlacementCursor, SpriteFrameZeroOnFreeCellsAndTheRampFrameOnBlockedOnes) {
  use_fx(7);
  qv7chrometest::set_cell(assets_, 6, 5, qv7chrometest::kFlatTile, 1);
  qv7chrometest::set_cell(assets_, 5, 6, qv7chrometest::kSlopeTile, 0);
  qv7chrometest::set_cell(assets_, 6, 6, qv7chrometest::kSteepTile, 0);
  EXPECT_EQ(place_cell_ramp(assets_, 5, 6), 1);
  EXPECT_EQ(place_cell_ramp(assets_, 6, 6), 4);
  EXPECT_EQ(place_cell_ramp(assets_, 40, 40), 0);  // off the map
  PlacementCheck check;
  check.near_base = true;
  check.cells = {true, false, false, false};
  qv7fixtures::capture_log();
  draw(kPlant, 5, 5, check);
  EXPECT_EQ(qv7fixtures::captured_log(), "[place] PLACE.SHP 7 frames\n");
  // Free: 0; blocked on flat ground (one level up): 2; on ramp 1: 3; on ramp 4: 6.
  EXPECT_EQ(middles(5, 5, 2, 2),
            (std::vector<Rgb>{fx_colour(0), fx_colour(2), fx_colour(3), fx_colour(6)}));
  // Out of range every cell is blocked, whatever its bit.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  check.near_base = false;
  qv7fixtures::capture_log();
  draw(kPlant, 5, 5, check);
  EXPECT_EQ(qv7fixtures::captured_log(), "");  // loaded and logged once
  EXPECT_EQ(middles(5, 5, 2, 2),
            (std::vector<Rgb>{fx_colour(2), fx_colour(2), fx_colour(3), fx_colour(6)}));
}

TEST_F(PlacementCursor, RampFrameBeyondTheSpriteFallsBackToFrameTwo) {
  use_fx(5);
  qv7chrometest::set_cell(assets_, 5, 6, qv7chrometest::kSlopeTile, 0);
  qv7chrometest::set_cell(assets_, 6, 6, qv7chrometest::kSteepTile, 0);
  PlacementCheck check;
  check.near_base = true;
  check.cells = {true, true, false, false};
  qv7fixtures::capture_log();
  draw(kPlant, 5, 5, check);
  qv7fixtures::captured_log();
  EXPECT_EQ(middles(5, 5, 2, 2),
            (std::vector<Rgb>{fx_colour(0), fx_colour(0), fx_colour(3), fx_colour(2)}));
}

TEST_F(PlacementCursor, SpriteUsesTheVeterancyArtPaletteWhenItLoaded) {
  use_fx(7);
  PlacementCheck check;
  check.near_base = true;
  check.cells = {true, false, true, false};
  p5_.palette_ok = false;
  g_p5_art = &p5_;
  qv7fixtures::capture_log();
  draw(kPlant, 5, 5, check);
  qv7fixtures::captured_log();
  EXPECT_EQ(middles(5, 5, 2, 2),
            (std::vector<Rgb>{fx_colour(0), fx_colour(2), fx_colour(0), fx_colour(2)}));
  p5_.palette_ok = true;
  draw(kPlant, 5, 5, check);
  EXPECT_EQ(middles(5, 5, 2, 2),
            (std::vector<Rgb>{p5_colour(0), p5_colour(2), p5_colour(0), p5_colour(2)}));
}

TEST_F(PlacementCursor, MissingOrEmptySpriteIsLoggedOnceAndOutlinesStandIn) {
  struct Case {
    int frames;
    const char* line;
  };
  // A sprite without frames does not read at all.
  for (const Case c : {Case{-1, "[place] PLACE.SHP missing\n"}, Case{0, "[place] PLACE.SHP missing\n"}}) {
    reset_place_grid();
    use_fx(c.frames);
    PlacementCheck check;
    check.near_base = true;
    check.cells = {true, false, true, false};
    for (int pass = 0; pass < 2; ++pass) {
      canvas_.clear(kGround.r, kGround.g, kGround.b);
      qv7fixtures::capture_log();
      draw(kPlant, 5, 5, check);
      EXPECT_EQ(qv7fixtures::captured_log(), pass == 0 ? c.line : "") << c.frames;
      EXPECT_EQ(own_corners(5, 5), (std::vector<Rgb>{kGreen, kRed, kGreen, kRed})) << c.frames;
    }
  }
}

TEST_F(PlacementCursor, SpriteIsCulledToTheViewSize) {
  use_fx(7);
  PlacementCheck check;
  check.near_base = true;
  check.cells = {true};
  qv7fixtures::capture_log();
  PainterInput in;
  in.placing_type = kBase;
  in.cursor_cell = {5, 5};
  const auto [o, t] = box(5, 5);
  // The frame's square starts 2 left of the cell's middle: a view ending there hides it.
  draw_placement_cursor(canvas_.renderer(), cache_, world_, buildings_, in, assets_, kCam, o + 28,
                        kCanvasH, check);
  qv7fixtures::captured_log();
  EXPECT_EQ(canvas_.at(o + 30, t + 14), kGround);
  draw_placement_cursor(canvas_.renderer(), cache_, world_, buildings_, in, assets_, kCam, o + 29,
                        kCanvasH, check);
  EXPECT_EQ(canvas_.at(o + 30, t + 14), fx_colour(0));
}

}  // namespace placement_cursor_test
