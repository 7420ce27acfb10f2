// The combat and real-play probe modes: their thresholds, search orders, gate lines, summary
// lines and exit codes, and the player's click they hand the scene. The modes themselves run
// end to end on the synthetic game folder through the program (tests/play/CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "play/probe_combat.h"
#include "play/probe_realplay.h"

namespace probe_modes_test {

using qv7engine::Cellxy;

TEST(ProbeCombat, TheInfantrySpeedAndWalkThresholds) {
  struct Case {
    double value;
    bool ok;
  };
  // Speed=4: trunc(10.24) leptons a frame, 15 frames a second, 256 leptons a cell.
  const double gi = qv7engine::probe_speed_rule_cps(4);
  // Speed=4 comes to 0.5859375 cells a second, the reference value for the speed rows below.
  EXPECT_DOUBLE_EQ(gi, 10 * 15 / 256.0);
  // Scaled like the others, Speed=100 would give 256 leptons a frame, but 14.94140625 is 255 * 15
  // / 256, so the top is held at 255. Speed=99 stays under that cap: trunc(253.44) = 253.
  EXPECT_DOUBLE_EQ(qv7engine::probe_speed_rule_cps(100), 14.94140625);
  EXPECT_DOUBLE_EQ(qv7engine::probe_speed_rule_cps(99), 253 * 15 / 256.0);
  EXPECT_DOUBLE_EQ(qv7engine::probe_speed_rule_cps(0), 0.0);
  // The tolerance lies between 5e-10 and 2e-9 cells a second, enough for rounding but not for one
  // lepton a frame more or less. The last row, 0.9375, is 16 leptons a frame against the 10 of
  // Speed=4.
  const Case speeds[] = {{gi, true},         {gi + 5e-10, true}, {gi - 5e-10, true},
                         {gi + 2e-9, false}, {gi - 2e-9, false}, {0.9375, false}};
  for (const Case& c : speeds) EXPECT_EQ(qv7engine::probe_gi_speed_ok(c.value, gi), c.ok) << c.value;
  // Around 3.75 cells: open at 2.5 and at 4.2.
  const Case walks[] = {{2.5, false}, {2.5000001, true}, {3.75, true}, {4.1999999, true}, {4.2, false}, {0, false}};
  for (const Case& c : walks) EXPECT_EQ(qv7engine::probe_gi_walk_ok(c.value, 3.75), c.ok) << c.value;
}

TEST(ProbeCombat, RingsGoRowByRowFromTheTopLeft) {
  EXPECT_EQ(qv7engine::probe_ring(5, 7, 0), (std::vector<Cellxy>{{5, 7}}));
  // The centre is left out and negative coordinates are kept, so a caller has to check the map
  // bounds itself.
  EXPECT_EQ(qv7engine::probe_ring(0, 0, 1),
            (std::vector<Cellxy>{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}));
  // Radius 2 is the edge of a 5 by 5 square: rows of 5, 2, 2, 2 and 5 cells make 16, which puts
  // the second row at indexes 5 and 6.
  const std::vector<Cellxy> two = qv7engine::probe_ring(10, 10, 2);
  ASSERT_EQ(two.size(), 16u);
  EXPECT_EQ(two.front(), (Cellxy{8, 8}));
  EXPECT_EQ(two[5], (Cellxy{8, 9}));  // the second row holds only its two ends
  EXPECT_EQ(two[6], (Cellxy{12, 9}));
  EXPECT_EQ(two.back(), (Cellxy{12, 12}));
  EXPECT_TRUE(qv7engine::probe_ring(3, 3, -1).empty());
}

TEST(ProbeCombat, TheWalkableCentroidTruncatesAndFallsBackToTheOrigin) {
  // With no walkable cell, or no cells at all, there is nothing to divide by and the origin is
  // returned, so (0, 0) does not prove that this cell is walkable.
  EXPECT_EQ(qv7engine::probe_walkable_centroid(8, 8, [](int, int) { return false; }), (Cellxy{0, 0}));
  EXPECT_EQ(qv7engine::probe_walkable_centroid(0, 0, [](int, int) { return true; }), (Cellxy{0, 0}));
  // Cells (1, 1), (2, 1) and (4, 3): sums 7 and 5 over 3 cells.
  const auto three = [](int x, int y) { return (y == 1 && (x == 1 || x == 2)) || (x == 4 && y == 3); };
  // 7 / 3 and 5 / 3 are cut to 2 and 1; rounding would give (2, 2).
  EXPECT_EQ(qv7engine::probe_walkable_centroid(6, 6, three), (Cellxy{2, 1}));
  // Unequal sides catch swapped axes: x runs from 0 to 8 with mean 4, y from 0 to 4 with mean 2.
  EXPECT_EQ(qv7engine::probe_walkable_centroid(9, 5, [](int, int) { return true; }), (Cellxy{4, 2}));
}

TEST(ProbeCombat, GateLinesCountFailuresAndTheSummarySetsTheExitCode) {
  qv7engine::CombatProbe probe;
  testing::internal::CaptureStdout();
  probe.check(true, "G-41 spawned SREF + HTNK in the real skirmish world");
  probe.check(false, "G-44 spawn HTK/ZEP");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "[probe] PASS G-41 spawned SREF + HTNK in the real skirmish world\n"
            "[probe] FAIL G-44 spawn HTK/ZEP\n");
  EXPECT_EQ(probe.fail_count, 1);
  struct Case {
    int fails;
    const char* line;
    int code;
  };
  // The exit code only tells success from failure: 7 failures still give 1, while the line carries
  // the count.
  const Case cases[] = {{0, "[probe] combat: ALL PASS fails=0\n", 0},
                        {1, "[probe] combat: FAIL fails=1\n", 1},
                        {7, "[probe] combat: FAIL fails=7\n", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(qv7engine::combat_summary_line(c.fails), c.line);
    EXPECT_EQ(qv7engine::combat_exit_code(c.fails), c.code) << c.fails;
  }
}

TEST(ProbeRealplay, GateLinesSummaryAndExitCode) {
  qv7engine::RealPlayProbe probe;
  testing::internal::CaptureStdout();
  probe.check(false, "G-27 a GAOREP raises harvest income (+25% per bale)");
  probe.check(true, "G-25 nobody holds a superweapon at game start");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[probe] FAIL G-27 a GAOREP raises harvest income (+25% per bale)\n"
            "[probe] PASS G-25 nobody holds a superweapon at game start\n");
  EXPECT_EQ(probe.fails, 1);
  EXPECT_EQ(qv7engine::realplay_summary_line(0), "[probe-realplay] ok fails=0\n");
  EXPECT_EQ(qv7engine::realplay_summary_line(1), "[probe-realplay] FAILED fails=1\n");
  EXPECT_EQ(qv7engine::realplay_exit_code(0), 0);
  EXPECT_EQ(qv7engine::realplay_exit_code(1), 1);
  EXPECT_EQ(qv7engine::realplay_exit_code(3), 1);
}

