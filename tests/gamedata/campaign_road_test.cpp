// Each side's campaign as a player plays it, through the program's own scene loop from its
// first scene: the main menu, New Campaign and the side's entry, the loading page, the first
// mission played to its Win by clicks on the playfield (a box around the player's force, the
// ground before the enemy's outpost, its buildings), the result page, Continue, and the second
// mission up to its first trigger (for the first side on to its held-out Win and the last
// mission); and a first mission left alone until its timer runs out, to its lost result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/paths.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/texture_cache.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/campaign_files.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/scene_road.h"
#include "tests/gamedata/terrain.h"

namespace campaign_road_test {

using qv7engine::GameScene;
using qv7engine::Scene;

// The campaign page's list: the first side's entry, then the second's.
constexpr const char* kCampaignEntry[2] = {"campaign:1", "campaign:2"};
// The frames drawn while the force marches and fires: the road steps 1/60 s a frame and the
// mission runs 15 logic frames a second, so one in four still draws each logic frame once.
constexpr int kBattleRenderEvery = 4;
// The waits for a page or a message to come (the mission's loading, its opening text, the
// result after the last building falls) look at the scene's state, not its pictures: they too
// draw one road frame in four, and the step after each draws every frame again.
constexpr int kWaitRenderEvery = 4;

GameScene* campaign_road_game(Scene& scene) { return dynamic_cast<GameScene*>(&scene); }

qv7play::Probe campaign_road_probe(Scene& scene) {
  qv7play::Probe probe;
  scene.play_probe(probe);
  return probe;
}

// The road's clicks were laid out on the cells one step down the map from the named ones, which
// is where they landed: it keeps those cells now that "cell:" answers the cell's own middle.
std::string campaign_road_cell(const qv7gamedata::FirstMissionCell& c, int dx, int dy) {
  return "cell:" + std::to_string(c.x + dx + 1) + "," + std::to_string(c.y + dy + 1);
}

// Standing buildings of the houses at war with the player's; a civilian hamlet the player lists
// as its ally is no enemy.
int campaign_road_enemy_buildings(GameScene& game) {
  int n = 0;
  for (const qv7engine::Building& b : game.world().buildings())
    if (b.alive && b.state != qv7engine::kBuildingDestroyed && game.world().is_enemy(game.local_house(), b.house)) ++n;
  return n;
}

// The first standing building of a house at war with the player's that the player has seen, as
// a click target; "" when there is none (or the scene is not the mission).
std::string campaign_road_enemy_building(Scene& scene) {
  GameScene* game = campaign_road_game(scene);
  if (game == nullptr) return "";
  const auto& buildings = game->world().buildings();
  for (std::size_t b = 0; b < buildings.size(); ++b)
    if (buildings[b].alive && buildings[b].state != qv7engine::kBuildingDestroyed &&
        game->world().is_enemy(game->local_house(), buildings[b].house) &&
        game->world().explored_at(game->local_house(), buildings[b].cell_x, buildings[b].cell_y))
      return "building:" + std::to_string(b);
  return "";
}

bool campaign_road_shows(Scene& scene, const std::string& text) {
  GameScene* game = campaign_road_game(scene);
  if (game == nullptr) return false;
  for (const auto& m : game->messages())
    if (m.text.find(text) != std::string::npos) return true;
  return false;
}

class CampaignRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7gamedata::write_game_folder(folder_.path() + "data");
    setenv("QV7_PREF_DIR", pref_.path().c_str(), 1);
    qv7engine::set_install_dir(folder_.path() + "data/");
    platform_.create("campaign road", qv7engine::kSceneCanvasW, qv7engine::kSceneCanvasH, true);
    cache_ = std::make_unique<qv7engine::TextureCache>(platform_.renderer());
  }
  void TearDown() override {
    cache_.reset();
    qv7fixtures::restore_pref_dir();
  }

  // From the main menu to the side's first mission on the playfield.
  static void to_first_mission(qv7gamedata::SceneRoad& road, int side) {
    road.until_scene("shell:Main Menu").click("button:Single Player").until_scene("shell:Single Player")
        .click("button:New Campaign").until_scene("shell:Campaign").click(kCampaignEntry[side])
        .click("button:Load").until_scene("campaign-load")
        .check([side](Scene& scene) {
          EXPECT_EQ(campaign_road_probe(scene).texts["map"], qv7gamedata::kChainMaps[side][0]);
        })
        .render_every(kWaitRenderEvery)
        .until_scene("game", 1800)
        .render_every(1);
  }

  // The player's force stands in view on ground it sees.
  static void force_in_view(qv7gamedata::SceneRoad& road) {
    // After the mission's first logic frame, which gives every house its first sight.
    const auto stepped = [](Scene& s) {
      GameScene* game = campaign_road_game(s);
      return game != nullptr && game->campaign_runtime() != nullptr && game->campaign_runtime()->frame_ >= 1;
    };
    road.until("a logic frame", stepped, 60).check([](Scene& scene) {
      GameScene* game = campaign_road_game(scene);
      ASSERT_NE(game, nullptr);
      int own = 0;
      const auto& units = game->world().units();
      for (std::size_t k = 0; k < units.size(); ++k) {
        if (!units[k].alive || units[k].house != game->local_house()) continue;
        ++own;
        int x = 0, y = 0;
        EXPECT_TRUE(game->locate("unit:" + std::to_string(k), x, y)) << "unit " << k << " out of view";
        EXPECT_TRUE(game->world().explored_at(game->local_house(), units[k].cell_x, units[k].cell_y))
            << "unit " << k << " under the shroud";
      }
      EXPECT_GE(own, 2);
    });
  }

  // The first mission won by orders alone: a box around the tank and the soldier, a click on the
  // ground before the outpost, then a click on each of its buildings in turn. Nothing looks at
  // the pictures while the force marches and fires: those waits draw few frames, and every
  // click follows its own drawn frame.
  static void win_first_mission(qv7gamedata::SceneRoad& road) {
    using qv7gamedata::kFirstMissionPlayerTank;
    road.render_every(kWaitRenderEvery)
        .until("the opening's text", [](Scene& s) { return campaign_road_shows(s, qv7gamedata::kIntroText); }, 300)
        .render_every(1)
        .drag(campaign_road_cell(kFirstMissionPlayerTank, -2, 0), campaign_road_cell(kFirstMissionPlayerTank, 3, 1))
        .click(campaign_road_cell(qv7gamedata::kFirstMissionApproach, 0, 0))
        .render_every(kBattleRenderEvery)
        .until("the force before the outpost", [](Scene& s) { return !campaign_road_enemy_building(s).empty(); },
               1200)
        .render_every(1);
    for (int round = 0; round < 2; ++round)
      road.click_on("an enemy building", campaign_road_enemy_building)
          .render_every(kBattleRenderEvery)
          .until("an enemy building destroyed",
                 [round](Scene& s) {
                   GameScene* game = campaign_road_game(s);
                   return game != nullptr && campaign_road_enemy_buildings(*game) < 2 - round;
                 },
                 3000)
          .render_every(1);
  }

  qv7fixtures::ScratchDir folder_, pref_;
  qv7engine::Platform platform_;
  std::unique_ptr<qv7engine::TextureCache> cache_;
};

