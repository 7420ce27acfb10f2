// Test suites that run on the synthetic game folder: the folder is written once per suite,
// and the match suites parse the rules every match set-up reads once as well.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/ini.h"
#include "game/assets/game_data_access.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_battle.h"

namespace qv7gamedata {

class FolderSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<qv7fixtures::ScratchDir>();
    write_game_folder(dir_->path());
  }
  static void TearDownTestSuite() { dir_.reset(); }
  // The folder's path, ending in a separator.
  static const std::string& folder() { return dir_->path(); }

 private:
  inline static std::unique_ptr<qv7fixtures::ScratchDir> dir_;
};

class MatchSuite : public FolderSuite {
 protected:
  static void SetUpTestSuite() {
    FolderSuite::SetUpTestSuite();
    rules_ini_ = std::make_unique<qv7assets::Ini>(qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini"));
    battle_ = std::make_unique<GorgeBattleRules>(load_gorge_battle_rules());
  }
  static void TearDownTestSuite() {
    battle_.reset();
    rules_ini_.reset();
    FolderSuite::TearDownTestSuite();
  }
  static const qv7assets::Ini& folder_rules() { return *rules_ini_; }
  static const GorgeBattleRules& battle() { return *battle_; }

 private:
  inline static std::unique_ptr<qv7assets::Ini> rules_ini_;
  inline static std::unique_ptr<GorgeBattleRules> battle_;
};

}  // namespace qv7gamedata
