/*
 * Checks how map text becomes a ScenarioBasic and a MapLocalSize, and how campaign values are
 * converted. The helpers basic and area turn literal text into an Ini and hand it to the parser
 * under test, so a case is one string and shares no state with the next. The parsed area then
 * feeds within_usable_area, whose bounds depend on both the map size and the local size. The last
 * test covers health to strength, borrowed time to frames, and the rule that the first valid
 * outcome of a mission stands.
 */
#include "engine/scenario/scenario_basic.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/scenario/campaign_text.h"

namespace scenario_basic_test {

using qv7engine::MapLocalSize;
using qv7engine::ScenarioBasic;

ScenarioBasic basic(const char* text) { return qv7engine::parse_scenario_basic(qv7assets::Ini::parse(text)); }
MapLocalSize area(const char* text) { return qv7engine::parse_map_local_size(qv7assets::Ini::parse(text)); }

TEST(ScenarioBasic, DefaultsWithoutTheSection) {
  const ScenarioBasic b = basic("[Other]\nA=1\n");
  EXPECT_EQ(b.player, "Americans");
  EXPECT_TRUE(b.intro.empty());
  EXPECT_TRUE(b.theme.empty());
  EXPECT_FALSE(b.end_of_game);
  EXPECT_EQ(b.carry_over_money, 0.0);
  EXPECT_EQ(b.home_cell, 98);
  EXPECT_EQ(b.alt_home_cell, 99);
}

TEST(ScenarioBasic, MoviesThemeFlagsAndCells) {
  // Three ways of saying nothing end as an empty string: the marker <NONE>, a value that is just a
  // note after a semicolon, and "no theme" in whatever letter case.
  const ScenarioBasic b = basic(
      "[Basic]\nPlayer=Russians\nIntro=<NONE>\nBrief=  ;only a note\nWin=ALLWIN\nTheme=nO ThEmE\n"
      "NextScenario=ALL02.MAP\nEndOfGame=true\nSkipScore=nope\nOneTimeOnly=1\nSkipMapSelect=Yes\n"
      "CarryOverMoney=0.25x\nHomeCell=-3\nAltHomeCell=x5\n");
  EXPECT_EQ(b.player, "Russians");
  EXPECT_TRUE(b.intro.empty());
  EXPECT_TRUE(b.brief.empty());
  EXPECT_EQ(b.win, "ALLWIN");
  EXPECT_TRUE(b.theme.empty());
  EXPECT_EQ(b.next_scenario, "ALL02.MAP");
  EXPECT_TRUE(b.end_of_game);
  EXPECT_FALSE(b.skip_score);
  EXPECT_TRUE(b.one_time_only);
  EXPECT_TRUE(b.skip_map_select);
  // Numbers are read from their leading part, so 0.25x gives 0.25. Where no digit follows the
  // start or the sign, as in x5 or a bare minus, the default stays.
  EXPECT_DOUBLE_EQ(b.carry_over_money, 0.25);
  EXPECT_EQ(b.home_cell, -3);
  EXPECT_EQ(b.alt_home_cell, 99);
  EXPECT_EQ(basic("[Basic]\nTheme=Grinder   \n").theme, "Grinder");
  EXPECT_EQ(basic("[Basic]\nHomeCell=-\n").home_cell, 98);
}

TEST(ScenarioBasic, TruthRuleReadsTheFirstCharacter) {
  for (const char* v : {"yes", "true", "1", "t", "Yikes"}) EXPECT_TRUE(qv7engine::campaign_text::yes(v)) << v;
  for (const char* v : {"0", "", "nope", "false", " ;y"}) EXPECT_FALSE(qv7engine::campaign_text::yes(v)) << v;
}

TEST(ScenarioBasic, SplitCsvKeepsEmptyPieces) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(qv7engine::campaign_text::split_csv(""), Pieces{""});
  // The note after a semicolon is cut within its own piece: b;x gives b, and d after the next
  // comma survives.
  EXPECT_EQ(qv7engine::campaign_text::split_csv("a, ,b;x,d"), (Pieces{"a", "", "b", "d"}));
  EXPECT_EQ(qv7engine::campaign_text::split_csv("a,"), (Pieces{"a", ""}));
}

