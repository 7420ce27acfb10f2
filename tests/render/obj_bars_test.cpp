#include "render/obj_bars.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/render/obj_fixture.h"

namespace obj_bars_test {

using namespace qv7engine;
using qv7rendertest::anchor_camera;
using qv7rendertest::unit_at_origin;
using qv7test::Rgb;
using qv7test::same;
using qv7test::str;

constexpr Rgb kBack{20, 20, 20};
constexpr Rgb kGreen{40, 220, 40};
constexpr Rgb kYellow{230, 210, 40};
constexpr Rgb kRed{220, 40, 40};
constexpr Rgb kLight{240, 240, 240};
constexpr Rgb kDark{30, 30, 30};

class ObjBars : public qv7rendertest::ObjCanvas {
 protected:
  int count(Rgb c) const { return canvas_.count({0, 0, view_w(), view_h()}, c); }
};

TEST_F(ObjBars, HealthBarFillAndColour) {
  struct Case {
    int health, maximum, width;
    int bar_w, left;  // the bar's width and its offset from the anchor
    int fill;
    Rgb colour;
  };
  const Case cases[] = {
      {1, 100, 24, 24, -12, 1, kRed},       // at least one pixel
      {50, 100, 24, 24, -12, 12, kYellow},  // 0.5 is not above 0.5
      {51, 100, 24, 24, -12, 12, kGreen},
      {25, 100, 24, 24, -12, 6, kRed},      // 0.25 is not above 0.25
      {26, 100, 24, 24, -12, 6, kYellow},
      {100, 100, 24, 24, -12, 24, kGreen},
      {150, 100, 24, 24, -12, 24, kGreen},  // never past the bar
      {3, 7, 0, 24, -12, 10, kYellow},      // width below 1: 24
      {7, 7, -3, 24, -12, 24, kGreen},
      {1, 5, 31, 31, -15, 6, kRed},
      {2, 3, 31, 31, -15, 20, kGreen},
  };
  for (const Case& c : cases) {
    canvas_.clear(0, 0, 0);
    draw_hp_bar(r(), unit_at_origin(c.health, c.maximum), anchor_camera(80, 70), view_w(),
                view_h(), c.width);
    const std::string what = std::to_string(c.health) + "/" + std::to_string(c.maximum);
    const SDL_Rect fill = canvas_.bounds(c.colour);
    EXPECT_TRUE(same(fill, {80 + c.left, 17, c.fill, 3})) << what << " " << str(fill);
    EXPECT_EQ(count(c.colour), 3 * c.fill) << what;
    EXPECT_EQ(count(kBack), 3 * (c.bar_w - c.fill)) << what;
    if (c.fill < c.bar_w) {
      EXPECT_TRUE(same(canvas_.bounds(kBack), {80 + c.left + c.fill, 17, c.bar_w - c.fill, 3}))
          << what << " " << str(canvas_.bounds(kBack));
    }
  }
}

TEST_F(ObjBars, EmptyAndStrengthlessUnits) {
  // No strength left: the background alone.
  for (int health : {0, -5}) {
    canvas_.clear(0, 0, 0);
    draw_hp_bar(r(), unit_at_origin(health, 100), anchor_camera(80, 70), view_w(), view_h(), 24);
    EXPECT_TRUE(same(canvas_.bounds(kBack), {68, 17, 24, 3})) << health;
    EXPECT_EQ(count(kBack), 72) << health;
  }
  // No maximum: nothing at all.
  for (int maximum : {0, -1}) {
    canvas_.clear(0, 0, 0);
    draw_hp_bar(r(), unit_at_origin(5, maximum), anchor_camera(80, 70), view_w(), view_h(), 24);
    EXPECT_EQ(count({0, 0, 0}), view_w() * view_h()) << maximum;
  }
  // Huge strengths do not overflow the fill length.
  canvas_.clear(0, 0, 0);
  draw_hp_bar(r(), unit_at_origin(INT_MAX - 1, INT_MAX), anchor_camera(80, 70), view_w(),
              view_h(), 24);
  EXPECT_EQ(count(kGreen), 69);
}

TEST_F(ObjBars, ConditionsComeFromTheLastValuesSet) {
  EXPECT_EQ(g_condition_yellow, 0.5);
  EXPECT_EQ(g_condition_red, 0.25);
  set_health_conditions(0.75, 0.5);
  EXPECT_EQ(g_condition_yellow, 0.75);
  EXPECT_EQ(g_condition_red, 0.5);
  draw_hp_bar(r(), unit_at_origin(60, 100), anchor_camera(80, 70), view_w(), view_h(), 24);
  EXPECT_EQ(count(kYellow), 3 * 14);
  canvas_.clear(0, 0, 0);
  draw_hp_bar(r(), unit_at_origin(50, 100), anchor_camera(80, 70), view_w(), view_h(), 24);
  EXPECT_EQ(count(kRed), 3 * 12);
}

TEST_F(ObjBars, HealthBarCulling) {
  // Bar at (anchor x - 12, anchor y - 53), 24 by 3.
  struct Case {
    int ax, ay, visible_pixels;
  };
  const Case cases[] = {
      {80, 173, 0},       // bar y at the view height
      {80, 172, 24},      // its top row is the view's last
      {80, 50, 0},        // bar y + 3 = 0
      {80, 51, 24},       // one row visible
      {172, 70, 0},       // bar x at the view width
      {171, 70, 3},
      {-12, 70, 0},       // bar x + 24 = 0
      {-11, 70, 3},
  };
  for (const Case& c : cases) {
    canvas_.clear(0, 0, 0);
    draw_hp_bar(r(), unit_at_origin(100, 100), anchor_camera(c.ax, c.ay), view_w(), view_h(), 24);
    EXPECT_EQ(count(kGreen), c.visible_pixels) << c.ax << "," << c.ay;
  }
}

TEST_F(ObjBars, CargoPips) {
  struct Case {
    int used, capacity, light, dark;
  };
  const Case cases[] = {
      {5, 3, 3, 0}, {0, 2, 0, 2}, {0, 0, 0, 0}, {2, -1, 0, 0}, {1, 3, 1, 2}, {-2, 2, 0, 2}};
  for (const Case& c : cases) {
    canvas_.clear(0, 0, 0);
    draw_cargo_pips(r(), unit_at_origin(), c.used, c.capacity, anchor_camera(80, 70), view_w(),
                    view_h());
    EXPECT_EQ(count(kLight), 12 * c.light) << c.used << "/" << c.capacity;
    EXPECT_EQ(count(kDark), 12 * c.dark) << c.used << "/" << c.capacity;
  }
}

TEST_F(ObjBars, CargoPipsArePlacedEverySixPixels) {
  // Capacity 3 at anchor (80, 70): row y = 23, first pip at x = 80 + 1 - 9 = 72.
  draw_cargo_pips(r(), unit_at_origin(), 1, 3, anchor_camera(80, 70), view_w(), view_h());
  EXPECT_TRUE(same(canvas_.bounds(kLight), {72, 23, 4, 3})) << str(canvas_.bounds(kLight));
  EXPECT_TRUE(same(canvas_.bounds(kDark), {78, 23, 10, 3})) << str(canvas_.bounds(kDark));
  EXPECT_EQ(canvas_.count({76, 23, 2, 3}, {0, 0, 0}), 6);  // the gap between pips
  EXPECT_EQ(canvas_.count({82, 23, 2, 3}, {0, 0, 0}), 6);
}

TEST_F(ObjBars, CargoPipCulling) {
  struct Case {
    int ax, ay;
    bool drawn;
  };
  // Capacity 2: pips from anchor x - 5 to anchor x + 4, row anchor y - 47.
  const Case cases[] = {
      {-5, 70, false},   // anchor x - 1 + 6 = 0
      {-4, 70, true},
      {80, 44, false},   // row y = -3
      {80, 45, true},    // row y = -2: its last row shows
      {80, 167, false},  // row y at the view height
      {80, 166, true},
      {165, 70, false},  // first pip at the view width
      {164, 70, true},
  };
  for (const Case& c : cases) {
    canvas_.clear(0, 0, 0);
    draw_cargo_pips(r(), unit_at_origin(), 2, 2, anchor_camera(c.ax, c.ay), view_w(), view_h());
    EXPECT_EQ(count(kLight) > 0, c.drawn) << c.ax << "," << c.ay;
  }
}

TEST_F(ObjBars, HugeCapacityDrawsOnlyTheVisiblePips) {
  draw_cargo_pips(r(), unit_at_origin(), INT_MAX, INT_MAX, anchor_camera(80, 70), view_w(),
                  view_h());
  // The first pip sits at 84 - 3 * 2^31, a multiple of 6: pips cover columns 0 to 3 of every
  // six across the whole row.
  const SDL_Rect lit = canvas_.bounds(kLight);
  EXPECT_EQ(lit.x, 0);
  EXPECT_EQ(lit.x + lit.w, view_w());
  EXPECT_EQ(lit.y, 23);
  int columns = 0;
  for (int x = 0; x < view_w(); ++x) columns += canvas_.at(x, 23) == kLight;
  EXPECT_EQ(columns, 160 / 6 * 4 + 4);
}

}  // namespace obj_bars_test
