#pragma once
// Match suites on the game folder's four-player map: the map and its theater, the folder's
// rules and the building tables as the scene loads them, read once per suite.

#include "game/assets/building_assets.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/gorge_world.h"
#include "tests/gamedata/match_tables.h"

namespace qv7gamedata {

class FordlandsSuite : public FolderSuite {
 protected:
  static void SetUpTestSuite() {
    FolderSuite::SetUpTestSuite();
    assets_ = new GorgeAssets(load_fordlands());
    rules_ = new GorgeBattleRules(load_gorge_battle_rules());
    tables_ = new qv7engine::BuildingAssets(folder_building_assets(folder(), rules_->rules, rules_->art));
  }
  static void TearDownTestSuite() {
    delete tables_;
    delete rules_;
    delete assets_;
    tables_ = nullptr;
    rules_ = nullptr;
    assets_ = nullptr;
    FolderSuite::TearDownTestSuite();
  }

  inline static GorgeAssets* assets_ = nullptr;
  inline static GorgeBattleRules* rules_ = nullptr;
  inline static qv7engine::BuildingAssets* tables_ = nullptr;
};

}  // namespace qv7gamedata
