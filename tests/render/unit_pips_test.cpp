/*
 * Draws health pips, selection brackets and small pips onto a 120 by 90 software canvas, then
 * checks the pixels and the keys left in the texture cache. Pips and brackets are told apart by
 * colour: pip_colour gives the colour to look for, and counting or bounding it shows what was
 * drawn and where. Canvas and cache are new for each test but accumulate within one, so a test
 * clears the canvas where older pixels would upset a later check. WhichBarAUnitGets draws nothing
 * and asks the choosing functions directly.
 */
#include "render/unit_pips.h"

#include <gtest/gtest.h>

#include <string>

#include "render/pip_art.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/pip_fixture.h"

namespace unit_pips_test {

using namespace qv7engine;
using qv7rendertest::kPipGround;
using qv7rendertest::pip_colour;
using qv7test::Rgb;
using qv7test::str;

// Far enough from the edges that no expected pixel is clipped: a full large bar covers x 45 to 77,
// and the large bracket's row lies at y 19.
constexpr int kX = 60;
constexpr int kY = 50;

// A tank (large bar) or a rifleman (small bar) at `health` of `strength`.
Unit unit_of(bool infantry, int health, int strength) {
  Unit u;
  u.type_name = infantry ? "E1" : "HTNK";
  // The threat name is set along with the type name because the choice between large and small bar
  // depends on it.
  u.tgt.tgt_type.name = u.type_name;
  u.infantry = infantry;
  u.strength = health;
  u.max_strength = strength;
  return u;
}

class UnitPips : public ::testing::Test {
 protected:
  UnitPips() : canvas_(120, 90), cache_(canvas_.renderer()) { clear(); }
  void clear() { canvas_.clear(kPipGround.r, kPipGround.g, kPipGround.b); }
  void draw(const Unit& u, bool selected = false, int y = kY) {
    // 0.5 and 0.25 are the yellow and red ratios; the health cases probe each one exactly and one
    // point above it.
    draw_unit_pips(canvas_.renderer(), cache_, u, kX, y, 0.5, 0.25, selected);
  }
  // Pixels of the pip of `frame` on the canvas.
  int pips(int frame) const { return canvas_.count({0, 0, 120, 90}, pip_colour(frame)); }