TEST_F(CampaignRoad, EachSidesFirstMissionIsPlayedToItsWinAndTheSecondStartsItsScript) {
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    qv7gamedata::SceneRoad road;
    to_first_mission(road, side);
    force_in_view(road);
    win_first_mission(road);
    road.render_every(kWaitRenderEvery)
        .until_scene("result", 1200)
        .render_every(1)
        .check([side](Scene& scene) {
          qv7play::Probe p = campaign_road_probe(scene);
          EXPECT_EQ(p.texts["outcome"], "WON");
          EXPECT_EQ(p.texts["next_map"], qv7gamedata::kChainMaps[side][1]);
        })
        .click("continue")
        .until_scene("campaign-load")
        .check([side](Scene& scene) {
          EXPECT_EQ(campaign_road_probe(scene).texts["map"], qv7gamedata::kChainMaps[side][1]);
        })
        .render_every(kWaitRenderEvery)
        .until_scene("game", 1800)
        .render_every(1);
    force_in_view(road);
    // The mission's first trigger shows its text and starts the hold-out timer.
    road.render_every(kWaitRenderEvery)
        .until("the hold-out text", [](Scene& s) { return campaign_road_shows(s, qv7gamedata::kHoldText); }, 300)
        .render_every(1)
        .check([](Scene& scene) {
          GameScene* game = campaign_road_game(scene);
          ASSERT_NE(game, nullptr);
          ASSERT_NE(game->campaign_runtime(), nullptr);
          EXPECT_NE(game->campaign_runtime()->triggers_->timer_start_, -1);
        });
    if (side == 0) {
      // Held until the timer runs out: won, and Continue leads to the last mission.
      road.render_every(30)
          .until_scene("result", (qv7gamedata::kCampaignHoldSeconds + 10) * 60)
          .render_every(1)
          .check([](Scene& scene) { EXPECT_EQ(campaign_road_probe(scene).texts["outcome"], "WON"); })
          .click("continue")
          .until_scene("campaign-load")
          .check([](Scene& scene) {
            EXPECT_EQ(campaign_road_probe(scene).texts["map"], qv7gamedata::kChainMaps[0][2]);
          })
          .render_every(kWaitRenderEvery)
          .until_scene("game", 1800);
    }
    road.run_program(platform_, *cache_);
    EXPECT_TRUE(road.done()) << road.failure();
  }
}

TEST_F(CampaignRoad, AFirstMissionLeftAloneIsLostWhenItsTimerRunsOut) {
  qv7gamedata::SceneRoad road;
  to_first_mission(road, 0);
  // Minutes of a mission left alone: only the outcome is looked at, so few frames are drawn.
  road.render_every(30).until_scene("result", (qv7gamedata::kFirstMissionSeconds + 10) * 60)
      .check([](Scene& scene) {
        qv7play::Probe p = campaign_road_probe(scene);
        EXPECT_EQ(p.texts["outcome"], "LOST");
        // Lost to the timer the opening set two seconds in, not before it ran out.
        EXPECT_GE(p.num("result_frames"), (qv7gamedata::kFirstMissionSeconds + 2) * 15);
        EXPECT_FALSE(p.has_target("continue"));
        EXPECT_TRUE(p.has_target("retry"));
      });
  road.run_program(platform_, *cache_);
  EXPECT_TRUE(road.done()) << road.failure();
}

}  // namespace campaign_road_test
