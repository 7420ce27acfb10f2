// Each side's last mission of the synthetic game folder played in the scene: the campaign
// runtime is built from the mission's own files and stepped with the World, and the map's
// houses, reinforcements, mind controller, production, bridge, view and fire sale do what the
// map asks of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/paths.h"
#include "engine/world/house_colors.h"
#include "engine/world/mind_control.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"
#include "game/presentation/presentation.h"
#include "game/scene/game_scene.h"
#include "render/pres_log.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/campaign_late_mission.h"
#include "tests/gamedata/campaign_teams_map.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/fixtures/log_capture.h"

namespace campaign_late_mission_test {

using qv7engine::CampaignRuntime;
using qv7engine::GameScene;
using qv7engine::World;

constexpr int kFps = 15;

class CampaignLateMission : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  void start(int side, int difficulty = 1) {
    qv7engine::SkirmishConfig cfg;
    cfg.campaign_map = qv7gamedata::kLastMissionNames[side];
    cfg.campaign_side = side == 0 ? "DIZ" : "VUV";
    cfg.campaign_difficulty = difficulty;
    qv7fixtures::capture_log();
    scene_ = std::make_unique<GameScene>(true, cfg);
    qv7fixtures::captured_log();
    runtime_ = scene_->campaign_runtime();
    ASSERT_NE(runtime_, nullptr);
  }

  // Steps the scene until the mission's frame reaches `frame`.
  void run_to(int frame) {
    qv7fixtures::capture_log();
    for (int guard = 0; runtime_->frame_ < frame && guard < 4 * frame + 60; ++guard) scene_->update(1.0 / kFps);
    qv7fixtures::captured_log();
    ASSERT_GE(runtime_->frame_, frame);
  }
  // Runs a few frames past the scripted second.
  void run_past(int second) { run_to(second * kFps + 3); }

  World& world() { return scene_->world(); }
  bool logged(const std::string& piece) const {
    return std::any_of(runtime_->log_.begin(), runtime_->log_.end(),
                       [&](const std::string& line) { return line.find(piece) != std::string::npos; });
  }
  std::string log_text() const {
    std::string all;
    for (const std::string& line : runtime_->log_) all += line + "\n";
    return all;
  }
  const CampaignRuntime::Team* team(const char* id) const {
    for (const CampaignRuntime::Team& t : runtime_->teams_)
      if (runtime_->teams_data_.teams[static_cast<std::size_t>(t.type)].id == id) return &t;
    return nullptr;
  }
  const qv7engine::Unit& unit(int k) { return world().units_[static_cast<std::size_t>(k)]; }

  // The player's tank the enemy's mind controller goes for, and that controller (-1 when absent).
  std::pair<int, int> sleeping_tank_and_controller() {
    int captive = -1, controller = -1;
    for (std::size_t k = 0; k < runtime_->unit_tracks_.size(); ++k) {
      if (runtime_->unit_tracks_[k].type == "MTNK" && unit(static_cast<int>(k)).house == 0)
        captive = static_cast<int>(k);
      if (runtime_->unit_tracks_[k].type == qv7gamedata::kCampaignMindControllers[0]) controller = static_cast<int>(k);
    }
    return {captive, controller};
  }

  std::unique_ptr<GameScene> scene_;
  CampaignRuntime* runtime_ = nullptr;
};

