/*
 * Checks the step that arms a World for combat: it fills the rule tables from INI text and the
 * land and ramp grids from the map's tiles. Except for the fraction reader's own test, each case
 * builds a World from a small flat map, calls w5_arm_combat and reads the World's fields. The last
 * argument names parts to leave out; when it is omitted, the W5_OFF environment variable is read
 * in its place. Map and theater are given as pointers and may be null.
 */
#include "game/rules/terrain_arming.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "assets/ini.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "assets/theater.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/theater_writer.h"
#include "tests/fixtures/tmp_writer.h"

namespace terrain_arming_test {

using qv7engine::World;

// `ini` must be declared first, because members are initialised in that order and `rules` is
// loaded from it.
struct RulesText {
  qv7assets::Ini ini;
  qv7assets::Rules rules;
  explicit RulesText(const std::string& text)
      : ini(qv7assets::Ini::parse(text)), rules(qv7assets::Rules::load(ini)) {}
};

// Cells are stored row by row, so cell (x, y) sits at y * w + x. The tile grid test relies on this
// when it changes single cells.
qv7assets::MapFile flat(int w, int h, unsigned tile = 0) {
  qv7assets::MapFile m;
  m.width = w;
  m.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m.cells.push_back({x, y, tile, 0, 0});
  // The index is built once all cells are in. A test that edits cells afterwards has to build it
  // again.
  m.build_index();
  return m;
}

// Uses the World's own grid width, which is not assumed to equal the map's.
std::size_t idx(const World& w, int x, int y) { return static_cast<std::size_t>(y * w.grid_w_ + x); }

TEST(TerrainArming, RulesFractionReadsPercentagesAndComments) {
  const RulesText r(
      "[S]\nA=50%\nB=1.2\nC=0.7 ; a comment\nD=\nE= \t ;only a comment\nF=abc\nG=12.5 %\n");
  // The default of 9 differs from all the values in the text, so a result of 9 proves the default
  // was used.
  EXPECT_EQ(qv7engine::w5_rules_fraction(r.rules, "S", "A", 9), 0.5);
  // A value above 1 is returned as it is; the cap belongs to the land speed table.
  EXPECT_EQ(qv7engine::w5_rules_fraction(r.rules, "S", "B", 9), 1.2);
  EXPECT_EQ(qv7engine::w5_rules_fraction(r.rules, "S", "C", 9), 0.7);
  EXPECT_EQ(qv7engine::w5_rules_fraction(r.rules, "S", "D", 9), 9.0);
  EXPECT_EQ(qv7engine::w5_rules_fraction(r.rules, "S", "E", 9), 9.0);
  // Text that is not a number reads as 0. The default is kept for keys that are missing, blank or
  // hold just a comment.
  EXPECT_EQ(qv7engine::w5_rules_fraction(r.rules, "S", "F", 9), 0.0);
  EXPECT_EQ(qv7engine::w5_rules_fraction(r.rules, "S", "G", 9), 0.125);
  EXPECT_EQ(qv7engine::w5_rules_fraction(r.rules, "S", "Missing", 9), 9.0);
}

TEST(TerrainArming, LandSpeedTableCapsAtFullSpeed) {
  const RulesText r("[Clear]\nFoot=50%\nTrack=1.2\nWheel=0.7;comment\nHover=\n"
                    "[Water]\nFloat=100%\nTrack=0%\n[Rough]\nAmphibious=40%\nFoot=-2\n"
                    "[Road]\nTrack=1.5\n");
  const qv7assets::MapFile map = flat(4, 4);
  World w(map);
  qv7engine::w5_arm_combat(w, r.rules, nullptr, nullptr, "");
  // Rows are land types and columns are speed types. The reference names both sizes, so a change
  // to the table's shape stops this test from compiling. Clear is row 0, Road 1, Water 2 and Rough
  // 7; Foot, Track, Wheel and Hover are columns 0 to 3, Float is 5 and Amphibious 6.
  const float(&s)[12][8] = w.land_rules_.land_speed;
  EXPECT_EQ(s[0][0], 0.5f);
  // 1.2 is cut to full speed.
  EXPECT_EQ(s[0][1], 1.0f);
  EXPECT_EQ(s[0][2], 0.7f);
  EXPECT_EQ(s[0][3], 1.0f);  // empty
  EXPECT_EQ(s[0][4], 1.0f);  // the fifth column has no key
  EXPECT_EQ(s[2][5], 1.0f);
  EXPECT_EQ(s[2][1], 0.0f);
  EXPECT_EQ(s[7][6], 0.4f);
  EXPECT_EQ(s[7][0], -2.0f);  // only the top is capped
  EXPECT_EQ(s[1][1], 1.0f);
  EXPECT_EQ(s[11][7], 1.0f);  // no section
  EXPECT_EQ(w.land_rules_.condition_red, 0.25);
  EXPECT_EQ(w.land_rules_.tracked_uphill, 1.0);
}

TEST(TerrainArming, NothingLeftOutArmsEverything) {
  const RulesText r("[General]\nTrackedUphill=0.75\n[AudioVisual]\nConditionRed=20%\n"
                    "[CombatDamage]\nCrush=2\nPlayerAutoCrush=yes\n");
  const qv7assets::MapFile map = flat(4, 4);
  World w(map);
  qv7engine::w5_arm_combat(w, r.rules, nullptr, nullptr, "");
  EXPECT_FALSE(w.occ_.spots.empty());  // infantry on sub-cells
  EXPECT_TRUE(w.land_speed_armed_);
  EXPECT_EQ(w.land_rules_.tracked_uphill, 0.75);
  EXPECT_EQ(w.land_rules_.condition_red, 0.2);
  EXPECT_TRUE(w.crush_rules_.crush_enabled);
  EXPECT_TRUE(w.crush_rules_.threat_targeting);
  // Crush is given in cells and stored in leptons: 2 × 256 = 512.
  EXPECT_EQ(w.crush_rules_.crush_distance, 512);
  EXPECT_TRUE(w.crush_rules_.player_auto_crush);
  EXPECT_TRUE(w.elev_rules_.enabled);
  EXPECT_TRUE(w.w7_rules_.enabled);
  // Without a map the grids are all Clear and flat.
  EXPECT_EQ(w.speed_land_, std::vector<std::uint8_t>(16, 0));
  EXPECT_EQ(w.ramp_, std::vector<std::uint8_t>(16, 0));
}

// `off` is the switch text; each flag says whether that part must still be armed afterwards.
struct OffCase {
  const char* off;
  bool sub, land, crush, threat, elev, w7;
};

TEST(TerrainArming, EachWordOfTheSwitchLeavesOnePartOut) {
  // The words are looked for anywhere in the text, so blanks, commas or no separator at all work
  // alike: "nosubw7" leaves out both sub and w7. Leaving out crush takes threat with it, but
  // threat can be left out alone.
  const OffCase cases[] = {
      {"", true, true, true, true, true, true},
      {"land crush", true, false, false, false, true, true},
      {"sub", false, true, true, true, true, true},
      {"threat", true, true, true, false, true, true},
      {"crush,threat", true, true, false, false, true, true},
      {"elev", true, true, true, true, false, true},
      {"nosubw7", false, true, true, true, true, false},
  };
  const RulesText r("[CombatDamage]\nCrush=3\n[ElevationModel]\nElevationIncrement=6\n");
  for (const OffCase& c : cases) {
    SCOPED_TRACE(c.off);
    const qv7assets::MapFile map = flat(3, 3);
    World w(map);
    // A World that was never armed supplies the values that a skipped part must still have.
    const World fresh(map);
    qv7engine::w5_arm_combat(w, r.rules, nullptr, nullptr, c.off);
    EXPECT_EQ(!w.occ_.spots.empty(), c.sub);
    EXPECT_EQ(w.land_speed_armed_, c.land);
    EXPECT_EQ(w.crush_rules_.crush_enabled, c.crush);
    EXPECT_EQ(w.crush_rules_.threat_targeting, c.threat);
    if (!c.crush) {
      // The whole structure is compared, so a skipped crush part may not write even its distance.
      EXPECT_EQ(w.crush_rules_, fresh.crush_rules_);
    }
    EXPECT_EQ(w.elev_rules_.enabled, c.elev);
    // The rules say 6, and 4 is what an unarmed World holds, so the number shows whether the part
    // was written.
    EXPECT_EQ(w.elev_rules_.increment, c.elev ? 6 : 4);
    EXPECT_EQ(w.w7_rules_.enabled, c.w7);
    EXPECT_EQ(w.loco_rules_, fresh.loco_rules_);  // always written, here with the defaults
  }
}

TEST(TerrainArming, TheEnvironmentSwitchIsRead) {
  const RulesText r("");
  const qv7assets::MapFile map = flat(3, 3);
  World w(map);
  // ASSERT stops the test if the variable could not be set, since the later checks would then mean
  // nothing.
  ASSERT_EQ(setenv("W5_OFF", "land,w7", 1), 0);
  qv7engine::w5_arm_combat(w, r.rules, nullptr, nullptr);
  // Removed straight after the call, so the switch cannot leak into tests that run later in this
  // process.
  unsetenv("W5_OFF");
  EXPECT_FALSE(w.land_speed_armed_);
  EXPECT_FALSE(w.w7_rules_.enabled);
  EXPECT_TRUE(w.crush_rules_.crush_enabled);
}

TEST(TerrainArming, TimingsAndElevation) {
  const RulesText r(
      "[AI]\nPathDelay=0.02\nBlockagePathDelay=45.9\nCreditReserve=250\n"
      "ComputerBaseDefenseResponse=2.7\n"
      "[General]\nCloseEnough=3\nBaseDefenseDelay=0.25\nHoverBoost=120%\nHoverBrake=0.05\n"
      "NormalTargetingDelay=30.8\nPlayerReturnFire=no\nPlayerScatter=yes\n"
      "TargetDistanceCoefficientDefault=-7.5\n"
      "[AudioVisual]\nConditionYellow=60%\n"
      "[CombatDamage]\nPlayerReturnFire=yes\nPlayerScatter=no\nIncoming=12\n"
      "[IQ]\nMaxIQLevels=4\nGuardArea=1\nRepairSell=3\n"
      "[ElevationModel]\nElevationIncrement=0\nElevationIncrementBonus=1.5\n"
      "ElevationBonusCap=3\n");
  const qv7assets::MapFile map = flat(3, 3);
  World w(map);
  qv7engine::w5_arm_combat(w, r.rules, nullptr, nullptr, "");
  // PathDelay is in minutes: 0.02 × 900 = 18 frames. BlockagePathDelay is already in frames and
  // just loses its fraction.
  EXPECT_EQ(w.loco_rules_.path_delay_frames, 18);
  EXPECT_EQ(w.loco_rules_.blockage_path_delay, 45);
  // The same CloseEnough=3 is kept in two units: leptons here, 3 × 256 = 768, and cells in
  // w7_rules_ below.
  EXPECT_EQ(w.loco_rules_.close_enough, 768);
  EXPECT_EQ(w.loco_rules_.condition_yellow, 0.6);
  EXPECT_EQ(w.loco_rules_.hover_boost, 1.2);
  EXPECT_EQ(w.loco_rules_.hover_brake, 0.05);
  EXPECT_EQ(w.loco_rules_.hover_acceleration, 0.02);
  EXPECT_EQ(w.elev_rules_.increment, 1);  // 0 is stored as 1
  EXPECT_EQ(w.elev_rules_.increment_bonus, 1.5);
  EXPECT_EQ(w.elev_rules_.bonus_cap, 3.0);
  const qv7engine::CombatW7Rules& c = w.w7_rules_;
  // 0.25 minutes × 900 = 225 frames.
  EXPECT_EQ(c.base_defense_delay_frames, 225);
  // The field is a double, yet 2.7 is stored as 2.0 because the key is read as a whole number.
  EXPECT_EQ(c.base_defense_response, 2.0);
  EXPECT_EQ(c.credit_reserve, 250.0);
  EXPECT_EQ(c.close_enough, 3.0);
  EXPECT_EQ(c.normal_targeting_delay, 30);
  // Not in the text, so this is the default. The same goes for iq_auto_crush and
  // my_effectiveness_coefficient below.
  EXPECT_EQ(c.guard_area_targeting_delay, 36);
  EXPECT_TRUE(c.player_return_fire);  // [General] says no: the combat section is asked
  EXPECT_TRUE(c.player_scatter);      // [General] says yes
  EXPECT_EQ(c.incoming, 12);
  EXPECT_EQ(c.max_iq_levels, 4);
  EXPECT_EQ(c.iq_guard_area, 1);
  EXPECT_EQ(c.iq_auto_crush, 2);
  EXPECT_EQ(c.iq_repair_sell, 3);
  EXPECT_EQ(c.target_distance_coefficient, -7.5);
  EXPECT_EQ(c.my_effectiveness_coefficient, 200.0);
}

// Tiles: 0 a clear flat cell, 1 a water cell, 2 a rough ramp of type 3; 3 has no template.
qv7engine::Theater arming_theater() {
  // Builds a template with a single cell, so sub-tile 0 is the one valid index into it.
  auto one_cell = [](std::uint8_t terrain, std::uint8_t ramp) {
    qv7fixtures::TmpSource t;
    qv7fixtures::TmpCellSource cell;
    cell.header.terrain_type = terrain;
    cell.header.ramp_type = ramp;
    cell.image.assign(60 * 30, 1);
    t.cells.push_back(cell);
    return qv7fixtures::make_tmp(t);
  };
  // The file names are the set's base name, the number 01 and the theater's extension.
  // "gone01.tem" is absent on purpose. The rough tile carries an extra 16 in its terrain byte, and
  // the test still expects Rough from it.
  qv7assets::MixFile iso = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(
      {{"clear01.tem", one_cell(0, 0)}, {"water01.tem", one_cell(9, 0)},
       {"rough01.tem", one_cell(14 + 16, 3)}}));
  return qv7engine::Theater(
      std::move(iso),
      qv7fixtures::make_theater_ini({{"Clear", "clear", 1, {}},
                                     {"Water", "water", 1, {}},
                                     {"Rough", "rough", 1, {}},
                                     {"Gone", "gone", 1, {}}},
                                    {}),
      "tem");
}

