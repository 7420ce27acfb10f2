#include "render/obj_marks.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/render/obj_fixture.h"

namespace obj_marks_test {

using namespace qv7engine;
using qv7rendertest::anchor_camera;
using qv7rendertest::unit_at_origin;
using qv7test::Rgb;
using qv7test::same;
using qv7test::str;

constexpr Rgb kGround{200, 200, 200};
constexpr Rgb kSelect{40, 240, 40};
constexpr Rgb kBox{60, 220, 90};

class ObjMarks : public qv7rendertest::ObjCanvas {
 protected:
  // Pixels of row y that differ from the ground, and the first of them (-1 for none).
  int row_marked(int y, int* first = nullptr) const {
    int n = 0;
    if (first) *first = -1;
    for (int x = 0; x < view_w(); ++x)
      if (!(canvas_.at(x, y) == kGround)) {
        if (first && *first < 0) *first = x;
        ++n;
      }
    return n;
  }
  int rows_marked() const {
    int n = 0;
    for (int y = 0; y < view_h(); ++y) n += row_marked(y) > 0;
    return n;
  }
};

TEST_F(ObjMarks, ShadowDiamondSizes) {
  struct Case {
    int width, across, rows;
  };
  const Case cases[] = {{0, 61, 31}, {-5, 61, 31}, {40, 41, 21}, {60, 61, 31}, {2, 1, 1}};
  for (const Case& c : cases) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    // Anchor of (1, 1, 0) with camera (50, 30): (80, 75).
    draw_ground_shadow(r(), 1, 1, 0, c.width, {50, 30}, view_w(), view_h());
    int first = 0;
    EXPECT_EQ(row_marked(75, &first), c.across) << c.width;
    EXPECT_EQ(first, 80 - c.across / 2) << c.width;
    EXPECT_EQ(rows_marked(), c.rows) << c.width;
    EXPECT_EQ(row_marked(75 - c.rows / 2), 1) << c.width;  // the top and bottom tips
    EXPECT_EQ(row_marked(75 + c.rows / 2), 1) << c.width;
  }
}

TEST_F(ObjMarks, ShadowRowsNarrowLinearlyAndDarkenByAlpha110) {
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  draw_ground_shadow(r(), 1, 1, 0, 40, {50, 30}, view_w(), view_h());
  for (int i = -10; i <= 10; ++i) {
    const int m = 20 * (10 - std::abs(i)) / 10;
    EXPECT_EQ(row_marked(75 + i), 2 * m + 1) << i;
  }
  // Black at 110 of 255 over 200: about 114.
  const Rgb c = canvas_.at(80, 75);
  EXPECT_TRUE(qv7rendertest::near(c, {114, 114, 114}, 2)) << int(c.r);
  // The level lifts it: level 2 moves the centre 30 rows up.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  draw_ground_shadow(r(), 1, 1, 2, 40, {50, 30}, view_w(), view_h());
  EXPECT_EQ(row_marked(45), 41);
}

TEST_F(ObjMarks, ShadowKeepsTheRenderersBlendModeAndCopesWithHugeWidths) {
  SDL_SetRenderDrawBlendMode(r(), SDL_BLENDMODE_NONE);
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  draw_ground_shadow(r(), 1, 1, 0, 1 << 30, {50, 30}, view_w(), view_h());
  SDL_BlendMode mode = SDL_BLENDMODE_ADD;
  SDL_GetRenderDrawBlendMode(r(), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
  // So wide and high that it covers the whole view.
  EXPECT_EQ(rows_marked(), view_h());
  EXPECT_EQ(row_marked(0), view_w());
}

TEST_F(ObjMarks, SelectionDiamondThroughItsFourCorners) {
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  const Unit u = unit_at_origin();
  draw_selection(r(), u, anchor_camera(60, 45), view_w(), view_h(), 40);
  EXPECT_TRUE(same(canvas_.bounds(kSelect), {40, 35, 41, 21})) << str(canvas_.bounds(kSelect));
  for (SDL_Point p : {SDL_Point{60, 35}, {80, 45}, {60, 55}, {40, 45}, {46, 42}, {74, 42}, {70, 40}})
    EXPECT_EQ(canvas_.at(p.x, p.y), kSelect) << p.x << "," << p.y;
  EXPECT_EQ(canvas_.at(60, 45), kGround);  // hollow
  EXPECT_EQ(canvas_.count({0, 0, 160, 120}, kSelect), canvas_.count({40, 35, 41, 21}, kSelect));
}

TEST_F(ObjMarks, SelectionSizeBelowOneIsSixty) {
  for (int size : {0, -7}) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    draw_selection(r(), unit_at_origin(), anchor_camera(60, 45), view_w(), view_h(), size);
    EXPECT_TRUE(same(canvas_.bounds(kSelect), {30, 30, 61, 31})) << str(canvas_.bounds(kSelect));
  }
  // Odd sizes use arithmetic shifts: 42 gives half 21 and quarter 10.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  draw_selection(r(), unit_at_origin(), anchor_camera(60, 45), view_w(), view_h(), 42);
  EXPECT_TRUE(same(canvas_.bounds(kSelect), {39, 35, 43, 21})) << str(canvas_.bounds(kSelect));
}