TEST_F(CampaignLateMission, TheMapsHousesTakeTheirMoneyBrainsColourAndBasePlan) {
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    start(side);
    ASSERT_EQ(runtime_->house_names_.size(), 2u);
    EXPECT_EQ(runtime_->player_credits_, qv7gamedata::kLatePlayerCredits * 100);
    // The map's bonus beats the rules' own: 100 hundreds and half again and another whole.
    EXPECT_EQ(world().house_credits_[1], qv7gamedata::kLateEnemyCredits * 100 * (100 + qv7gamedata::kLateEnemyBonus) / 100);
    // An IQ above the rules' levels counts as the lowest one.
    EXPECT_EQ(world().house_iq(1), 1);
    EXPECT_EQ(world().house_iq(0), 0);
    // The map's own colour, after the built-in ones.
    qv7assets::Palette base;
    for (int i = 0; i < 256; ++i)
      base.colors[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 64, 255};
    const int colour = world().house_color(1);
    EXPECT_GE(colour, 8);
    const qv7assets::Palette want = qv7engine::pal_for_hsv(base, qv7gamedata::kLateColourH, qv7gamedata::kLateColourS,
                                                           qv7gamedata::kLateColourV);
    const qv7assets::Palette got = qv7engine::pal_for_color(base, colour);
    for (int i = qv7engine::kRampFirst; i < qv7engine::kRampFirst + qv7engine::kRampLength; ++i) {
      EXPECT_EQ(got.colors[static_cast<std::size_t>(i)].r, want.colors[static_cast<std::size_t>(i)].r) << i;
      EXPECT_EQ(got.colors[static_cast<std::size_t>(i)].g, want.colors[static_cast<std::size_t>(i)].g) << i;
    }
    ASSERT_EQ(runtime_->base_nodes_.size(), 2u);
    ASSERT_EQ(runtime_->base_nodes_[1].size(), static_cast<std::size_t>(qv7gamedata::kLateEnemyNodes));
    for (int n = 0; n < qv7gamedata::kLateEnemyNodes; ++n) {
      const qv7engine::PlannedNode& node = runtime_->base_nodes_[1][static_cast<std::size_t>(n)];
      EXPECT_EQ(std::pair(node.x, node.y),
                std::pair(qv7gamedata::kLateEnemyNodeCells[n][0], qv7gamedata::kLateEnemyNodeCells[n][1]));
    }
    EXPECT_EQ(runtime_->skipped_objects_, 0) << log_text();
    // Nothing of the script has run yet.
    EXPECT_TRUE(runtime_->teams_.empty());
    EXPECT_FALSE(world().ai_enabled(1));
  }
}

TEST_F(CampaignLateMission, ReinforcementsArriveByPlaneCarrierAndRaftAndTheReserveRefills) {
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    start(side);
    run_past(qv7gamedata::kLateReinforceSecond);
    const CampaignRuntime::Team* drop = team("Airdrop");
    ASSERT_NE(drop, nullptr) << log_text();
    ASSERT_EQ(drop->members.size(), 4u);
    EXPECT_TRUE(drop->dropping);
    const int plane = unit(drop->members[0]).carrier;
    ASSERT_GE(plane, 0);
    EXPECT_EQ(runtime_->unit_tracks_[static_cast<std::size_t>(plane)].type, "PDPLANE");

    const CampaignRuntime::Team* convoy = team("Convoy");
    ASSERT_NE(convoy, nullptr) << log_text();
    ASSERT_EQ(convoy->members.size(), 3u);
    EXPECT_EQ(runtime_->unit_tracks_[static_cast<std::size_t>(convoy->members[0])].type, "HTK");
    EXPECT_EQ(unit(convoy->members[0]).cargo.size(), 2u);

    // The raft comes in on the river at its own waypoint, not the team type's.
    const CampaignRuntime::Team* flotilla = team("Flotilla");
    ASSERT_NE(flotilla, nullptr) << log_text();
    ASSERT_EQ(flotilla->members.size(), 3u);
    const qv7engine::Unit& raft = unit(flotilla->members[0]);
    EXPECT_EQ(runtime_->unit_tracks_[static_cast<std::size_t>(flotilla->members[0])].type,
              qv7gamedata::kCampaignRafts[side]);
    EXPECT_EQ(raft.cargo.size(), 2u);
    EXPECT_LE(std::abs(raft.cell_x - 60) + std::abs(raft.cell_y - 68), 8);

    // The reserve gathers the enemy's three riflemen from the map, one a frame.
    const CampaignRuntime::Team* reserve = team("Reserve");
    ASSERT_NE(reserve, nullptr) << log_text();
    run_to(runtime_->frame_ + 3);
    reserve = team("Reserve");
    EXPECT_EQ(reserve->members.size(), 3u);
    EXPECT_FALSE(reserve->recruiting);
    for (const int k : reserve->members) EXPECT_EQ(runtime_->unit_tracks_[static_cast<std::size_t>(k)].type, "E1");
  }
}

