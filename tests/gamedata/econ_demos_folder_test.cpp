// The economy and computer-player demos' headless runs on the synthetic game folder, in
// process (the sanitizer build's run of them): the tech tree in full, and the three
// computer-player runs on a prefix of their frames, each run twice with the same lines and hash.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/paths.h"
#include "play/demo/demo_econ_modes.h"
#include "tests/gamedata/folder_suite.h"

namespace econ_demos_folder_test {

using qv7engine::DemoFrame;
using qv7engine::DemoRun;

class EconDemosFolder : public qv7gamedata::FolderSuite {
 protected:
  static void SetUpTestSuite() {
    FolderSuite::SetUpTestSuite();
    qv7engine::set_install_dir(folder());
    data_ = qv7engine::load_econ_demo_data().release();
    ai_ = new qv7engine::AiDemoData();
    loaded_ = qv7engine::load_ai_demo_data("demo-ai-team", *data_, *ai_, true);
  }
  static void TearDownTestSuite() {
    delete ai_;
    ai_ = nullptr;
    delete data_;
    data_ = nullptr;
    FolderSuite::TearDownTestSuite();
  }

  static bool has_line(const DemoRun& run, const std::string& part) {
    for (const std::string& line : run.lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Two headless runs agree line by line and on the hash.
  static void expect_same(const DemoRun& a, const DemoRun& b) {
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.hash, b.hash);
  }

  inline static qv7engine::EconDemoData* data_ = nullptr;
  inline static qv7engine::AiDemoData* ai_ = nullptr;
  inline static bool loaded_ = false;
};

TEST_F(EconDemosFolder, TechtreePassesWithItsFiveLines) {
  ASSERT_TRUE(data_->buildings_usable());
  const qv7engine::UnitRoster roster = qv7engine::load_unit_roster(data_->data.data_dir, *data_->data.main,
                                                                   data_->data.units, *data_->rules, *data_->art);
  const DemoRun a = qv7engine::simulate_techtree(*data_, roster, DemoFrame{});
  EXPECT_TRUE(a.ok);
  ASSERT_EQ(a.lines.size(), 5u);
  EXPECT_EQ(a.lines[0].rfind("[techtree] roster=", 0), 0u) << a.lines[0];
  EXPECT_EQ(a.lines[1], "[techtree] SREF unbuildable (GATECH unmet) can_start=0 ; MTNK can_start=1");
  EXPECT_EQ(a.lines[2].rfind("[techtree] placed GATECH cell=(", 0), 0u) << a.lines[2];
  EXPECT_EQ(a.lines[3], "[techtree] SREF buildable (GATECH met) can_start=1");
  char hash_line[64];
  std::snprintf(hash_line, sizeof hash_line, "[techtree] techtree_hash=%016llx", static_cast<unsigned long long>(a.hash));
  EXPECT_EQ(a.lines[4], hash_line);
  expect_same(a, qv7engine::simulate_techtree(*data_, roster, DemoFrame{}));
}

// The prefixes end just past the frames where the folder's computer player reaches what the
// full runs check: its third building, its first attack order, its first weight change.
TEST_F(EconDemosFolder, AiBasePrefixStandsFourBuildings) {
  ASSERT_TRUE(loaded_);
  const DemoRun a = qv7engine::simulate_ai_base(*data_, *ai_, DemoFrame{}, 2100);
  EXPECT_TRUE(a.ok);
  ASSERT_FALSE(a.lines.empty());
  EXPECT_EQ(a.lines[0], "[ai-base] start NAPOWR queue=structure frame=0");
  EXPECT_TRUE(has_line(a, "[ai-base] final buildings=4 "));
  EXPECT_FALSE(has_line(a, "[ai-base] built too little"));
  expect_same(a, qv7engine::simulate_ai_base(*data_, *ai_, DemoFrame{}, 2100));
  // A prefix too short for the base fails its check, and still writes its final lines.
  const DemoRun short_run = qv7engine::simulate_ai_base(*data_, *ai_, DemoFrame{}, 300);
  EXPECT_FALSE(short_run.ok);
  EXPECT_EQ(short_run.lines.back(), "[ai-base] built too little");
}

TEST_F(EconDemosFolder, AiTeamPrefixCreatesATeamAndAttacks) {
  ASSERT_TRUE(loaded_);
  const DemoRun a = qv7engine::simulate_ai_team(*data_, *ai_, DemoFrame{}, 3800);
  EXPECT_TRUE(a.ok);
  EXPECT_TRUE(has_line(a, "[ai-team] created teamtype="));
  EXPECT_TRUE(has_line(a, "[ai-team] FIRST ATTACK ORDER frame="));
  char hash_line[64];
  std::snprintf(hash_line, sizeof hash_line, "[ai-team] ai_team_hash=%016llx", static_cast<unsigned long long>(a.hash));
  EXPECT_TRUE(has_line(a, hash_line));
  expect_same(a, qv7engine::simulate_ai_team(*data_, *ai_, DemoFrame{}, 3800));
  const DemoRun short_run = qv7engine::simulate_ai_team(*data_, *ai_, DemoFrame{}, 300);
  EXPECT_TRUE(has_line(short_run, "[ai-team] final teams_created=0 live=0 units="));
  EXPECT_TRUE(has_line(short_run, "[ai-team] NO team created"));
  EXPECT_TRUE(has_line(short_run, "[ai-team] NO attack order -- team logic wedged"));
}

TEST_F(EconDemosFolder, AiTriggerPrefixFiresAndAdjustsTheFoldersExemplar) {
  ASSERT_TRUE(loaded_);
  const DemoRun a = qv7engine::simulate_ai_trigger(*data_, *ai_, DemoFrame{}, 5200);
  EXPECT_TRUE(a.ok);
  ASSERT_FALSE(a.lines.empty());
  EXPECT_EQ(a.lines[0], "[ai-trigger] exemplar=AT-PTECH ct=0 object=GATECH need=1 weight=50.0[10..100]");
  EXPECT_TRUE(has_line(a, "[ai-trigger] condition met -> trigger=AT-PTECH selected weight=50.0 frame="));
  EXPECT_TRUE(has_line(a, "[ai-trigger] outcome="));
  EXPECT_TRUE(has_line(a, "[ai-trigger] final fired="));
  expect_same(a, qv7engine::simulate_ai_trigger(*data_, *ai_, DemoFrame{}, 5200));
}

}  // namespace econ_demos_folder_test
