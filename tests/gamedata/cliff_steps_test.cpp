// The cliff-step watch of a match on the probe map: a step that changes a unit's walking height
// by more than one level is counted and reported on the error stream, steps along a high
// bridge's deck are counted by owner, and with the trace switch every step of a selected unit is
// written. Units are moved cell by cell between watch passes; at the end a tank ordered through
// the scene's own input walks up the stair and along the deck without a single cliff step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/paths.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/probe_suite.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/probe_map.h"

namespace cliff_steps_test {

using qv7engine::GameScene;
using qv7engine::Unit;
using qv7gamedata::kProbeDeckMiddleX;
using qv7gamedata::kProbeDeckWestX;
using qv7gamedata::kProbeDeckY;
using qv7gamedata::kProbeLedgeX;
using qv7gamedata::kProbeLedgeY;
using qv7gamedata::kProbeStairFootX;
using qv7gamedata::kProbeStairTopX;
using qv7gamedata::kProbeStairY;

constexpr const char* kChildMark = "QV7_CLIFF_STEPS_CHILD";

// Two people's houses on the probe map, nobody's computer player to get in the way.
std::unique_ptr<GameScene> probe_map_scene() {
  qv7engine::SkirmishConfig cfg;
  cfg.slots = {qv7engine::SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               qv7engine::SkirmishSlot{1, 1, "Russians", -1, true, false, 1}};
  cfg.unit_count = 4;
  cfg.game_speed = 4;
  cfg.use_map_file = true;
  cfg.map_file = qv7gamedata::kProbeFieldMapName;
  qv7fixtures::capture_log();
  auto scene = std::make_unique<GameScene>(true, cfg);
  qv7fixtures::captured_log();
  return scene;
}

// The probe keys with their tags, as a script reads them.
qv7play::Probe probe_of(GameScene& scene) {
  qv7play::Probe probe;
  scene.play_probe(probe);
  return probe;
}

// The tag H,ID,N under which the probe publishes a unit: its place among the live, free units of
// its owner and play id.
std::string tag_of(const GameScene& scene, int unit) {
  const std::vector<Unit>& units = scene.world().units();
  const Unit& u = units[std::size_t(unit)];
  const std::string id = scene.play_unit_id(u);
  int n = 0;
  for (int i = 0; i < unit; ++i) {
    const Unit& v = units[std::size_t(i)];
    if (v.alive_not_dying() && v.carrier < 0 && v.house == u.house && scene.play_unit_id(v) == id) ++n;
  }
  return "(" + std::to_string(u.house) + "," + id + "," + std::to_string(n) + ")";
}

int count_lines(const std::string& text, const std::string& head) {
  int n = 0;
  for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) ++n;
  return n;
}

class CliffSteps : public qv7gamedata::InstalledFolderSuite {
 protected:
  void SetUp() override {
    InstalledFolderSuite::SetUp();
    scene_ = probe_map_scene();
    // One ground vehicle of the local house is walked around; the watch knows every unit as
    // it stands before the first move.
    for (std::size_t i = 0; i < world().units().size() && unit_ < 0; ++i) {
      const Unit& u = world().units()[i];
      if (u.house == scene_->local_house() && u.alive_not_dying() && u.carrier < 0 && !u.flier && u.vehicle &&
          !u.harvester && !world().is_mcv(int(i)))
        unit_ = int(i);
    }
    ASSERT_GE(unit_, 0);
    put(kProbeStairFootX, kProbeStairY, false);
  }

  qv7engine::World& world() { return scene_->world(); }
  Unit& unit() { return world().units_[std::size_t(unit_)]; }

  // Sets the unit down on a cell, on the deck or not, and lets the watch look.
  void put(int x, int y, bool deck) {
    unit().cell_x = x;
    unit().cell_y = y;
    unit().pos_x = x + 0.5;
    unit().pos_y = y + 0.5;
    unit().on_deck = deck ? 1 : 0;
    scene_->r210_track_steps();
  }

  // The error stream of a walk over the cells, each a watch pass.
  std::string walk(const std::vector<std::pair<int, int>>& cells, bool deck) {
    testing::internal::CaptureStderr();
    for (const auto& [x, y] : cells) put(x, y, deck);
    return testing::internal::GetCapturedStderr();
  }