TEST(TerrainArming, LandAndRampGridsComeFromTheTileImages) {
  qv7assets::MapFile map = flat(4, 3);
  // The map is four cells wide, so this is cell (2, 1). The edits below change (3, 2), (1, 0) and
  // (3, 0).
  map.cells[static_cast<std::size_t>(1 * 4 + 2)].tile = 1;
  map.cells[static_cast<std::size_t>(2 * 4 + 3)].tile = 2;
  map.cells[static_cast<std::size_t>(0 * 4 + 1)].tile = 3;
  map.cells[static_cast<std::size_t>(0 * 4 + 3)].tile = 1;
  map.cells[static_cast<std::size_t>(0 * 4 + 3)].sub_tile = 1;  // beyond its one cell
  // The cells were edited after flat() built the index, so it is built again before the World
  // reads the map.
  map.build_index();
  qv7engine::Theater theater = arming_theater();
  const RulesText r("");
  World w(map);
  qv7engine::w5_arm_combat(w, r.rules, &map, &theater, "");
  EXPECT_EQ(w.speed_land_[idx(w, 2, 1)], static_cast<std::uint8_t>(qv7assets::LandType::Water));
  EXPECT_EQ(w.speed_land_[idx(w, 3, 2)], static_cast<std::uint8_t>(qv7assets::LandType::Rough));
  EXPECT_EQ(w.ramp_[idx(w, 3, 2)], 3);
  EXPECT_EQ(w.speed_land_[idx(w, 1, 0)], 0);  // no template: skipped
  EXPECT_EQ(w.speed_land_[idx(w, 3, 0)], 0);  // sub-tile out of the template: skipped
  // The World's naval check agrees with the grid: water at (2, 1), clear ground at (0, 0).
  EXPECT_TRUE(w.an_victim_naval_cell(2, 1));
  EXPECT_FALSE(w.an_victim_naval_cell(0, 0));
}

}  // namespace terrain_arming_test