TEST_F(CampaignLateMission, TheMindControllerTakesTheSleepingTankUntilItFalls) {
  start(0);
  const auto [captive, controller] = sleeping_tank_and_controller();
  ASSERT_GE(captive, 0);
  ASSERT_GE(controller, 0);
  for (int step = 0; step < 40 && unit(captive).house == 0; ++step) run_to(runtime_->frame_ + 5);
  ASSERT_EQ(unit(captive).house, 1) << log_text();
  EXPECT_EQ(qv7engine::mind_controller_of(world().units_[static_cast<std::size_t>(captive)]), controller);
  EXPECT_EQ(runtime_->unit_tracks_[static_cast<std::size_t>(captive)].prior_owner, 0);
  EXPECT_EQ(runtime_->unit_tracks_[static_cast<std::size_t>(controller)].controlled, captive);
  EXPECT_TRUE(logged("mind control unit=" + std::to_string(captive) + " MTNK house 0 -> 1")) << log_text();
  // The enemy, a computer house, decides at once what its new tank does; a controller outside
  // any team has no team to give it, so the tank hunts unless the house keeps it where it is.
  const std::string fate = "capture fate unit=" + std::to_string(captive) + " ";
  const auto line = std::find_if(runtime_->log_.begin(), runtime_->log_.end(),
                                 [&](const std::string& l) { return l.find(fate) != std::string::npos; });
  ASSERT_NE(line, runtime_->log_.end()) << log_text();
  const bool kept = line->ends_with("-> none");
  EXPECT_TRUE(kept || line->ends_with("-> hunt")) << *line;
  EXPECT_EQ(runtime_->unit_tracks_[static_cast<std::size_t>(captive)].hunting, !kept) << *line;
  EXPECT_EQ(runtime_->unit_tracks_[static_cast<std::size_t>(captive)].team, -1);
  // Its controller falls: the tank is the player's again, and the player decides for it.
  world().ability_kill_unit(controller, -1);
  run_to(runtime_->frame_ + 3);
  EXPECT_EQ(unit(captive).house, 0);
  EXPECT_EQ(qv7engine::mind_controller_of(world().units_[static_cast<std::size_t>(captive)]), -1);
  EXPECT_EQ(runtime_->unit_tracks_[static_cast<std::size_t>(captive)].prior_owner, -1);
}

TEST_F(CampaignLateMission, ThePresentationCrownsTheCapturedTankAndTiesItToItsController) {
  start(0);
  const auto [captive, controller] = sleeping_tank_and_controller();
  ASSERT_GE(captive, 0);
  ASSERT_GE(controller, 0);
  qv7engine::Presentation& pres = scene_->presentation();
  const int heard = qv7engine::g_pres_audio_counts["why(mind_control)"];
  // Frame by frame, so that the capture's own frame is the one looked at.
  for (int step = 0; step < 200 && unit(captive).house == 0; ++step) {
    run_to(runtime_->frame_ + 1);
    if (unit(captive).house == 0) {
      EXPECT_TRUE(pres.controllers_.empty()) << step;
    }
  }
  ASSERT_EQ(unit(captive).house, 1) << log_text();
  EXPECT_EQ(runtime_->mind_control_pairs(), (std::vector<std::pair<int, int>>{{controller, captive}}));
  EXPECT_EQ(pres.controllers_, (std::map<std::int32_t, std::int32_t>{{captive, controller}}));
  // The player's own tank was taken: the capture is heard, flashes and wears the rules' crown.
  EXPECT_EQ(pres.event_counts_["mind control"], 1);
  EXPECT_EQ(qv7engine::g_pres_audio_counts["why(mind_control)"], heard + 1);
  ASSERT_EQ(pres.fx_.attached.count(captive), 1u);
  EXPECT_EQ(pres.fx_.attached.at(captive).type->name, "MINDCROWN");
  EXPECT_TRUE(std::any_of(pres.fx_.anims.begin(), pres.fx_.anims.end(),
                          [](const auto& a) { return a.type && a.type->name == "DREMCNTL"; }));
  // The line from the controller shows in the enemy's colour, for the rules' frames only.
  ASSERT_EQ(pres.fx_.links.size(), 1u);
  EXPECT_EQ(pres.fx_.links[0].from, controller);
  EXPECT_EQ(pres.fx_.links[0].to, captive);
  const std::uint32_t colour = pres.house_color(world(), 1);
  EXPECT_EQ(pres.fx_.links[0].r, std::uint8_t(colour >> 24));
  EXPECT_EQ(pres.fx_.links[0].g, std::uint8_t(colour >> 16));
  EXPECT_EQ(pres.fx_.links[0].b, std::uint8_t(colour >> 8));
  run_to(runtime_->frame_ + 20);
  EXPECT_TRUE(pres.fx_.links.empty());
  EXPECT_EQ(pres.fx_.attached.count(captive), 1u);
  EXPECT_EQ(pres.event_counts_["mind control"], 1);
  // The controller falls: the crown goes with the hold, and the freed tank is heard.
  world().ability_kill_unit(controller, -1);
  run_to(runtime_->frame_ + 3);
  ASSERT_EQ(unit(captive).house, 0);
  EXPECT_TRUE(pres.controllers_.empty());
  EXPECT_EQ(pres.fx_.attached.count(captive), 0u);
  EXPECT_EQ(pres.event_counts_["mind cleared"], 1);
}

