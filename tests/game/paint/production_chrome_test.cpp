// The factory marks over the world: rally line ends and dashes, the cross of a rally point that
// is not drawn as a line, the primary triangle and the primary label.
#include "game/paint/production_chrome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/paths.h"
#include "render/fnt_text.h"
#include "render/local_house.h"
#include "render/map_pals.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "tests/fixtures/csf_writer.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/game/paint/chrome_fixture.h"

namespace production_chrome_test {

using namespace qv7engine;
using qv7chrometest::count_near;
using qv7chrometest::kFontH;
using qv7chrometest::kGlyphW;
using qv7chrometest::kGround;
using qv7chrometest::over_ground;
using qv7test::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr int kCanvasW = 400, kCanvasH = 300;
// Added to world pixels to get canvas pixels: a cell box at (0, 330) lands at (170, 80).
constexpr Camera kCam{170, -250};

// Matches a range rather than one exact colour, so differently shaded yellow pixels of the
// triangle all count.
bool yellowish(Rgb c) { return c.r > 150 && c.g > 130 && c.b < 100; }

// Red equals the index, so no two entries share a colour and a mixed-up index shows in the result.
qv7assets::Palette base_palette() {
  qv7assets::Palette p{};
  for (size_t i = 0; i < p.colors.size(); ++i)
    p[i] = {uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) & 255), 255};
  return p;
}

class ProductionChrome : public ::testing::Test {
 protected:
  // Declaration order matters here too: cache_ needs canvas_, and world_ needs the map inside
  // assets_.
  ProductionChrome()
      : canvas_(kCanvasW, kCanvasH),
        cache_(canvas_.renderer()),
        assets_(qv7chrometest::flat_assets(32, 32)),
        world_(assets_.map) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    g_fx = &fx_;
    g_game_font = &font_;
    g_local_house = 0;
    g_pres_tick = 0;
    // With no dressing palettes the house colour comes out white, which is why many tests below
    // look for kWhite in lines and label boxes.
    g_map_pals = {};
    reset_primary_label();
    // The old directory has to be read before it is replaced. The empty one holds no string table,
    // so the label falls back to its built-in text.
    saved_dir_ = env_install_dir();
    set_install_dir(empty_dir_.path());
  }
  ~ProductionChrome() override {
    g_fx = nullptr;
    g_game_font = nullptr;
    g_local_house = 0;
    g_pres_tick = 0;
    g_map_pals = {};
    reset_primary_label();
    // Runs before the members are destroyed, so the install directory no longer names empty_dir_
    // when that object goes away.
    set_install_dir(saved_dir_);
  }

  // Returns the building's index in buildings_, the number that draw() takes as the selection.
  int add(int x, int y, int w, int h, int owner, bool primary = false) {
    const int i = world_.add_building(0, x, y, w, h, owner, 100, 0, 0, true, 0, false);
    world_.buildings_[size_t(i)].primary = primary;
    return i;
  }
  // A selection of -1 means none. A view_w below the canvas width leaves columns on the right
  // where clipping and culling can be checked.
  void draw(int selected, bool with_cache = true, int view_w = kCanvasW) {
    PainterInput in;
    in.selected_building = selected;
    draw_production_chrome(canvas_.renderer(), world_, in, assets_, kCam, view_w,
                           with_cache ? &cache_ : nullptr);
  }
  Rgb house(int h) const {
    const SDL_Color c = chrome_house_colour(world_, h);
    return {c.r, c.g, c.b};
  }
  // Both ends are included, so 10 to 40 gives 31 characters.
  std::string row(int y, int x0, int x1, Rgb ink) const {
    std::string s;
    for (int x = x0; x <= x1; ++x) s += canvas_.at(x, y) == ink ? '#' : '.';
    return s;
  }
  int count_all(Rgb c) const { return canvas_.count({0, 0, kCanvasW, kCanvasH}, c); }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7engine::Assets assets_;
  World world_;
  PresFx fx_;
  qv7assets::Font font_ = qv7chrometest::letter_font();
  qv7assets::Palette pal_ = base_palette();
  qv7fixtures::ScratchDir empty_dir_;
  std::string saved_dir_;
};