TEST(MapLocalSize, SizeAndLocalSize) {
  const MapLocalSize a = area("[Map]\nSize=0,0,50,60\nLocalSize=2,4,46,52\n");
  EXPECT_TRUE(a.has_local);
  EXPECT_EQ((std::array<int, 6>{a.width, a.height, a.local_x, a.local_y, a.local_width, a.local_height}),
            (std::array<int, 6>{50, 60, 2, 4, 46, 52}));
  EXPECT_TRUE(area("[Map]\nSize=0,0,50,60\nLocalSize=2,4,46,52,9\n").has_local);
  // A zero height, a missing fourth number, an empty piece in Size and an absent Size each reject
  // the whole area, so the width stays 0 even where Size itself was good.
  for (const char* text : {"[Map]\nSize=0,0,50,60\nLocalSize=2,4,46,0\n", "[Map]\nSize=0,0,50,60\nLocalSize=2,4,46\n",
                           "[Map]\nSize=0,,50,60\nLocalSize=2,4,46,52\n", "[Map]\nLocalSize=2,4,46,52\n"}) {
    const MapLocalSize none = area(text);
    EXPECT_FALSE(none.has_local) << text;
    EXPECT_EQ(none.width, 0) << text;
  }
}

TEST(MapLocalSize, UsableAreaBounds) {
  const MapLocalSize a = area("[Map]\nSize=0,0,50,60\nLocalSize=2,4,46,52\n");
  EXPECT_TRUE(qv7engine::within_usable_area(a, 30, 30, 0));
  EXPECT_FALSE(qv7engine::within_usable_area(a, 29, 29, 0));
  // x + y in 59..164 and x - y in -45..45 at level 0; level 3 moves the sum to 62..167.
  const struct {
    int x, y, level;
    bool inside;
  } cases[] = {{30, 29, 0, true},   {82, 82, 0, true},  {83, 82, 0, false}, {52, 7, 0, true},
               {53, 7, 0, false},   {7, 52, 0, true},   {7, 53, 0, false},  {31, 30, 3, false},
               {31, 31, 3, true},   {84, 83, 3, true},  {84, 84, 3, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(qv7engine::within_usable_area(a, c.x, c.y, c.level), c.inside) << c.x << "," << c.y << "@" << c.level;
  }
  EXPECT_TRUE(qv7engine::within_usable_area(MapLocalSize{}, -5, 900, 0));
}

TEST(CampaignConversions, StrengthFramesAndOutcome) {
  // Strength is full x health / 256, rounded and held between 1 and full: 300 x 250 / 256 = 292.97
  // gives 293. Health 255 counts as full, since the formula alone would give 299.
  const struct {
    int full, health;
    bool cap;
    int strength;
  } cases[] = {{300, 128, false, 150}, {300, 255, false, 300}, {300, 250, false, 293}, {300, 0, false, 1},
               {300, 512, false, 300}, {300, 512, true, 300},  {1, 10, false, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(qv7engine::campaign_strength(c.full, c.health, c.cap), c.strength) << c.full << "/" << c.health;
  }
  // One unit of time is 900 frames, rounded to the nearest: 0.0011 x 900 = 0.99 gives 1. A product
  // too large for an int, as from 1e9, gives 0.
  EXPECT_EQ(qv7engine::borrowed_time_frames(0.1), 90);
  EXPECT_EQ(qv7engine::borrowed_time_frames(0.0011), 1);
  EXPECT_EQ(qv7engine::borrowed_time_frames(-0.001), -1);
  EXPECT_EQ(qv7engine::borrowed_time_frames(1e9), 0);
  qv7engine::MissionEnd end;
  end.flag(3, 10);
  EXPECT_EQ(end.outcome, 0);
  end.flag(1, 400);
  end.flag(2, 500);
  EXPECT_EQ(end.outcome, 1);
  EXPECT_EQ(end.frame, 400);
}

}  // namespace scenario_basic_test
