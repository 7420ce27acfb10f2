// The scene-shot mode on the synthetic game folder: its command line, the match set-up it
// builds, and whole runs that write their shots at the asked match times, in process and
// through the program's own entry point.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/paths.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/production.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/scene/game_scene.h"
#include "game/assets/game_data_access.h"
#include "play/pres_harness.h"
#include "play/pres_stage.h"
#include "render/pres_log.h"
#include "tests/build_config.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/ai_four_map.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/showcase_png.h"

namespace scene_shot_test {

using namespace qv7engine;

// Takes the words by value so that data() gives writable characters that stay alive for the whole
// parse. The last argument is the index of the output prefix: here words[0] is "--scene-shot", so
// it is 1, while shoot() puts a program name in front and passes 2.
SceneShotOptions shot_parse(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return parse_scene_shot_options(static_cast<int>(argv.size()), argv.data(), 1);
}

// One command line and the options it must give. The rows fill it by position, so a new field has
// to go in at the same place in every row. In the numbers, -1 stands for an option that was not
// given.
struct ShotLineCase {
  std::vector<std::string> words;  // from "--scene-shot" on
  std::string map, script;
  int ai, view_x, view_y, mouse_x, mouse_y;
  std::vector<double> secs;
  std::vector<std::string> give;
};

// Beyond the defaults, the rows pin how options combine: --give collects its values where --secs
// replaces them, "3,1" keeps its typed order, an unknown word such as --bogus is passed over
// without eating the option after it, and a value that is no number ("x") reads as 0. An unknown
// type like NOPE is still kept here; it is turned down only when the stage looks it up.
TEST(SceneShotLine, OptionsInAnyOrderWithTheirDefaults) {
  const ShotLineCase cases[] = {
      {{"--scene-shot", "out"}, "xmp31s2.map", "none", -1, -1, -1, -1, -1, {2.0}, {}},
      {{"--scene-shot", "out", "--secs", "1,3.6"}, "xmp31s2.map", "none", -1, -1, -1, -1, -1, {1.0, 3.6}, {}},
      // A single number is both halves of a pair; a later --secs replaces an earlier one.
      {{"--scene-shot", "out", "--view", "40", "--secs", "5", "--secs", "3,1"},
       "xmp31s2.map", "none", -1, 40, 40, -1, -1, {3.0, 1.0}, {}},
      {{"--scene-shot", "out", "--mouse", "300,200", "--bogus", "--ai", "4", "--map", "aifour.map"},
       "aifour.map", "none", 4, -1, -1, 300, 200, {2.0}, {}},
      {{"--scene-shot", "out", "--give", "GAPOWR", "--script", "tanks", "--give", "NOPE"},
       "xmp31s2.map", "tanks", -1, -1, -1, -1, -1, {2.0}, {"GAPOWR", "NOPE"}},
      // A value missing at the end is empty: no map, and 0 for a number.
      {{"--scene-shot", "out", "--ai", "x", "--map"}, "", "none", 0, -1, -1, -1, -1, {2.0}, {}},
  };
  for (const ShotLineCase& c : cases) {
    const SceneShotOptions o = shot_parse(c.words);
    // All rows share the same expectations, so a failure needs the command line beside it to tell
    // which row broke.
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(o.prefix, "out");
    EXPECT_EQ(o.map, c.map);
    EXPECT_EQ(o.script, c.script);
    EXPECT_EQ(o.ai, c.ai);
    EXPECT_EQ(o.view_x, c.view_x);
    EXPECT_EQ(o.view_y, c.view_y);
    EXPECT_EQ(o.mouse_x, c.mouse_x);
    EXPECT_EQ(o.mouse_y, c.mouse_y);
    EXPECT_EQ(o.secs, c.secs);
    EXPECT_EQ(o.give, c.give);
  }
}

// The time is rounded to whole seconds and padded to at least three digits: 3.6 gives 004, and
// 1234.4 keeps its four digits as 1234.
TEST(SceneShotLine, ShotsAreNamedByTheRoundedTime) {
  EXPECT_EQ(scene_shot_name("a/b", 2.0), "a/b_002.png");
  EXPECT_EQ(scene_shot_name("p", 1.0), "p_001.png");
  EXPECT_EQ(scene_shot_name("p", 3.6), "p_004.png");
  EXPECT_EQ(scene_shot_name("p", 1234.4), "p_1234.png");
}

class SceneShotSetup : public qv7gamedata::FolderSuite {};

// Slot 0 is the player and the rest are computers, so --ai N gives N + 1 slots: 1 cuts the default
// three to two, 2 leaves them alone, and 4 keeps them and appends two more.
TEST_F(SceneShotSetup, TheSlotsGrowOrShrinkToTheComputerPlayersAsked) {
  const qv7assets::Ini ini = load_ini_from_qv7md(folder(), "rulesmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);

  const SkirmishConfig plain = scene_shot_config(shot_parse({"--scene-shot", "out"}), rules);
  EXPECT_EQ(plain.map_file, "xmp31s2.map");
  EXPECT_TRUE(plain.use_map_file);  // the houses start at the map's start waypoints
  // Fatal, because the comparisons below build iterators up to begin() + 3 from this size.
  ASSERT_EQ(plain.slots.size(), 3u);
  EXPECT_EQ(plain.credits, double(rules.mp_money()));

  EXPECT_EQ(scene_shot_config(shot_parse({"--scene-shot", "out", "--ai", "1"}), rules).slots,
            std::vector<SkirmishSlot>(plain.slots.begin(), plain.slots.begin() + 2));
  EXPECT_EQ(scene_shot_config(shot_parse({"--scene-shot", "out", "--ai", "2"}), rules).slots, plain.slots);

  const SkirmishConfig four = scene_shot_config(shot_parse({"--scene-shot", "out", "--ai", "4"}), rules);
  ASSERT_EQ(four.slots.size(), 5u);
  EXPECT_EQ(std::vector<SkirmishSlot>(four.slots.begin(), four.slots.begin() + 3), plain.slots);
  // Each appended slot takes its own index as its colour (3, then 4), while the side goes from 1
  // back to 0.
  EXPECT_EQ(four.slots[3].side, 1);
  EXPECT_EQ(four.slots[3].color, 3);
  EXPECT_TRUE(four.slots[3].computer);
  EXPECT_EQ(four.slots[4].side, 0);
  EXPECT_EQ(four.slots[4].color, 4);
  EXPECT_TRUE(four.slots[4].computer);

  const SkirmishConfig soviet =
      scene_shot_config(shot_parse({"--scene-shot", "out", "--side", "soviet", "--color", "5"}), rules);
  EXPECT_EQ(soviet.slots[0].side, kSovietSide);
  EXPECT_EQ(soviet.slots[0].color, 5);
  // A side name the set-up does not know leaves the player's slot exactly as the default has it.
  const SkirmishConfig other = scene_shot_config(shot_parse({"--scene-shot", "out", "--side", "nod"}), rules);
  EXPECT_EQ(other.slots[0], plain.slots[0]);
}

// The staged base on a match whose house 0 has deployed its construction vehicle.
class SceneShotStage : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override { set_install_dir(folder()); }

  // Counts the living buildings of house 0. A negative type counts them whatever their type.
  static int own_buildings(const World& world, int type) {
    int n = 0;
    for (const Building& b : world.buildings()) n += b.alive && b.house == 0 && (type < 0 || b.type == type);
    return n;
  }
  // Plays logic frames until `done` holds, at most `frames` of them.
  template <typename Done>
  static bool play_until(GameScene& scene, int frames, Done done) {
    // The condition is tested before each frame, so one that already holds costs no frames, and
    // once more after the loop, so that the last frame's effect still counts. `done` is therefore
    // called repeatedly and must not change anything.
    for (int i = 0; i < frames && !done(); ++i) scene.update(1.0 / 15);
    return done();
  }
};

TEST_F(SceneShotStage, GivenAndBuiltStructuresStandBesideTheBase) {
  const qv7assets::Ini ini = load_ini_from_qv7md(folder(), "rulesmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  GameScene scene(true, scene_shot_config(shot_parse({"--scene-shot", "out"}), rules));
  World& world = scene.world();
  for (int i = 0; i < int(world.units().size()); ++i)
    if (world.units()[std::size_t(i)].house == 0 && world.is_mcv(i)) {
      // This only gives the order; the yard appears some frames later, which is why the test then
      // plays on until house 0 owns a building.
      ASSERT_TRUE(world.order_deploy_mcv(i));
    }
  ASSERT_TRUE(play_until(scene, 600, [&] { return own_buildings(world, -1) > 0; })) << "the yard never stood";
  // A copy, not a reference: the structures added later grow the building list, and a reference
  // into it might not survive that.
  const Building yard = world.buildings()[std::size_t([&] {
    for (std::size_t b = 0; b < world.buildings().size(); ++b)
      if (world.buildings()[b].house == 0) return b;
    return std::size_t(0);
  }())];

  // A given structure stands finished at once, on free ground near the base.
  const int power = roster_index(scene.building_assets(), "GAPOWR");
  // A missing type must stop the test here, since own_buildings() would take a negative index as
  // "any type" and the counts below would mean something else.
  ASSERT_GE(power, 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(stage_give(scene, "NOPE"));
  EXPECT_TRUE(stage_give(scene, "GAPOWR"));
  // The voxel worker may log on the same stream meanwhile: only the stage's own lines count.
  std::string own;
  std::istringstream captured(testing::internal::GetCapturedStderr());
  for (std::string line; std::getline(captured, line);)
    if (line.rfind("INFO: ", 0) != 0) own += line + "\n";
  // The exact match also shows that the successful GAPOWR call printed nothing of its own.
  EXPECT_EQ(own, "[scene-shot] --give: no roster type NOPE\n");
  ASSERT_EQ(own_buildings(world, power), 1);
  // The newest building is last in the list. The reference is used only up to the overlap check,
  // before any more frames are played.
  const Building& given = world.buildings().back();
  EXPECT_EQ(given.state, kBuildingComplete);
  EXPECT_LE(std::abs(given.cell_x - yard.cell_x), 13);
  EXPECT_LE(std::abs(given.cell_y - yard.cell_y), 13);
  // Two footprints are apart when they clear each other on at least one axis. Touching is allowed:
  // a yard at x 10 with width 4 covers 10 to 13, so a structure at x 14 passes.
  const bool apart = given.cell_x >= yard.cell_x + yard.width || yard.cell_x >= given.cell_x + given.width ||
                     given.cell_y >= yard.cell_y + yard.height || yard.cell_y >= given.cell_y + given.height;
  EXPECT_TRUE(apart) << "the given structure overlaps the yard";

  // A built one is placed once the queue has it ready, and only then.
  EXPECT_FALSE(stage_place_ready(scene, power));
  ASSERT_TRUE(play_until(scene, 600, [&] { return world.econ_can_build(0, QueueCat::Structure, power); }));
  ASSERT_EQ(world.econ_produce(0, QueueCat::Structure, power), EconResult::Started);
  // 3000 frames of 1/15 s allow up to 200 seconds of match time for the build.
  ASSERT_TRUE(play_until(scene, 3000, [&] { return world.econ(0)->queues[QueueCat::Structure].ready; }));
  EXPECT_TRUE(stage_place_ready(scene, power));
  // The given one and the built one. Placing also has to free the queue, which the next line
  // checks.
  EXPECT_EQ(own_buildings(world, power), 2);
  EXPECT_FALSE(world.econ(0)->queues[QueueCat::Structure].busy());
}

// Whole runs: each builds a match and plays it to its last shot.
class SceneShotRun : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    set_install_dir(folder());
    // Set in the environment rather than in a variable, so that the program started by shot_exec()
    // inherits it too.
    setenv("QV7_PREF_DIR", pref_.path().c_str(), 1);
  }
  void TearDown() override {
    qv7fixtures::restore_pref_dir();
    // The mode keeps every presentation line for the one run of its process.
    g_pres_log_on = false;
    // Both are globals that outlive the run, and later tests in this process would otherwise start
    // with the log on and already filled.
    g_pres_log.clear();
  }
  // Runs the mode on `options` after the prefix; returns its error stream.
  std::string shoot(std::vector<std::string> options) {
    std::vector<std::string> words{"qv7engine", "--scene-shot", prefix()};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    testing::internal::CaptureStderr();
    PresHarness::run(static_cast<int>(argv.size()), argv.data(), 2);
    return testing::internal::GetCapturedStderr();
  }
  // path() ends in a separator, so the shots land inside the scratch folder as "shot_NNN.png".
  std::string prefix() const { return out_.path() + "shot"; }
  // Lists everything in the folder, so an exact comparison also catches a file too many. Directory
  // order is unspecified, hence the sort.
  std::vector<std::string> written() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(out_.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Two folders, so that whatever goes into the preferences never shows up in written().
  qv7fixtures::ScratchDir pref_, out_;
};

// A shot of a drawn match holds many colours; a blank or unread canvas holds one.
void expect_picture(const std::string& path) {
  const qv7gamedata::RgbaImage image = qv7gamedata::read_png(path);
  ASSERT_EQ(image.w, 1280) << path;
  ASSERT_EQ(image.h, 720) << path;
  std::set<std::tuple<int, int, int>> colours;
  // Walks the pixels four bytes at a time, leaves alpha out of the colour, and stops as soon as 16
  // different colours are found.
  for (std::size_t i = 0; i + 3 < image.px.size() && colours.size() < 16; i += 4)
    colours.insert({image.px[i], image.px[i + 1], image.px[i + 2]});
  EXPECT_GE(colours.size(), 16u) << path << " is nearly blank";
}

TEST_F(SceneShotRun, WithoutOptionsOneShotAtTwoSecondsOfTheDefaultMap) {
  const std::string err = shoot({});
  EXPECT_NE(err.find("[scene-shot] map=xmp31s2.map houses=3 script=none\n"), std::string::npos) << err;
  EXPECT_NE(err.find("[scene-shot] wrote " + prefix() + "_002.png t=2\n"), std::string::npos) << err;
  EXPECT_EQ(written(), (std::vector<std::string>{"shot_002.png"}));
  expect_picture(prefix() + "_002.png");
}

TEST_F(SceneShotRun, EachAskedTimeGivesItsShotAndAnUnknownTypeIsSkipped) {
  const std::string err = shoot({"--give", "NOPE", "--secs", "3.6,1"});
  EXPECT_NE(err.find("[scene-shot] --give: no roster type NOPE\n"), std::string::npos) << err;
  EXPECT_EQ(written(), (std::vector<std::string>{"shot_001.png", "shot_004.png"}));
  // The times were asked as 3.6 then 1, yet the shots must come in match order. If the second line
  // were missing, find() would give npos and this would still hold; the written() check above
  // covers that case.
  EXPECT_LT(err.find("wrote " + prefix() + "_001.png"), err.find("wrote " + prefix() + "_004.png")) << err;
  expect_picture(prefix() + "_004.png");
}

TEST_F(SceneShotRun, FourComputerPlayersOnTheFourStartMap) {
  const std::string err = shoot({"--ai", "4", "--map", qv7gamedata::kAiFourMapName, "--secs", "1"});
  EXPECT_NE(err.find(std::string("[scene-shot] map=") + qv7gamedata::kAiFourMapName + " houses=5 script=none\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(written(), (std::vector<std::string>{"shot_001.png"}));
  expect_picture(prefix() + "_001.png");
}

// Runs a shell command, appends its output and errors to `out`, and returns its exit code, or -1
// if the shell could not be started or did not exit normally.
int shot_exec(const std::string& cmd, std::string& out) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // Reached only after reading to the end of the output, so the child is never cut off while
  // writing. pclose() gives a wait status, from which the exit code still has to be taken.
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Through the entry point: the tank battle starts at half a second and the shot is centred on
// the units in action.
TEST_F(SceneShotRun, TheProgramStagesATankBattleAndExitsWithZero) {
  std::string out;
  // The program is a separate process that does not see this one's install folder, so the folder
  // goes in as --data. The quotes keep paths with spaces whole.
  const std::string cmd = std::string("'") + qv7test::engine_exe() + "' --data '" + folder() + "' --scene-shot '" + prefix() +
                          "' --script tanks --secs 1.5";
  EXPECT_EQ(shot_exec(cmd, out), 0) << out;
  EXPECT_NE(out.find("[scene-shot] camera on cell ("), std::string::npos) << out;
  const std::size_t centroid = out.find("[scene-shot] action centroid n=");
  // Fatal, because compare() throws when its start position is npos.
  ASSERT_NE(centroid, std::string::npos) << out;
  // 33 is the length of the literal with its trailing space, so only a count of exactly 0 matches.
  EXPECT_NE(out.compare(centroid, 33, "[scene-shot] action centroid n=0 "), 0) << "no unit in action";
  EXPECT_EQ(written(), (std::vector<std::string>{"shot_002.png"}));
  expect_picture(prefix() + "_002.png");
}

// Expects exit code 2 in particular, which tells a refusal from both a normal run (0) and a failed
// launch (-1).
TEST(SceneShotLine, WithoutAPrefixTheProgramRefuses) {
  std::string out;
  EXPECT_EQ(shot_exec(std::string("'") + qv7test::engine_exe() + "' --scene-shot", out), 2) << out;
  EXPECT_NE(out.find("--scene-shot needs an output prefix"), std::string::npos) << out;
}

}  // namespace scene_shot_test
