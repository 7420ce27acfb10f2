#pragma once
// A suite for the sidebar's cases on the game folder: a duel whose player builds quickly, the
// indices of structure and unit types by name, the local house's first unit and the player's
// way of arming a structure for placement.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/production.h"
#include "engine/world/world.h"
#include "game/scene/game_scene.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace qv7gamedata {

class SidebarSuite : public InstalledFolderSuite {
 protected:
  static constexpr double kSidebarFrame = 1.0 / 15;
  // A build speed that finishes the folder's structures in a few logic frames.
  static constexpr double kQuickBuildSpeed = 0.005;

  static std::unique_ptr<qv7engine::GameScene> skirmish() {
    auto scene = quiet_duel_scene();
    qv7engine::World& w = scene->world();
    qv7engine::PlayerEconRules rules = *w.player_econ_rules(scene->local_house());
    rules.build_speed = kQuickBuildSpeed;
    w.set_player_econ_rules(scene->local_house(), rules);
    return scene;
  }

  // The index of the scene's structure type `name`; -1 when it has none.
  static int type_index(qv7engine::GameScene& scene, const std::string& name) {
    const auto& types = scene.building_assets().types;
    for (std::size_t i = 0; i < types.size(); ++i)
      if (types[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // The index of the local house's unit type `name`; -1 when it has none.
  static int roster_index(qv7engine::GameScene& scene, const std::string& name) {
    const auto& types = scene.world().player_econ_rules(scene.local_house())->units;
    for (std::size_t i = 0; i < types.size(); ++i)
      if (types[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // The local house's first live unit; -1 when it has none.
  static int own_unit(const qv7engine::GameScene& scene) {
    const std::vector<qv7engine::Unit>& units = scene.world().units();
    for (std::size_t i = 0; i < units.size(); ++i)
      if (units[i].alive && units[i].house == scene.local_house()) return static_cast<int>(i);
    return -1;
  }

  // The player's way to arm a structure: its cameo starts it, and once it is ready a second
  // click on the cameo takes it for placement.
  static void arm(qv7engine::GameScene& scene, int tab, int type) {
    const qv7engine::QueueCat queue = tab == 1 ? qv7engine::QueueCat::Defense : qv7engine::QueueCat::Structure;
    scene.switch_tab(tab);
    if (scene.world().econ(scene.local_house())->queues[queue].item != type) {
      scene.cameo_click(type, false, false);
      for (int i = 0; i < 120 && !scene.world().econ(scene.local_house())->queues[queue].ready; ++i)
        scene.update(kSidebarFrame);
    }
    ASSERT_TRUE(scene.world().econ(scene.local_house())->queues[queue].ready) << type;
    scene.cameo_click(type, false, false);
    ASSERT_EQ(scene.input().place_type_, type);
  }
};

}  // namespace qv7gamedata