// The line starts at cell + (size - 1) / 2 on each axis, projected as ((x - y) * 30, (x + y) *
// 15), then moved by half a cell and raised 15 pixels per level. For the 2 by 2 building at (10,
// 10) that is (0, 315) + (30, 15) = (30, 330).
TEST_F(ProductionChrome, RallyLineRunsFromTheFoundationMiddleToTheRallyCell) {
  struct Case {
    int x, y, w, h, rally_x, rally_y;
    uint8_t level, rally_level;
    RallyEnds expected;  // before the camera
  };
  const Case cases[] = {
      // Fractional cell (10.5, 10.5) to the rally cell's box at (300, 450), each moved by (30, 15).
      {10, 10, 2, 2, 20, 10, 0, 0, {30, 330, 330, 465}},
      // (5, 7) lifted two levels; the rally cell one level up.
      {4, 6, 3, 3, 8, 8, 2, 1, {-30, 165, 30, 240}},
      // (5.5, 5): (0.5 x 30, 10.5 x 15) = (15, 157.5), the half rounded away from zero.
      {5, 5, 2, 1, 5, 5, 0, 0, {45, 173, 30, 165}},
  };
  for (const Case& c : cases) {
    // The level goes on the building's own corner cell. In the second case that is (4, 6), not the
    // middle cell (5, 7), so the lift is read from the corner.
    qv7chrometest::set_cell(assets_, c.x, c.y, qv7chrometest::kFlatTile, c.level);
    qv7chrometest::set_cell(assets_, c.rally_x, c.rally_y, qv7chrometest::kFlatTile, c.rally_level);
    Building b;
    b.cell_x = c.x, b.cell_y = c.y, b.width = c.w, b.height = c.h, b.rally_x = c.rally_x,
    b.rally_y = c.rally_y;
    const RallyEnds e = rally_line_ends(b, assets_, kCam);
    EXPECT_EQ(e.x0, c.expected.x0 + kCam.x) << c.x;
    EXPECT_EQ(e.y0, c.expected.y0 + kCam.y) << c.x;
    EXPECT_EQ(e.x1, c.expected.x1 + kCam.x) << c.x;
    EXPECT_EQ(e.y1, c.expected.y1 + kCam.y) << c.x;
    // Both cells go back to level 0 so that no case inherits heights from the one before.
    qv7chrometest::set_cell(assets_, c.x, c.y, qv7chrometest::kFlatTile, 0);
    qv7chrometest::set_cell(assets_, c.rally_x, c.rally_y, qv7chrometest::kFlatTile, 0);
  }
}

// A point i steps from the start is drawn when (i + phase) mod 8 is below 5, with phase =
// (2147483647 - tick) mod 15. At tick 0, point 0 gives 7, a gap, and point 1 gives 0, the start of
// a dash.
TEST_F(ProductionChrome, RallyDashesAreFiveOnThreeOffAndMarchOneStepPerTick) {
  // Tick 0: phase 2147483647 mod 15 = 7, so the first point is a gap and a dash follows.
  pres_draw_rally_line(canvas_.renderer(), world_, 0, 10, 20, 40, 20);
  const std::string tick0 = ".#####...#####...#####...#####.";
  EXPECT_EQ(row(20, 10, 40, kWhite), tick0);
  EXPECT_EQ(row(21, 10, 40, kWhite), tick0);  // two pixels thick
  EXPECT_EQ(row(22, 10, 40, kBlack), tick0);  // over a one-pixel shadow
  // The rows just above and below stay untouched, so line and shadow together are exactly three
  // pixels high.
  EXPECT_EQ(row(19, 10, 40, kGround), std::string(31, '#'));
  EXPECT_EQ(row(23, 10, 40, kGround), std::string(31, '#'));

  canvas_.clear(kGround.r, kGround.g, kGround.b);
  // The phase drops from 7 to 6, so the dashes begin one point later, moving from the start toward
  // the end of the line.
  g_pres_tick = 1;
  pres_draw_rally_line(canvas_.renderer(), world_, 0, 10, 20, 40, 20);
  EXPECT_EQ(row(20, 10, 40, kWhite), "..#####...#####...#####...#####");

  // Drawn the other way the pattern is counted from the other end and moves toward x = 10.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  pres_draw_rally_line(canvas_.renderer(), world_, 0, 40, 20, 10, 20);
  EXPECT_EQ(row(20, 10, 40, kWhite), "#####...#####...#####...#####..");
}