TEST(ProbeRealplay, AClickPressesTheLeftButtonAtTheMiddleTruncated) {
  struct Case {
    qv7engine::SbRect rect;
    int x, y;
  };
  // Half of 5 is 2 and half of 7 is 3, so the first click falls at (10 + 2, 20 + 3). A 1 by 1
  // rectangle is hit at its own corner, which is still inside.
  const Case cases[] = {
      {{10, 20, 5, 7}, 12, 23},
      {{600, 100, 60, 48}, 630, 124},
      {{0, 0, 1, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    const qv7engine::InputEvent ev = qv7engine::realplay_click_event(c.rect);
    EXPECT_EQ(ev.kind, qv7engine::kEvMouseDown);
    EXPECT_EQ(ev.button, 0);
    EXPECT_EQ(ev.x, c.x);
    EXPECT_EQ(ev.y, c.y);
    EXPECT_FALSE(ev.shift || ev.ctrl || ev.alt || ev.touch);
    EXPECT_EQ(ev.key, qv7engine::InputEvent{}.key);
  }
}

TEST(ProbeRealplay, ThePurifierGateNeedsIncomeAndAFifthMore) {
  struct Case {
    double without, with;
    bool ok;
  };
  // Income with the purifier has to reach 1.2 times the income without it: 120 against 100 passes,
  // 119.99 does not. Zero or less without it fails outright, since a rise from 0 to 100 would
  // otherwise meet any ratio.
  const Case cases[] = {{0, 0, false},        {0, 100, false},    {100, 120, true},
                        {100, 119.99, false}, {2000, 2500, true}, {-10, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(qv7engine::realplay_purifier_ok(c.without, c.with), c.ok) << c.without;
}

TEST(ProbeRealplay, StripListsMatchWholeNamesAndJoinWithoutBlanks) {
  const std::vector<std::string> strip = {"GAPOWR", "GAREFN", "E1"};
  EXPECT_TRUE(qv7engine::RealPlayProbe::has(strip, "E1"));
  // GAPOW is the start of GAPOWR, and e1 below differs from E1 in case, so neither a prefix match
  // nor a case-blind one will do.
  EXPECT_FALSE(qv7engine::RealPlayProbe::has(strip, "GAPOW"));
  EXPECT_FALSE(qv7engine::RealPlayProbe::has(strip, "e1"));
  EXPECT_FALSE(qv7engine::RealPlayProbe::has({}, "E1"));
  EXPECT_EQ(qv7engine::realplay_join(strip), "GAPOWR,GAREFN,E1");
  EXPECT_EQ(qv7engine::realplay_join({}), "");
  EXPECT_EQ(qv7engine::realplay_join({"TANY"}), "TANY");
}

}  // namespace probe_modes_test