  // Must stay declared before cache_, which is built from this canvas's renderer and has to be
  // destroyed before it.
  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7rendertest::PipArtScope art_;
};

TEST_F(UnitPips, CountAndColourFollowTheHealthRatio) {
  struct Case {
    bool infantry;
    int health, strength;
    int frame, count;
  };
  const Case cases[] = {
      {false, 1, 1000, 17, 1},      // one red pip
      {false, 0, 1000, 17, 1},      // never fewer than one
      {false, -40, 1000, 17, 1},    // below zero counts as zero
      {false, 250, 1000, 17, 4},    // exactly the red ratio: red
      {false, 251, 1000, 16, 4},    // 4.267 pips
      {false, 500, 1000, 16, 8},    // exactly the yellow ratio: yellow
      {false, 501, 1000, 15, 8},
      {false, 1000, 1000, 15, 17},
      {false, 2000, 1000, 15, 17},  // never more than the bar holds
      {true, 1000, 1000, 15, 8},
      {true, 999, 1000, 15, 7},     // 7.992 pips
      {true, 125, 1000, 17, 1},
      {true, 300, 1000, 16, 2},
  };
  for (const Case& c : cases) {
    clear();
    draw(unit_of(c.infantry, c.health, c.strength));
    EXPECT_EQ(pips(c.frame), c.count) << c.health << "/" << c.strength;
    // The pips start at x - 15 (x - 5 for the small bar), 2 pixels apart, at y - 25 (y - 24).
    const SDL_Rect row = canvas_.bounds(pip_colour(c.frame));
    // One-pixel pips with one-pixel gaps span 2 * count - 1: four pips on the large bar cover x 45
    // to 51, 7 pixels.
    const SDL_Rect want{kX - (c.infantry ? 5 : 15), kY - 25 + (c.infantry ? 1 : 0), 2 * c.count - 1, 1};
    EXPECT_TRUE(SDL_RectEquals(&row, &want)) << c.health << ": " << str(row);
    // Catches a stray pip in one of the other two colours, which the count of the expected frame
    // would miss.
    EXPECT_EQ(pips(15) + pips(16) + pips(17), c.count) << c.health;
  }
}

TEST_F(UnitPips, EachFrameIsCachedUnderItsOwnKey) {
  draw(unit_of(false, 1, 1000));
  // 400 of 1000 lies between the two ratios, so this draws yellow. No green pip is drawn, and
  // without selection no bracket adds a cache entry.
  draw(unit_of(false, 400, 1000));
  EXPECT_NE(cache_.peek("pip:17"), nullptr);
  EXPECT_NE(cache_.peek("pip:16"), nullptr);
  EXPECT_EQ(cache_.peek("pip:15"), nullptr);
  EXPECT_EQ(cache_.size(), 2u);
}

TEST_F(UnitPips, TheBracketShowsOnlyWhenSelected) {
  const Rgb large = pip_colour(qv7rendertest::kBracketIndex);
  const Rgb small = pip_colour(qv7rendertest::kBracketIndex + 1);
  draw(unit_of(false, 1000, 1000));
  EXPECT_EQ(canvas_.bounds(large).w, 0);
  draw(unit_of(false, 1000, 1000), true);
  // Frame 0 of the 20 by 10 bracket with its corner at (x - 10 + 1, y - 5 - 26).
  SDL_Rect want{kX - 9, kY - 31, 20, 1};
  SDL_Rect got = canvas_.bounds(large);
  EXPECT_TRUE(SDL_RectEquals(&got, &want)) << str(got);
  EXPECT_NE(cache_.peek("pip:brd0"), nullptr);

  // Removes the large bracket drawn above, or the check that its colour is absent would fail.
  clear();
  draw(unit_of(true, 1000, 1000), true);
  // Frame 1 with its corner at (x - 10 + 11, y - 5 - 25).
  want = {kX + 1, kY - 30, 10, 1};
  got = canvas_.bounds(small);
  EXPECT_TRUE(SDL_RectEquals(&got, &want)) << str(got);
  EXPECT_EQ(canvas_.bounds(large).w, 0);
  EXPECT_NE(cache_.peek("pip:brd1"), nullptr);
}

TEST_F(UnitPips, WhichBarAUnitGets) {
  struct Case {
    const char* what;
    bool infantry, flies, fixed_wing;
    const char* threat_name;
    bool small;
  };
  const Case cases[] = {
      {"rifleman", true, false, false, "E1", true},
      {"made without threat settings", false, false, false, "", true},
      {"tank", false, false, false, "HTNK", false},
      {"jumpjet infantry", true, true, false, "JUMPJET", false},
      {"aircraft", false, false, true, "", false},
      {"flying, no threat settings", false, true, false, "", false},
  };
  for (const Case& c : cases) {
    Unit u;
    u.type_name = "IMG";
    u.infantry = c.infantry;
    u.flier = c.flies;
    u.air_naval.an_type.uses_ammo = c.fixed_wing;
    u.tgt.tgt_type.name = c.threat_name;
    EXPECT_EQ(pip_small_bar(u), c.small) << c.what;
    // A threat name takes precedence; type_name is used only where the row has none.
    EXPECT_EQ(pip_type_name(u), *c.threat_name ? c.threat_name : "IMG") << c.what;
  }
}

TEST_F(UnitPips, TheTypesBracketDeltaMovesTheBarDown) {
  // The section name matches the type name that unit_of gives a tank. The delta shifts bar and
  // bracket alike: y 25 to 31 and y 19 to 25.
  qv7rendertest::PipRulesScope rules("[HTNK]\nPixelSelectionBracketDelta=6 ; lower\n");
  draw(unit_of(false, 1000, 1000), true);
  EXPECT_EQ(canvas_.bounds(pip_colour(15)).y, kY - 25 + 6);
  EXPECT_EQ(canvas_.bounds(pip_colour(qv7rendertest::kBracketIndex)).y, kY - 31 + 6);
}

TEST_F(UnitPips, NothingWithoutArtOrMaximumStrength) {
  draw(unit_of(false, 10, 0), true);
  draw(unit_of(false, 10, -5), true);
  // The next draw has a valid strength, so only the absent art can stop it.
  g_pips = nullptr;
  draw(unit_of(false, 1000, 1000), true);
  EXPECT_EQ(canvas_.count({0, 0, 120, 90}, kPipGround), 120 * 90);
  EXPECT_EQ(cache_.size(), 0u);
}

TEST_F(UnitPips, SmallPipsAreCentredAndOutOfRangeKindsIgnored) {
  for (int kind : {0, 5, 19}) pip2(canvas_.renderer(), cache_, kind, 10 + 4 * kind, 30);
  for (int kind : {0, 5, 19}) {
    EXPECT_EQ(canvas_.at(10 + 4 * kind, 30), pip_colour(qv7rendertest::kSmallPipIndex + kind)) << kind;
    EXPECT_NE(cache_.peek("pip2:" + std::to_string(kind)), nullptr) << kind;
  }
  EXPECT_EQ(cache_.size(), 3u);
  // -1 and 20 are the nearest values outside the valid kinds 0 to 19.
  pip2(canvas_.renderer(), cache_, -1, 50, 50);
  pip2(canvas_.renderer(), cache_, 20, 50, 50);
  // Kind 1 is valid and not cached yet, so ignoring the flag would show up as a fourth entry.
  art_.art().pips2_ok = false;
  pip2(canvas_.renderer(), cache_, 1, 50, 50);
  EXPECT_EQ(cache_.size(), 3u);
  EXPECT_EQ(canvas_.count({0, 0, 120, 90}, kPipGround), 120 * 90 - 3);
}

}  // namespace unit_pips_test