TEST_F(ProductionChrome, RallyPhaseStaysInRangeOnVeryLongMatches) {
  // The phase formula counts down to 0 at this tick. One tick later the difference is -1, which
  // has to wrap to 14: point 0 then gives 14 mod 8 = 6, a gap, as the second pattern shows.
  g_pres_tick = 2147483647LL;  // phase 0: a dash from the first point
  pres_draw_rally_line(canvas_.renderer(), world_, 0, 10, 20, 20, 20);
  EXPECT_EQ(row(20, 10, 20, kWhite), "#####...###");
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  g_pres_tick = 2147483647LL + 1;  // past 32 bits: phase 14, never a negative one
  pres_draw_rally_line(canvas_.renderer(), world_, 0, 10, 20, 20, 20);
  EXPECT_EQ(row(20, 10, 20, kWhite), "..#####...#");
}

TEST_F(ProductionChrome, RallyLineTakesItsOwnersColourFromTheThirdDressingPalette) {
  // Entry 16 of the house's remapped palette is the expected colour.
  g_map_pals[2] = &pal_;
  const auto e0 = world_.house_palette(pal_, 0)[16];
  const auto e1 = world_.house_palette(pal_, 1)[16];
  // If both houses had the same colour, the checks below could not tell whose was used.
  ASSERT_NE((Rgb{e0.r, e0.g, e0.b}), (Rgb{e1.r, e1.g, e1.b}));
  EXPECT_EQ(house(0), (Rgb{e0.r, e0.g, e0.b}));
  EXPECT_EQ(house(1), (Rgb{e1.r, e1.g, e1.b}));
  pres_draw_rally_line(canvas_.renderer(), world_, 1, 10, 20, 40, 20);
  // Of the 31 points 20 are dashes, as in the tick 0 pattern above: two rows in the house colour
  // and one row of shadow.
  EXPECT_EQ(count_all(house(1)), 2 * 20);
  EXPECT_EQ(count_all(kBlack), 20);
}

TEST_F(ProductionChrome, SelectedOwnFactoryDrawsTheLineClippedToTheViewWidth) {
  const int b = add(10, 10, 2, 2, 0);
  world_.set_rally(b, 20, 10);
  draw(b, true, 300);
  const RallyEnds e = rally_line_ends(world_.buildings()[size_t(b)], assets_, kCam);
  // Ties the setup to the first case of the line-end test: 330 - 465 = -135, and the camera shift
  // cancels out.
  ASSERT_EQ(e.y0, e.y1 - 135);
  // Shadow and line along the way, nothing right of the view.
  EXPECT_GT(count_all(kWhite), 100);
  EXPECT_GT(count_all(kBlack), 50);
  // The line runs from x = 200 to x = 500, so without clipping it would paint columns 300 to 399
  // of the canvas.
  EXPECT_EQ(canvas_.count({300, 0, kCanvasW - 300, kCanvasH}, kWhite), 0);
  EXPECT_EQ(canvas_.count({300, 0, kCanvasW - 300, kCanvasH}, kBlack), 0);
}