  std::unique_ptr<GameScene> scene_;
  int unit_ = -1;
};

TEST_F(CliffSteps, TheProbeMapHasItsHeightsWhereItSaysSo) {
  const qv7engine::World& w = world();
  EXPECT_EQ(w.cell_level(kProbeLedgeX + 1, kProbeLedgeY), 0);
  EXPECT_EQ(w.cell_level(kProbeLedgeX, kProbeLedgeY), 2);
  EXPECT_EQ(w.cell_level(kProbeStairFootX, kProbeStairY), 0);
  EXPECT_EQ(w.cell_level(kProbeStairTopX, kProbeStairY), qv7gamedata::kGorgeUplandLevel);
  EXPECT_TRUE(w.high_bridge_cell(kProbeDeckMiddleX, kProbeDeckY));
  EXPECT_TRUE(w.high_bridge_cell(kProbeDeckWestX, kProbeDeckY));
}

TEST_F(CliffSteps, AStepTwoLevelsUpIsOneCliffStepOfItsOwner) {
  put(kProbeLedgeX + 1, kProbeLedgeY, false);
  const std::string err = walk({{kProbeLedgeX, kProbeLedgeY}}, false);
  const int h = unit().house;
  char line[160];
  std::snprintf(line, sizeof line, "[r210] cliff step unit %d %s (%d,%d h0) -> (%d,%d h2)\n", unit_,
                scene_->play_unit_id(unit()).c_str(), kProbeLedgeX + 1, kProbeLedgeY, kProbeLedgeX, kProbeLedgeY);
  EXPECT_NE(err.find(line), std::string::npos) << err;
  EXPECT_EQ(count_lines(err, "[r210] cliff step "), 1);
  EXPECT_EQ(scene_->cliff_steps(), 1);
  qv7play::Probe p = probe_of(*scene_);
  EXPECT_EQ(p.num("cliff_steps"), 1);
  EXPECT_EQ(p.num("cliff_steps(" + std::to_string(h) + ")"), 1);
  EXPECT_EQ(p.num("uheight" + tag_of(*scene_, unit_)), 2);
  // A house without cliff steps has no key of its own and reads 0 through its family.
  EXPECT_EQ(p.nums.count("cliff_steps(" + std::to_string(h + 1) + ")"), 0u);
  EXPECT_EQ(p.num("cliff_steps(" + std::to_string(h + 1) + ")"), 0);
  EXPECT_TRUE(p.families.count("deck_steps"));
}

TEST_F(CliffSteps, UpTheStairOneLevelAStepCountsNothing) {
  std::vector<std::pair<int, int>> stair;
  for (int x = kProbeStairFootX - 1; x >= kProbeStairTopX - 1; --x) stair.emplace_back(x, kProbeStairY);
  const std::string err = walk(stair, false);
  EXPECT_EQ(count_lines(err, "[r210] cliff step "), 0) << err;
  EXPECT_EQ(scene_->cliff_steps(), 0);
  EXPECT_EQ(probe_of(*scene_).num("uheight" + tag_of(*scene_, unit_)), qv7gamedata::kGorgeUplandLevel);
}

TEST_F(CliffSteps, FromTheFloorStraightOntoTheDeckIsACliffStepAndAlongTheDeckIsNot) {
  const int h = unit().house;
  put(qv7gamedata::kGorgeWestFloor, kProbeDeckY, false);
  std::string err = walk({{qv7gamedata::kGorgeWestFloor - 1, kProbeDeckY}}, true);
  EXPECT_EQ(count_lines(err, "[r210] cliff step "), 1) << err;
  EXPECT_NE(err.find("h0) -> ("), std::string::npos) << err;
  EXPECT_NE(err.find(" h4)\n"), std::string::npos) << err;

  err = walk({{kProbeDeckWestX + 3, kProbeDeckY}, {kProbeDeckWestX + 4, kProbeDeckY},
              {kProbeDeckWestX + 5, kProbeDeckY}, {kProbeDeckMiddleX, kProbeDeckY + 1}},
             true);
  EXPECT_EQ(count_lines(err, "[r210] cliff step "), 0) << err;
  qv7play::Probe p = probe_of(*scene_);
  EXPECT_EQ(p.num("cliff_steps"), 1);
  // The step onto the deck ended on it too: five steps in all.
  EXPECT_EQ(p.num("deck_steps(" + std::to_string(h) + ")"), 5);
  EXPECT_EQ(p.num("udeck" + tag_of(*scene_, unit_)), 1);
  EXPECT_EQ(p.num("uheight" + tag_of(*scene_, unit_)), 4);
}