TEST_F(CampaignLateMission, TheEnemyStartsProductionWithItsBaseAndTheMapsAiTriggers) {
  start(1);
  run_past(qv7gamedata::kLateProductionSecond);
  ASSERT_TRUE(world().ai_enabled(1)) << log_text();
  EXPECT_TRUE(logged("production begins +map AI triggers: Americans nodes=2")) << log_text();
  // The map's base plan is what the house builds towards; the power plants it already has
  // stand for the plan's two.
  const std::vector<qv7engine::PlannedNode>& nodes = world().ai_houses_[1].base.nodes;
  ASSERT_EQ(nodes.size(), static_cast<std::size_t>(qv7gamedata::kLateEnemyNodes));
  for (const qv7engine::PlannedNode& node : nodes) {
    ASSERT_GE(node.building, 0);
    const qv7engine::Building& plant = world().buildings_[static_cast<std::size_t>(node.building)];
    EXPECT_EQ(plant.house, 1);
    EXPECT_EQ(plant.type, node.type);
    EXPECT_EQ(std::pair(plant.cell_x, plant.cell_y), std::pair(node.x, node.y));
  }
  EXPECT_NE(nodes[0].building, nodes[1].building);
  const qv7engine::AiHouseConfig& config = world().ai_houses_[1].config;
  // IQ 1 is below the rules' superweapon level.
  EXPECT_FALSE(config.fire_superweapons);
  const qv7engine::AimdData& aimd = config.team.aimd;
  EXPECT_TRUE(std::any_of(aimd.ai_trigger_types.begin(), aimd.ai_trigger_types.end(),
                          [](const auto& t) { return t.id == "AT-LATE" && t.usable; }));
  // The map's scripts come after the folder's global ones.
  ASSERT_GT(aimd.script_types.size(), 1u);
  EXPECT_EQ(aimd.script_types.back().id, "S2");
}

TEST_F(CampaignLateMission, TheBridgeBreaksAndTheViewShrinksThenTheEnemySellsOut) {
  start(0);
  const std::uint32_t bridges = world().bridge_version_;
  run_past(qv7gamedata::kLateBridgeSecond);
  EXPECT_TRUE(logged("[bridge cells broken=")) << log_text();
  EXPECT_NE(world().bridge_version_, bridges);
  EXPECT_TRUE(runtime_->local_size_set_);
  EXPECT_EQ(runtime_->local_size_.local_x, qv7gamedata::kLateView[0]);
  EXPECT_EQ(runtime_->local_size_.local_y, qv7gamedata::kLateView[1]);
  EXPECT_EQ(runtime_->local_size_.local_width, qv7gamedata::kLateView[2]);
  EXPECT_EQ(runtime_->local_size_.local_height, qv7gamedata::kLateView[3]);
  EXPECT_EQ(runtime_->playfield_changes_, 1);

  int standing = 0;
  for (const qv7engine::Building& b : world().buildings_)
    standing += b.alive && b.house == 1 && !b.selling ? 1 : 0;
  EXPECT_EQ(standing, 2);
  run_past(qv7gamedata::kLateFireSaleSecond);
  ASSERT_GE(runtime_->fire_sale_.size(), 2u);
  EXPECT_EQ(runtime_->fire_sale_[1], 1);
  for (const qv7engine::Building& b : world().buildings_) {
    if (b.alive && b.house == 1) {
      EXPECT_TRUE(b.selling);
    }
  }
  for (std::size_t k = 0; k < world().units_.size(); ++k) {
    if (world().units_[k].alive_not_dying() && world().units_[k].house == 1 &&
        world().units_[k].carrier < 0) {
      EXPECT_TRUE(runtime_->unit_tracks_[k].hunting) << k;
    }
  }
}

}  // namespace campaign_late_mission_test