TEST_F(ProductionChrome, CrossMarksTheRallyCellOfAnEnemyOrWithoutCache) {
  struct Case {
    int owner;
    bool with_cache;
    bool with_fx;
  };
  // A foreign factory, an own one without a texture cache and an own one without the effects
  // layer: each gets the cross in place of the line.
  for (const Case c : {Case{1, true, true}, Case{0, false, true}, Case{0, true, false}}) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    // Emptying the list keeps the previous case's building from being drawn as well.
    world_.buildings_.clear();
    g_fx = c.with_fx ? &fx_ : nullptr;
    const int b = add(10, 10, 2, 2, c.owner);
    world_.set_rally(b, 12, 12);
    draw(b, c.with_cache);
    // The rally cell's box is at (0, 360).
    const int ex = kCam.x, ey = 360 + kCam.y;
    // The cross is blended over the ground, so pixels are compared with the mixed colour, and a
    // tolerance of 3 absorbs rounding.
    const Rgb cross = over_ground(kRallyCross);
    for (const auto& [x, y] : {std::pair{ex + 22, ey + 7}, {ex + 38, ey + 23}, {ex + 22, ey + 23},
                               {ex + 38, ey + 7}, {ex + 26, ey + 11}, {ex + 34, ey + 11}})
      EXPECT_TRUE(qv7chrometest::near(canvas_.at(x, y), cross, 3)) << c.owner << " " << x << "," << y;
    // Two diagonals of 17 points; the middle one, mixed twice, is brighter.
    EXPECT_EQ(count_near(canvas_, {0, 0, kCanvasW, kCanvasH}, cross, 3), 2 * 17 - 2);
    // The shared middle pixel is blended twice and falls outside the tolerance, so it is only
    // required to differ from the ground.
    EXPECT_NE(canvas_.at(ex + 30, ey + 15), kGround);
    // White and black are the colours of the rally line and its shadow here; finding neither
    // proves that the cross replaced the line.
    EXPECT_EQ(count_all(kWhite), 0);
    EXPECT_EQ(count_all(kBlack), 0);
  }
}

TEST_F(ProductionChrome, CrossIsCulledWhenItsMiddleLeavesTheView) {
  const int b = add(10, 10, 2, 2, 1);
  world_.set_rally(b, 12, 12);  // its middle at x = 30 + 170 = 200
  // The middle must be below the view width: 200 is culled at width 200 and drawn at 201. The
  // first draw leaves nothing, so no clear is needed between the two.
  draw(b, true, 200);
  EXPECT_EQ(count_near(canvas_, {0, 0, kCanvasW, kCanvasH}, over_ground(kRallyCross), 3), 0);
  draw(b, true, 201);
  EXPECT_GT(count_near(canvas_, {0, 0, kCanvasW, kCanvasH}, over_ground(kRallyCross), 3), 0);
}

TEST_F(ProductionChrome, NothingForAMissingDeadOrRallyLessSelection) {
  // The buildings belong to house 1, for which a rally point would show as a cross. The destroyed
  // and the sold one do have a rally point, so only their state can hold it back.
  const int plain = add(10, 10, 2, 2, 1);
  const int dead = add(4, 4, 1, 1, 1);
  world_.set_rally(dead, 12, 12);
  world_.buildings_[size_t(dead)].state = kBuildingDestroyed;
  const int sold = add(6, 4, 1, 1, 1);
  world_.set_rally(sold, 12, 12);
  world_.buildings_[size_t(sold)].alive = false;
  // With three buildings the valid indices are 0 to 2, so 3 is the first one past the end.
  for (int selected : {-1, plain, dead, sold, 3, 99}) {
    draw(selected);
    EXPECT_EQ(count_all(kGround), kCanvasW * kCanvasH) << selected;
  }
}