TEST_F(CliffSteps, OwnersOutsideTheSixteenHousesCountAtTheLast) {
  put(kProbeLedgeX + 1, kProbeLedgeY, false);
  unit().house = 20;
  walk({{kProbeLedgeX, kProbeLedgeY}, {kProbeLedgeX + 1, kProbeLedgeY + 1}}, false);
  qv7play::Probe p = probe_of(*scene_);
  EXPECT_EQ(p.num("cliff_steps"), 2);
  EXPECT_EQ(p.num("cliff_steps(15)"), 2);
  EXPECT_EQ(p.nums.count("cliff_steps(20)"), 0u);
}

TEST_F(CliffSteps, AJumpARideOrAFlightIsNoStep) {
  put(kProbeLedgeX + 1, kProbeLedgeY + 1, false);
  // Boarded: no record while carried, and set down two cells away it starts afresh.
  unit().carrier = 0;
  scene_->r210_track_steps();
  unit().carrier = -1;
  std::string err = walk({{kProbeLedgeX - 1, kProbeLedgeY}}, false);
  // Two cells in one frame is a jump, not a step, whatever the heights.
  err += walk({{kProbeLedgeX + 1, kProbeLedgeY}}, false);
  EXPECT_EQ(count_lines(err, "[r210] cliff step "), 0) << err;
  EXPECT_EQ(scene_->cliff_steps(), 0);
  // The next neighbour step counts again.
  walk({{kProbeLedgeX, kProbeLedgeY}}, false);
  EXPECT_EQ(scene_->cliff_steps(), 1);
  // A flier keeps no record either: back on the ground its first frame counts nothing.
  unit().flier = true;
  scene_->r210_track_steps();
  unit().flier = false;
  walk({{kProbeLedgeX + 1, kProbeLedgeY}}, false);
  EXPECT_EQ(scene_->cliff_steps(), 1);
}

TEST_F(CliffSteps, TheSelectionKeysReadNoneOrTheSelectedUnits) {
  qv7play::Probe p = probe_of(*scene_);
  EXPECT_EQ(p.num("sel_n"), 0);
  EXPECT_EQ(p.num("sel_deck"), 0);
  EXPECT_EQ(p.num("sel_min_cy"), -1);
  EXPECT_EQ(p.num("sel_max_cy"), -1);

  put(kProbeDeckMiddleX, kProbeDeckY, true);
  scene_->input().selection_.set(unit_, true);
  p = probe_of(*scene_);
  EXPECT_EQ(p.num("sel_n"), 1);
  EXPECT_EQ(p.num("sel_deck"), 1);
  EXPECT_EQ(p.num("sel_min_cy"), kProbeDeckY);
  EXPECT_EQ(p.num("sel_max_cy"), kProbeDeckY);
}

TEST_F(CliffSteps, WithoutTheTraceSwitchASelectedUnitsStepsWriteNothing) {
  if (std::getenv("QV7_R210_TRACE") != nullptr) GTEST_SKIP() << "the trace switch is on";
  scene_->input().selection_.set(unit_, true);
  const std::string err = walk({{kProbeStairFootX - 1, kProbeStairY}, {kProbeStairFootX - 2, kProbeStairY}}, false);
  EXPECT_EQ(count_lines(err, "[r210] "), 0) << err;
}

