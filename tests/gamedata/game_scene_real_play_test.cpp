// The scene's real-play set-up, economy rules and on-demand rosters on a skirmish of the
// synthetic game folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/world/building.h"
#include "engine/world/superweapon.h"
#include "game/presentation/pres_radar.h"
#include "game/paint/unit_painter.h"
#include "render/house_draw.h"
#include "render/map_pals.h"
#include "render/pres_fx.h"
#include "render/pres_light.h"
#include "render/pres_state.h"
#include "render/pres_turrets.h"
#include "render/sidebar_inputs.h"
#include "game/scene/game_scene.h"
#include "tests/gamedata/eight_map.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/fixtures/log_capture.h"

namespace game_scene_real_play_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

class GameSceneRealPlay : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  // House 0 human on the first side, house 1 a computer player on the second.
  static SkirmishConfig config() {
    SkirmishConfig cfg;
    cfg.slots.push_back(SkirmishSlot{0, 0, "Americans", -1, true, false, 1});
    cfg.slots.push_back(SkirmishSlot{1, 1, "Russians", -1, true, true, 1});
    cfg.map_file = qv7gamedata::kEightMapName;
    cfg.use_map_file = true;
    return cfg;
  }

  std::unique_ptr<GameScene> build(const SkirmishConfig& cfg) {
    qv7fixtures::capture_log();
    std::unique_ptr<GameScene> scene;
    try {
      scene = std::make_unique<GameScene>(true, cfg);
    } catch (...) {
      log_ = qv7fixtures::captured_log();
      throw;
    }
    log_ = qv7fixtures::captured_log();
    return scene;
  }

  std::string log_;
};

int type_index(GameScene& scene, const char* name) {
  const auto& types = scene.building_assets().types;
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i].name == name) return int(i);
  return -1;
}

// Registers one more structure type like `name` during the match, as a roster that grows does.
int append_type_like(GameScene& scene, const char* name) {
  qv7engine::BuildingAssets& b = scene.building_assets();
  const std::size_t i = std::size_t(type_index(scene, name));
  b.types.push_back(b.types[i]);
  b.art.push_back(qv7engine::BuildingArt{});
  b.combat.push_back(b.combat[i]);
  b.is_wall.push_back(b.is_wall[i]);
  b.is_naval.push_back(b.is_naval[i]);
  b.water_bound.push_back(b.water_bound[i]);
  b.factory_of.push_back(b.factory_of[i]);
  b.wall_fill.push_back(b.wall_fill[i]);
  b.docks.push_back(b.docks[i]);
  return int(b.types.size()) - 1;
}

// House 0 plays with a player economy and receives its rules from the scene.
void human_economy(GameScene& scene) {
  if (!scene.world().player_economy(0)) scene.world().enable_player_economy(0, 10000);
  EXPECT_EQ(scene.install_econ_rules(), scene.world().house_count());
}

TEST_F(GameSceneRealPlay, TheSetUpWiresTheWorldAndTheHumanHousesRules) {
  const std::unique_ptr<GameScene> scene = build(config());
  EXPECT_NE(log_.find("[w2] setup pads="), std::string::npos) << log_;
  const qv7engine::World& w = scene->world();
  const int missile = type_index(*scene, "NAMISL");
  ASSERT_GE(missile, 0);
  ASSERT_GT(w.an_.sw_building_types.size(), std::size_t(missile));
  EXPECT_EQ(w.an_.sw_building_types[std::size_t(missile)], std::int32_t(qv7engine::SuperweaponType::Nuke));
  EXPECT_EQ(w.an_.types.count("PDPLANE"), 1u);
  // The planes turn at their rules' ROT: without it a drop plane or a bomber flies straight on.
  for (const char* plane : {"PDPLANE", "BPLN"}) {
    ASSERT_EQ(w.an_.types.count(plane), 1u) << plane;
    EXPECT_EQ(w.an_.types.at(plane).rot, 4) << plane;
  }
  human_economy(*scene);
  const qv7engine::PlayerEconRules* rules = w.player_econ_rules(0);
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->bld_allowed.size(), scene->building_assets().types.size());
  EXPECT_TRUE(rules->wall_rules);
}