class ObjPath : public ObjMarks {
 protected:
  ObjPath() {
    canvas_.clear(0, 0, 0);
    // Cells along x: anchors 30 across and 15 down apart; camera puts cell (0, 0) at (20, 20).
    u_.path = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  }
  bool lit(int x, int y) const { return !(canvas_.at(x, y) == Rgb{0, 0, 0}); }
  // Halfway between two neighbouring points the line passes one of two pixels.
  bool line_lit(SDL_Point from) const {
    return lit(from.x + 15, from.y + 7) || lit(from.x + 15, from.y + 8);
  }
  // Anchor of path point i.
  static SDL_Point at(int i) { return {20 + 30 * i, 20 + 15 * i}; }
  void draw() { draw_path(r(), u_, anchor_camera(20, 20)); }

  Unit u_ = unit_at_origin();
};

TEST_F(ObjPath, StartsAtThePointBeforeTheNextOne) {
  u_.path_step = 2;  // the next point is the third
  draw();
  EXPECT_FALSE(lit(at(0).x, at(0).y));
  EXPECT_FALSE(line_lit(at(0)));  // no line from the first point
  for (int i = 1; i < 4; ++i) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) EXPECT_TRUE(lit(at(i).x + dx, at(i).y + dy)) << i;
    EXPECT_FALSE(lit(at(i).x + 2, at(i).y - 2)) << i;  // a 3 by 3 dot
  }
  EXPECT_TRUE(line_lit(at(1)));  // the lines between the drawn points
  EXPECT_TRUE(line_lit(at(2)));
  // Green at alpha 200 over black, on a dot pixel no line crosses.
  const Rgb c = canvas_.at(at(1).x - 1, at(1).y + 1);
  EXPECT_TRUE(qv7rendertest::near(c, {47, 173, 71}, 2))
      << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

TEST_F(ObjPath, FirstNextPointStartsAtTheFirstPoint) {
  for (int64_t pos : {0, 1, -4}) {
    canvas_.clear(0, 0, 0);
    u_.path_step = pos;
    draw();
    EXPECT_TRUE(lit(at(0).x, at(0).y)) << pos;
    EXPECT_TRUE(line_lit(at(0))) << pos;
  }
}

TEST_F(ObjPath, ShortPathsAndIndicesPastTheEnd) {
  u_.path = {{1, 0}};
  draw();
  EXPECT_EQ(canvas_.count({0, 0, 160, 120}, {0, 0, 0}), 160 * 120);
  u_.path = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  u_.path_step = 4;  // arrived: only the last point is left
  draw();
  EXPECT_TRUE(lit(at(3).x, at(3).y));
  EXPECT_FALSE(lit(at(2).x, at(2).y));
  canvas_.clear(0, 0, 0);
  u_.path_step = 40;
  draw();
  EXPECT_EQ(canvas_.count({0, 0, 160, 120}, {0, 0, 0}), 160 * 120);
}

TEST_F(ObjPath, UsesTheUnitsLevelAndRestoresTheBlendMode) {
  SDL_SetRenderDrawBlendMode(r(), SDL_BLENDMODE_ADD);
  u_.height = 1;
  u_.path_step = 1;
  draw();
  EXPECT_TRUE(lit(at(1).x, at(1).y - 15));
  EXPECT_FALSE(lit(at(1).x, at(1).y));
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(r(), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_ADD);
}

TEST_F(ObjMarks, SelectionBoxIsTheSameInEitherCornerOrder) {
  const SDL_Point corners[4][2] = {{{10, 20}, {70, 60}}, {{70, 60}, {10, 20}},
                                   {{70, 20}, {10, 60}}, {{10, 60}, {70, 20}}};
  for (const auto& c : corners) {
    canvas_.clear(0, 0, 0);
    draw_selection_box(r(), c[0].x, c[0].y, c[1].x, c[1].y);
    EXPECT_TRUE(same(canvas_.bounds(kBox), {10, 20, 60, 40})) << str(canvas_.bounds(kBox));
    EXPECT_EQ(canvas_.count({10, 20, 60, 40}, kBox), 2 * 60 + 2 * 38);  // an outline only
  }
}

}  // namespace obj_marks_test