TEST_F(ProductionChrome, WithoutGameFontPrimaryBuildingsGetTheTriangleAndNoLabel) {
  g_game_font = nullptr;
  // Just this building should get a mark; the next three each fail one condition: primary flag,
  // owner or state.
  const int own = add(10, 10, 2, 2, 0, true);
  add(2, 2, 1, 1, 0, false);   // not primary
  add(14, 8, 2, 2, 1, true);   // another house's
  const int dead = add(4, 9, 1, 1, 0, true);
  world_.buildings_[size_t(dead)].state = kBuildingDestroyed;
  draw(own);
  // Centre cell (11, 11): box at (0, 330), apex at (200, 85).
  const int cx = 30 + kCam.x, top = 330 + kCam.y;
  // The bounds start inverted, so the first matching pixel sets them all. With no match they stay
  // off the canvas and the checks below fail.
  SDL_Rect box{kCanvasW, kCanvasH, 0, 0};
  int x1 = -1, y1 = -1;
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x)
      if (yellowish(canvas_.at(x, y))) {
        box.x = std::min(box.x, x), box.y = std::min(box.y, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  EXPECT_EQ(box.x, cx - 7);
  EXPECT_EQ(box.y, top + 5);
  EXPECT_EQ(x1, cx + 7);
  EXPECT_EQ(y1, top + 19);
  // The filled rows: row r spans 7r/11 each side; the last is the whole base.
  for (int r = 0; r < 12; ++r) {
    // Integer division sets the half width: row 0 gives 0, row 5 gives 35 / 11 = 3 and row 11
    // gives 7.
    const int h = 7 * r / 11;
    for (int x = cx - h; x <= cx + h; ++x) EXPECT_TRUE(yellowish(canvas_.at(x, top + 7 + r))) << r;
  }
  EXPECT_FALSE(yellowish(canvas_.at(cx, top + 4)));
  EXPECT_EQ(count_all(kBlack), 0);  // no label box
}

TEST_F(ProductionChrome, TriangleIsCulledByItsMiddle) {
  // This time the effects layer is absent while the font is present, and nothing is selected; the
  // triangle needs neither.
  g_fx = nullptr;
  add(10, 10, 2, 2, 0, true);  // middle at x = 200
  draw(-1, true, 200);
  int n = 0;
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) n += yellowish(canvas_.at(x, y));
  EXPECT_EQ(n, 0);
  draw(-1, true, 201);
  // Row 18 below the box top is the last filled row, the base, and x = 200 is its centre.
  EXPECT_TRUE(yellowish(canvas_.at(200, 330 + kCam.y + 18)));
}

TEST_F(ProductionChrome, LabelBoxesOnlyTheSelectedLocalPrimary) {
  g_map_pals[2] = &pal_;
  const int own = add(10, 10, 2, 2, 0, true);
  const int other = add(12, 14, 2, 2, 0, true);
  const int enemy = add(14, 8, 2, 2, 1, true);
  const int plain = add(2, 12, 2, 2, 0, false);
  // In each round the other primaries stay unselected. For the enemy and the plain building, the
  // absence of black shows that none of them got a label either.
  for (int selected : {other, enemy, plain}) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    draw(selected);
    const Rgb colour = house(world_.buildings()[size_t(selected)].house);
    if (selected == other) {
      EXPECT_GT(count_all(colour), 0);
    } else {
      EXPECT_EQ(count_all(colour), 0) << selected;
      EXPECT_EQ(count_all(kBlack), 0) << selected;
    }
  }
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  draw(own);
  // Top vertex (30, 300) moved down by (2 + 2) x 15 / 2: the label centres on (200, 80).
  // "Primary" is 7 glyphs of 3: the text starts at 190; the box is 4 wider on each side.
  const SDL_Rect expected{186, 80 - kFontH / 2 - 2, 7 * kGlyphW + 8, kFontH + 4};
  // The outline is in the house colour, so the bounds of that colour are the bounds of the whole
  // box.
  const SDL_Rect b = canvas_.bounds(house(0));
  EXPECT_EQ(b.x, expected.x);
  EXPECT_EQ(b.y, expected.y);
  EXPECT_EQ(b.w, expected.w);
  EXPECT_EQ(b.h, expected.h);
  EXPECT_EQ(canvas_.at(187, 77), kBlack);  // the box's inside, left of the text
  EXPECT_EQ(canvas_.at(189, 76), kBlack);
  EXPECT_EQ(canvas_.at(190, 76), house(0));  // the first glyph, tinted
  EXPECT_EQ(canvas_.at(210, 83), house(0));  // the last glyph's last pixel
  EXPECT_EQ(canvas_.at(211, 76), kBlack);
  // Outline, glyphs and black fill add up to the full area of the box, so no ground shows through
  // it and neither colour appears elsewhere.
  EXPECT_EQ(count_all(kBlack) + count_all(house(0)), expected.w * expected.h);
}