TEST_F(GameSceneRealPlay, WithSuperweaponsOffStructuresAddedDuringTheMatchGrantNoneEither) {
  SkirmishConfig cfg = config();
  cfg.superweapons = false;
  const std::unique_ptr<GameScene> scene = build(cfg);
  const qv7engine::World& w = scene->world();
  const std::size_t missile = std::size_t(type_index(*scene, "NAMISL"));
  EXPECT_EQ(w.an_.sw_building_types.at(missile), 0);
  human_economy(*scene);
  const qv7engine::PlayerEconRules* before = w.player_econ_rules(0);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->bld_allowed.at(missile), 0);

  // A second missile silo type registered during the match: its superweapon is switched off
  // like the first one's, and the human house's rules learn of the new type.
  const std::size_t added = std::size_t(append_type_like(*scene, "NAMISL"));
  scene->rp_after_world_step();
  ASSERT_EQ(w.an_.sw_building_types.size(), added + 1);
  EXPECT_EQ(w.an_.sw_building_types[added], 0);
  EXPECT_EQ(w.building_types().size(), added + 1);
  const qv7engine::PlayerEconRules* after = w.player_econ_rules(0);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->bld_allowed.size(), added + 1);
  EXPECT_EQ(after->bld_allowed[added], 0);
}

TEST_F(GameSceneRealPlay, WithSuperweaponsOnAStructureAddedDuringTheMatchGrantsItsOwn) {
  const std::unique_ptr<GameScene> scene = build(config());
  const std::size_t added = std::size_t(append_type_like(*scene, "NAMISL"));
  scene->rp_after_world_step();
  EXPECT_EQ(scene->world().an_.sw_building_types.at(added), std::int32_t(qv7engine::SuperweaponType::Nuke));
}

TEST_F(GameSceneRealPlay, ExtraRostersAreBuiltOncePerSkirmishSlot) {
  const std::unique_ptr<GameScene> scene = build(config());
  qv7fixtures::capture_log();
  qv7engine::UnitRoster& russians = scene->load_extra_roster(1);
  // Outside the slot list: the local player's own roster, nothing added.
  qv7engine::UnitRoster& own = scene->load_extra_roster(7);
  qv7engine::UnitRoster& none = scene->load_extra_roster(-1);
  qv7fixtures::captured_log();
  EXPECT_EQ(&own, &none);
  EXPECT_NE(&russians, &own);
  EXPECT_FALSE(russians.types.empty());
  // The computer house's rules are made from that roster.
  const qv7engine::PlayerEconRules rules = scene->make_econ_rules(1);
  ASSERT_EQ(rules.units.size(), russians.types.size());
  for (std::size_t i = 0; i < rules.units.size(); ++i) EXPECT_EQ(rules.units[i].name, russians.types[i].name);
}