// Run by the next test in a process of its own with the trace switch set, which the watch reads
// once per process; skipped otherwise.
TEST_F(CliffSteps, TraceChildWritesEveryStepOfTheSelectedUnit) {
  if (std::getenv(kChildMark) == nullptr) GTEST_SKIP() << "runs in the child process only";
  scene_->input().selection_.set(unit_, true);
  put(kProbeDeckWestX + 4, kProbeDeckY, true);
  const std::string err = walk({{kProbeDeckWestX + 5, kProbeDeckY}, {kProbeDeckWestX + 6, kProbeDeckY}}, true);
  const std::string id = scene_->play_unit_id(unit());
  for (int x : {kProbeDeckWestX + 5, kProbeDeckWestX + 6}) {
    const std::string line =
        "[r210] step " + id + " (" + std::to_string(x) + "," + std::to_string(kProbeDeckY) + ") h4 deck\n";
    EXPECT_NE(err.find(line), std::string::npos) << err;
  }
  EXPECT_EQ(count_lines(err, "[r210] step "), 2) << err;
  // Off the deck the line has no mark.
  const std::string ground = walk({{kProbeStairFootX, kProbeStairY}, {kProbeStairFootX - 1, kProbeStairY}}, false);
  EXPECT_NE(ground.find("[r210] step " + id + " (36,46) h1\n"), std::string::npos) << ground;
  // For the parent to read: the lines as they were written, and the mark of a finished run.
  std::fprintf(stderr, "%s%scliff-steps child: done\n", err.c_str(), ground.c_str());
}

TEST_F(CliffSteps, TheTraceSwitchWritesEveryStepOfASelectedUnit) {
  if (std::getenv(kChildMark) != nullptr) GTEST_SKIP();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The child runs the one case whatever shard or filter this run was given.
  const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_FILTER " +
                              std::string(kChildMark) + "=1 QV7_R210_TRACE= '" + self +
                              "' --gtest_filter=CliffSteps.TraceChildWritesEveryStepOfTheSelectedUnit 2>&1";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, child)) > 0;) out.append(buf, n);
  const int status = pclose(child);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("cliff-steps child: done"), std::string::npos) << out;
  EXPECT_NE(out.find(") h4 deck\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("[  SKIPPED ]"), std::string::npos) << out;
}

// Through the scene's own input: a click selects the tank at the stair's foot, a click on the
// deck's middle sends it there; it climbs the stair one level at a time and drives along the
// deck, and no step of any unit on the map is a cliff step.
TEST_F(CliffSteps, ATankSentUpTheStairAndOntoTheDeckNeverStepsOffACliff) {
  qv7engine::Input& in = scene_->input();
  in.selection_.clear();
  world().teleport_unit(unit_, kProbeStairFootX, kProbeStairY);
  unit().on_deck = 0;
  testing::internal::CaptureStderr();
  scene_->update(1.0 / 15);
  in.center_on_cell(kProbeStairFootX - 2, (kProbeStairY + kProbeDeckY) / 2.0, 2);
  scene_->update(1.0 / 15);

  int ux = 0, uy = 0, cx = 0, cy = 0;
  ASSERT_TRUE(scene_->locate("unit:" + std::to_string(unit_), ux, uy));
  const auto click = [&](int x, int y, std::uint32_t time) {
    for (const int kind : {qv7engine::kEvMouseMove, qv7engine::kEvMouseDown, qv7engine::kEvMouseUp}) {
      qv7engine::InputEvent ev;
      ev.kind = kind;
      ev.x = x;
      ev.y = y;
      ev.time = time;
      scene_->handle(ev);
    }
  };
  click(ux, uy - 4, 1000);
  scene_->update(1.0 / 15);
  ASSERT_TRUE(in.selection_.selected(unit_));
  ASSERT_TRUE(scene_->locate("cell:" + std::to_string(kProbeDeckMiddleX) + "," + std::to_string(kProbeDeckY), cx, cy));
  click(cx, cy, 3000);

  bool climbed = false, on_deck = false;
  for (int f = 0; f < 3000 && !(on_deck && unit().cell_x == kProbeDeckMiddleX); ++f) {
    scene_->update(1.0 / 15);
    climbed = climbed || world().cell_level(unit().cell_x, unit().cell_y) == qv7gamedata::kGorgeUplandLevel;
    on_deck = unit().on_deck != 0;
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(climbed);
  EXPECT_TRUE(on_deck);
  EXPECT_EQ(unit().cell_x, kProbeDeckMiddleX);
  qv7play::Probe p = probe_of(*scene_);
  EXPECT_EQ(p.num("cliff_steps"), 0);
  EXPECT_GT(p.num("deck_steps(" + std::to_string(unit().house) + ")"), 0);
  EXPECT_EQ(p.num("sel_deck"), 1);
  EXPECT_EQ(count_lines(err, "[r210] cliff step "), 0) << err;
}

}  // namespace cliff_steps_test
