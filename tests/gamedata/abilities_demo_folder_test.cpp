// The abilities demo's headless run on the synthetic game folder, in process: its stage lines,
// the same lines and hash on a second run, and every stage's defaults on a map too small for
// the free area.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "play/demo/demo_abilities_run.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace abilities_demo_folder_test {

class AbilitiesDemoFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new qv7fixtures::ScratchDir();
    qv7gamedata::write_game_folder(dir_->path());
    qv7engine::set_install_dir(dir_->path() + "/");
    bundle_ = qv7engine::load_ability_demo_bundle().release();
  }
  static void TearDownTestSuite() {
    delete bundle_;
    bundle_ = nullptr;
    delete dir_;
    dir_ = nullptr;
  }

  static qv7fixtures::ScratchDir* dir_;
  static qv7engine::AbilityDemoBundle* bundle_;
};
qv7fixtures::ScratchDir* AbilitiesDemoFolder::dir_ = nullptr;
qv7engine::AbilityDemoBundle* AbilitiesDemoFolder::bundle_ = nullptr;

bool abilities_has_line(const qv7engine::DemoRun& run, const std::string& part) {
  for (const std::string& line : run.lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(AbilitiesDemoFolder, EveryStagePassesAndASecondRunAgrees) {
  ASSERT_TRUE(bundle_->buildings.loaded);
  const qv7engine::DemoRun a = qv7engine::simulate_abilities(bundle_->headless());
  EXPECT_TRUE(a.ok);
  ASSERT_EQ(a.lines.size(), 9u);
  EXPECT_EQ(a.lines[0].rfind("[ab] stage1 drone_vs_htnk: ", 0), 0u) << a.lines[0];
  EXPECT_EQ(a.lines[7].rfind("[ab] stage8 ifv: ", 0), 0u) << a.lines[7];
  char hash_line[64];
  std::snprintf(hash_line, sizeof hash_line, "[ab] abilities_hash=%016llx", static_cast<unsigned long long>(a.hash));
  EXPECT_EQ(a.lines[8], hash_line);
  const qv7engine::DemoRun b = qv7engine::simulate_abilities(bundle_->headless());
  EXPECT_EQ(b.lines, a.lines);
  EXPECT_EQ(b.hash, a.hash);
}

// A map too small for a 16 by 6 area: no stage stages anything; each logs its defaults and
// fails the checks its defaults fail, the missing area once.
TEST_F(AbilitiesDemoFolder, WithoutAFreeAreaEveryStageKeepsItsDefaults) {
  qv7engine::AbilityDemoBundle& b = *bundle_;
  const qv7assets::MapFile kept = b.data.assets.map;
  b.data.assets.map = qv7engine::testing::flat_map(12, 12);
  const qv7engine::DemoRun run = qv7engine::simulate_abilities(b.headless());
  b.data.assets.map = kept;
  EXPECT_FALSE(run.ok);
  for (const char* line :
       {"[ab] stage1 drone_vs_htnk: infect=-1 first_tick=-1 ticks=0 gap60=no dmg50=no host_dead=no drone_exit=-1 "
        "drone_on_map=no",
        "[ab] stage2 drone_vs_e1: infect=-1 ticks=0 kill_dmg=-1 exit=-1",
        "[ab] stage3 DESO: eruptions=0 center0=-1.000 center_after_add=-1.000 sites=0 g1_hits=0 g1_first=-1 "
        "expect=52 tank_first=-1 phase16=yes deso_hp=-1 g2_alive=no",
        "[ab] stage4 CLEG: teleport_immediate=no frozen=0 attach=-1 erase=-1 frames=1 erased_not_killed=no",
        "[ab] stage5 c4: plant=-1 blast=-1 delay=0 sellable_before=no sell_refused=no dead=no",
        "[ab] stage6 ivan: plant=-1 blast=-1 delay=0 target_dead=no neighbor_hp=-1 fire_once=no",
        "[ab] stage7 TERROR: suicides=0 death_weapons=0 tank_hp=-1 gi_hp=-1",
        "[ab] stage8 ifv: gi_mode=-1 gi_rof=-1 empty_mode=-1 deso_mode=-1 deso_dmg=-1"})
    EXPECT_TRUE(abilities_has_line(run, line)) << line;
  // Stage 1's four checks, the no-area one first; stage 3's phase and immunity checks pass, and
  // stage 7's damage check does not fire without an area.
  ASSERT_GE(run.lines.size(), 6u);
  EXPECT_EQ(run.lines[1], "[ab] WEDGE: stage1: no open area");
  EXPECT_EQ(run.lines[4], "[ab] WEDGE: the drone did not pop out when its host died");
  EXPECT_FALSE(abilities_has_line(run, "16-frame phase"));
  EXPECT_FALSE(abilities_has_line(run, "ImmuneToRadiation"));
  EXPECT_FALSE(abilities_has_line(run, "did not damage the tank"));
  EXPECT_TRUE(abilities_has_line(run, "did not die by his Suicide weapon"));
  int open_area = 0;
  for (const std::string& line : run.lines) open_area += line.find("no open area") != std::string::npos;
  EXPECT_EQ(open_area, 1);
}

}  // namespace abilities_demo_folder_test
