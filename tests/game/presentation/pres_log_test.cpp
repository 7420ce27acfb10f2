/*
 * Checks the presentation trace and a few small value helpers. Each traced message is counted by
 * its first word, and the line itself is stored only when one of two global switches is on. The
 * trace tests therefore check the counters and the stored lines separately. The helper tests cover
 * text cleaning, the lookup of general settings, house colours and ground levels, including what
 * each returns without its data.
 */
#include "render/pres_log.h"

#include <gtest/gtest.h>

#include "assets/ini.h"
#include "engine/world/house_colors.h"
#include "game/presentation/presentation.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

// The trace globals live for the process: every test starts from a clean trace.
class PresTrace : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    g_pres_audio_counts.clear();
    g_pres_log.clear();
    g_pres_log_on = false;
    g_pres_play_log = false;
  }
  // Uses find rather than the index operator, which would add a zero entry to the map being
  // checked.
  static int count(const std::string& key) {
    auto it = g_pres_audio_counts.find(key);
    return it == g_pres_audio_counts.end() ? 0 : it->second;
  }
};

TEST_F(PresTrace, CountsByFirstWord) {
  struct Case {
    const char* message;
    std::map<std::string, int32_t> counts;
  };
  // The reason runs from the first opening bracket to the last closing one, so inner brackets
  // survive, and a closing bracket before the opening one gives no reason. Spaces become
  // underscores and digits are dropped: "defense report 2" is counted as "defense_report_". The
  // first word must match whole, so "soundX" counts nothing.
  const Case cases[] = {
      {"sound GIAttack (defense report 2)", {{"snd(GIAttack)", 1}, {"why(defense_report_)", 1}}},
      {"sound X )(", {{"snd(X)", 1}}},
      {"sound ", {{"snd()", 1}}},
      {"sound Boom", {{"snd(Boom)", 1}}},
      {"sound A (x (y) z)", {{"snd(A)", 1}, {"why(x_(y)_z)", 1}}},
      {"eva-play EVA_UnitReady extra", {{"eva(EVA_UnitReady)", 1}}},
      {"eva-request EVA_LowPower pending", {{"evareq(EVA_LowPower)", 1}}},
      {"eva-unknown EVA_Nothing", {}},
      {"music Grinder sound=grinder", {}},
      {"soundX (nope)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The whole counter map is compared, so counts from the previous case must go first.
    reset();
    pres_log(7, c.message);
    EXPECT_EQ(g_pres_audio_counts, c.counts);
    EXPECT_TRUE(g_pres_log.empty());
  }
}

TEST_F(PresTrace, KeepsLinesWhenAsked) {
  pres_log(3, "sound A (b)");
  EXPECT_TRUE(g_pres_log.empty());
  g_pres_log_on = true;
  pres_log(12, "sound A (b)");
  pres_log(-1, "anything at all");
  ASSERT_EQ(g_pres_log.size(), 2u);
  EXPECT_EQ(g_pres_log[0], "[pres] f=12 sound A (b)");
  EXPECT_EQ(g_pres_log[1], "[pres] f=-1 anything at all");
  // Two, although only one such line was stored: the first message was counted while the switch
  // was off.
  EXPECT_EQ(count("snd(A)"), 2);
  EXPECT_EQ(count("why(b)"), 2);
}

TEST_F(PresTrace, PlayLogStopsAtItsCapButCountingGoesOn) {
  g_pres_play_log = true;
  // Frames start at 0, so with a cap of 200000 the last line kept is frame 199999, while all
  // 200005 messages are counted.
  for (size_t i = 0; i < kPresPlayLogCap + 5; ++i) pres_log(long(i), "eva-play L");
  ASSERT_EQ(g_pres_log.size(), 200000u);
  EXPECT_EQ(g_pres_log.back(), "[pres] f=199999 eva-play L");
  EXPECT_EQ(count("eva(L)"), 200005);
  g_pres_log_on = true;  // the capture mode keeps every line, cap or not
  pres_log(1, "x");
  EXPECT_EQ(g_pres_log.size(), 200001u);
}

TEST(PresValues, CleanAndUpper) {
  EXPECT_EQ(pres_clean("  Foo ;bar"), "Foo");
  // The text is cut at the semicolon before the blanks are trimmed, so a leading semicolon leaves
  // nothing.
  EXPECT_EQ(pres_clean(";Foo"), "");
  EXPECT_EQ(pres_clean(""), "");
  EXPECT_EQ(pres_clean(" \t\r\n "), "");
  EXPECT_EQ(pres_clean("\ta b\v"), "a b");
  EXPECT_EQ(pres_upper("queued_interrupt 9x"), "QUEUED_INTERRUPT 9X");
  // Bytes outside ASCII pass through unchanged.
  EXPECT_EQ(pres_upper("\xe9z"), "\xe9Z");
}

TEST(PresValues, GeneralKeysFallBackToAudioVisual) {
  // A value ends at its comma or semicolon. Empty in [General] is blank once cleaned, so it counts
  // as absent and the [AudioVisual] value is used. Both shows that [General] wins when it has
  // text.
  const qv7assets::Ini ini = qv7assets::Ini::parse(
      "[General]\nA=A,B\nEmpty=  ;x\nBoth=g\n[AudioVisual]\nEmpty=  C  \nBoth=a\nOnlyAv= D ,E\n");
  Presentation p;
  EXPECT_EQ(p.gen_s("A"), "");  // no rules yet
  p.rules_ini_ = &ini;
  EXPECT_EQ(p.gen_s("A"), "A");
  EXPECT_EQ(p.gen_s("Empty"), "C");
  EXPECT_EQ(p.gen_s("Both"), "g");
  EXPECT_EQ(p.gen_s("OnlyAv"), "D");
  EXPECT_EQ(p.gen_s("Missing"), "");
}

TEST(PresValues, HouseColourAndGroundLevel) {
  qv7assets::MapFile map = testing::flat_map(6, 6, 2);
  // One cell gets its own level, so that a lookup landing on a neighbour would return 2 instead of
  // 5.
  for (qv7assets::MapCell& c : map.cells)
    if (c.x == 0 && c.y == 4) c.level = 5;
  World w(map);
  Presentation p;
  // Without a palette the colour is opaque magenta.
  EXPECT_EQ(p.house_color(w, 0), pres_rgba(255, 0, 255, 255));

  qv7assets::Palette base;
  // Entry 24 of this ramp is (24, 231, 12), which the last colour check uses to tell a remapped
  // entry from an untouched one.
  for (size_t i = 0; i < 256; ++i) base[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 7};
  w.set_house(0, HouseRec{0, 5, "", 0, true, false});
  p.palette_ = &base;
  const qv7assets::Palette::Color want = w.house_palette(base, 0)[24];
  EXPECT_EQ(p.house_color(w, 0), pres_rgba(want.r, want.g, want.b, 255));
  EXPECT_NE(p.house_color(w, 0), pres_rgba(24, 231, 12, 255));  // the remap reached entry 24

  EXPECT_EQ(p.level_at(w, -0.4, 3.6), 5);  // cell (0, 4)
  EXPECT_EQ(p.level_at(w, 2.5, 1.49), 2);  // halves away from zero: cell (3, 1)
  EXPECT_EQ(p.level_at(w, -0.6, 0.0), 0);  // cell (-1, 0) lies off the map
  // 6.5 rounds up to 7, past the edge of the 6-cell map, and cells off the map read as level 0.
  EXPECT_EQ(p.level_at(w, 6.5, 0.0), 0);
}

}  // namespace
}  // namespace qv7engine
