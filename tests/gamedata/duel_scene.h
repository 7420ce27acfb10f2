#pragma once
// A two-house skirmish on the game folder's default map: the player (house 0) against one
// computer house, five start units each; and the first side's first campaign mission. Their
// set-up logs are swallowed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/world/skirmish_config.h"
#include "game/scene/game_scene.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

inline std::unique_ptr<qv7engine::GameScene> quiet_duel_scene() {
  qv7engine::SkirmishConfig cfg;
  cfg.slots = {qv7engine::SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               qv7engine::SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
  cfg.unit_count = 5;
  cfg.game_speed = 4;
  qv7fixtures::capture_log();
  auto scene = std::make_unique<qv7engine::GameScene>(true, cfg);
  qv7fixtures::captured_log();
  return scene;
}

inline std::unique_ptr<qv7engine::GameScene> quiet_mission_scene() {
  qv7engine::SkirmishConfig cfg;
  cfg.campaign_map = kCampaignMapNames[0];
  cfg.campaign_side = "DIZ";
  qv7fixtures::capture_log();
  auto scene = std::make_unique<qv7engine::GameScene>(true, cfg);
  qv7fixtures::captured_log();
  return scene;
}

}  // namespace qv7gamedata