TEST_F(ProductionChrome, LabelTextComesFromTheStringTableOrFallsBack) {
  struct Case {
    const char* folder_text;  // null: no string table at all
    int glyphs;
  };
  // A text equal to its own key counts as missing: "TXT_PRIMARY" gives the 7 glyphs of the
  // fallback, not its own 11. An empty text falls back as well.
  const Case cases[] = {{nullptr, 7}, {"Main", 4}, {"TXT_PRIMARY", 7}, {"", 7}};
  const int own = add(10, 10, 2, 2, 0, true);
  for (const Case& c : cases) {
    qv7fixtures::ScratchDir dir;
    if (c.folder_text != nullptr) {
      const std::u16string text(c.folder_text, c.folder_text + std::string(c.folder_text).size());
      std::vector<qv7fixtures::MixMember> files;
      files.emplace_back("qv7.csf", qv7fixtures::write_csf({{"TXT_PRIMARY", {text}, {}}}));
      qv7fixtures::write_file(dir.path() + "language.mix", qv7fixtures::write_mix(files));
    }
    set_install_dir(dir.path());
    // The label must be reset after the directory changes, so that the next draw takes its text
    // from the new folder.
    reset_primary_label();
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    draw(own);
    // The box is three pixels per glyph plus 4 on each side: 20 for "Main" and 29 for the
    // fallback.
    EXPECT_EQ(canvas_.bounds(kWhite).w, c.glyphs * kGlyphW + 8) << (c.folder_text ? c.folder_text : "none");
  }
}

TEST_F(ProductionChrome, LabelIsSkippedOnlyWhenItsBoxLeavesTheView) {
  // b refers into the world's building list, so no building is added while it is in use.
  const Building& b = world_.buildings()[size_t(add(10, 10, 2, 2, 0, true))];
  // "Primary": box from x - 14, 29 wide.
  struct Case {
    int x, view_w;
    bool drawn;
  };
  // One column decides each pair. At x = -15 the box covers -29 to -1 and is skipped, while -14
  // reaches column 0. With a width of 200, x = 214 starts at column 200 and is skipped, while 213
  // starts at 199.
  for (const Case c : {Case{-15, 400, false}, Case{-14, 400, true}, Case{214, 200, false},
                       Case{213, 200, true}}) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    pres_draw_primary_label(canvas_.renderer(), cache_, world_, b, c.x, 50, c.view_w);
    EXPECT_EQ(count_all(kGround) < kCanvasW * kCanvasH, c.drawn) << c.x;
  }
  // Neither without the effects layer nor without the font.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  g_fx = nullptr;
  pres_draw_primary_label(canvas_.renderer(), cache_, world_, b, 100, 50, 400);
  g_fx = &fx_;
  g_game_font = nullptr;
  pres_draw_primary_label(canvas_.renderer(), cache_, world_, b, 300, 50, 400);
  // The two calls would put boxes at columns 86 to 114 and 286 to 314; this region covers both, so
  // one count checks them together.
  EXPECT_EQ(canvas_.count({60, 0, 340, 100}, kBlack), 0);
}

}  // namespace production_chrome_test