TEST_F(GameSceneRealPlay, ThePresentationIsPublishedForTheMatchAndWithdrawnAfterIt) {
  qv7engine::g_radar = nullptr;
  qv7engine::g_txt_ready.clear();
  std::unique_ptr<GameScene> scene = build(config());
  EXPECT_NE(log_.find("[inf-anim] tables="), std::string::npos) << log_;
  EXPECT_NE(log_.find("[map-dressing] tile anims="), std::string::npos) << log_;
  // The cameo labels come from the folder's string table.
  EXPECT_EQ(qv7engine::g_txt_ready, "Ready");
  EXPECT_EQ(qv7engine::g_txt_hold, "On Hold");
  ASSERT_NE(qv7engine::g_radar, nullptr);
  EXPECT_TRUE(qv7engine::g_radar->ready_);
  EXPECT_EQ(qv7engine::g_radar->map_w_, scene->world().grid_w_);
  // Every map cell of the World has an opaque radar colour.
  std::size_t opaque = 0;
  for (const auto& px : qv7engine::g_radar->base_) opaque += px[3] == 255 ? 1 : 0;
  EXPECT_GT(opaque, 0u);
  EXPECT_NE(qv7engine::g_map_dressing, nullptr);
  EXPECT_TRUE(bool(qv7engine::g_smudge_hook));
  EXPECT_NE(qv7engine::g_map_pals[0], nullptr);
  qv7engine::set_color_world(&scene->world());  // as drawing the match does
  scene.reset();
  EXPECT_EQ(qv7engine::g_color_world, nullptr) << "no World of the ended match is left behind";
  EXPECT_EQ(qv7engine::g_radar, nullptr);
  EXPECT_EQ(qv7engine::g_map_dressing, nullptr);
  EXPECT_EQ(qv7engine::g_light, nullptr);
  EXPECT_EQ(qv7engine::g_turrets, nullptr);
  EXPECT_EQ(qv7engine::g_map_pals[0], nullptr) << "no palette of the ended match is left behind";
  EXPECT_FALSE(bool(qv7engine::g_smudge_hook));
}

TEST_F(GameSceneRealPlay, TheHarvestersUnloadingArtIsLoadedOnceAndWithdrawnWithTheMatch) {
  std::unique_ptr<GameScene> scene = build(config());
  EXPECT_NE(log_.find("[veh] HARV UnloadingClass=CMIN ok=1\n"), std::string::npos) << log_;
  ASSERT_EQ(qv7engine::g_unloading_class.count("HARV"), 1u);
  const qv7engine::VehicleAssets* art = qv7engine::g_unloading_class.at("HARV");
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->combat.image, "CMIN");
  // A second pass finds the image recorded and loads nothing.
  qv7fixtures::capture_log();
  scene->load_unloading_classes();
  EXPECT_EQ(qv7fixtures::captured_log().find("[veh] HARV"), std::string::npos);
  EXPECT_EQ(qv7engine::g_unloading_class.at("HARV"), art);
  scene.reset();
  EXPECT_TRUE(qv7engine::g_unloading_class.empty());
}

TEST_F(GameSceneRealPlay, AHouseHoldsTheSuperweaponsOfItsCompleteStructuresOnly) {
  const std::unique_ptr<GameScene> scene = build(config());
  qv7engine::World& w = scene->world();
  const int missile = type_index(*scene, "NAMISL");
  const qv7engine::BuildingTypeDef& t = scene->building_assets().types[std::size_t(missile)];
  const auto silo = [&](int x, int y, bool complete) {
    return w.add_building(missile, x, y, t.foundation_w, t.foundation_h, 0, t.strength, t.armor, 5.0, complete,
                          t.sight, false);
  };
  const auto nukes = [&] {
    int n = 0;
    for (const qv7engine::SuperweaponType k : w.sw_types(0)) n += k == qv7engine::SuperweaponType::Nuke ? 1 : 0;
    return n;
  };
  // A silo still building up grants nothing.
  const int first = silo(4, 4, false);
  ASSERT_GE(first, 0);
  scene->rp_after_world_step();
  EXPECT_EQ(nukes(), 0);
  // Two complete silos grant the kind once.
  w.buildings_[std::size_t(first)].state = qv7engine::kBuildingComplete;
  const int second = silo(10, 4, true);
  ASSERT_GE(second, 0);
  scene->rp_after_world_step();
  EXPECT_EQ(nukes(), 1);
  EXPECT_TRUE(w.sw_types(1).empty());
  // When the last silo is gone the house loses it after the next step.
  w.buildings_[std::size_t(first)].alive = false;
  scene->rp_after_world_step();
  EXPECT_EQ(nukes(), 1);
  w.buildings_[std::size_t(second)].alive = false;
  scene->rp_after_world_step();
  EXPECT_EQ(nukes(), 0);
}

}  // namespace game_scene_real_play_test
