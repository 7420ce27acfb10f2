// The neutral and civilian units a skirmish map places, set up by the scene on the folder's
// civilian map: where each lands, with what strength, facing, rank and standing orders, and that
// the sleeping and harmless ones keep still under fire.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/scenario/map_objects.h"
#include "engine/scenario/scenario_basic.h"
#include "game/game_scene.h"
#include "tests/gamedata/civil_map.h"
#include "tests/gamedata/folder_suite.h"

namespace game_scene_map_units_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::Unit;

// A human and a computer house on the civilian map.
std::unique_ptr<GameScene> build_civil_scene(std::string& log) {
  SkirmishConfig cfg;
  cfg.slots.push_back(SkirmishSlot{0, 0, "Americans", -1, true, false, 1});
  cfg.slots.push_back(SkirmishSlot{1, 1, "Russians", -1, true, true, 1});
  cfg.map_file = qv7gamedata::kCivilMapName;
  cfg.use_map_file = true;
  ::testing::internal::CaptureStderr();
  auto scene = std::make_unique<GameScene>(true, cfg);
  log = ::testing::internal::GetCapturedStderr();
  return scene;
}

class GameSceneMapUnits : public qv7gamedata::FolderSuite {
 protected:
  static void SetUpTestSuite() {
    FolderSuite::SetUpTestSuite();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
    scene_ = build_civil_scene(log_);
    for (int h = 0; h < scene_->world().house_count(); ++h)
      if (!scene_->world().house_combatant(h)) {
        neutral_ = h;
        break;
      }
  }
  static void TearDownTestSuite() {
    scene_.reset();
    FolderSuite::TearDownTestSuite();
  }

  // The neutral house's units, in World order: the map's units in their map order.
  static std::vector<int> neutral_units() {
    std::vector<int> out;
    const std::vector<Unit>& units = scene_->world().units();
    for (std::size_t i = 0; i < units.size(); ++i)
      if (units[i].owner == neutral_) out.push_back(int(i));
    return out;
  }
  static const Unit& unit(int i) { return scene_->world().units()[std::size_t(i)]; }

  inline static std::unique_ptr<GameScene> scene_;
  inline static std::string log_;
  inline static int neutral_ = -1;
};

TEST_F(GameSceneMapUnits, NeutralAndCivilianUnitsArePlacedAndTheRestCounted) {
  ASSERT_GE(neutral_, 0);
  const std::string line = "[map-units] skirmish map objects placed=6 skipped=2 foreign-owner=1 (house " +
                           std::to_string(neutral_) + ")\n";
  EXPECT_NE(log_.find(line), std::string::npos) << log_;
  const std::vector<int> placed = neutral_units();
  ASSERT_EQ(placed.size(), 6u);
  const char* types[] = {"MTNK", "MTNK", "DEST", "CIV1", "CIV1", "ORCA"};
  for (std::size_t k = 0; k < placed.size(); ++k) EXPECT_EQ(unit(placed[k]).type_name, types[k]) << k;
}

TEST_F(GameSceneMapUnits, EachUnitTakesItsMapStrengthRankFacingAndCell) {
  const std::vector<int> placed = neutral_units();
  ASSERT_EQ(placed.size(), 6u);
  const Unit& sleeper = unit(placed[0]);
  EXPECT_EQ(sleeper.cell_x, 52);
  EXPECT_EQ(sleeper.cell_y, 58);
  EXPECT_EQ(sleeper.health, qv7engine::campaign_strength(sleeper.strength, 128, false));
  EXPECT_LT(sleeper.health, sleeper.strength);
  EXPECT_EQ(sleeper.vet_rank, 1) << "veterancy 100 is a veteran";
  EXPECT_EQ(unit(placed[1]).vet_rank, 2) << "veterancy 200 is elite";
  EXPECT_EQ(unit(placed[1]).health, unit(placed[1]).strength);

  // Facing 64 points a ground unit east; a ship takes the map's facing in its body.
  EXPECT_EQ(sleeper.sprite_facing, qv7engine::map_object_sprite_facing(64));
  EXPECT_NE(sleeper.sprite_facing, qv7engine::map_object_sprite_facing(0));
  const Unit& skiff = unit(placed[2]);
  EXPECT_TRUE(skiff.is_naval);
  EXPECT_EQ(skiff.cell_x, 64);
  EXPECT_EQ(skiff.cell_y, 64);
  EXPECT_DOUBLE_EQ(skiff.facing, 96 * 256.0);
  EXPECT_DOUBLE_EQ(skiff.turret_facing, 96 * 256.0);
  EXPECT_DOUBLE_EQ(unit(placed[5]).facing, 32 * 256.0);

  // Two townsfolk asked for one spot of one cell share the cell in two spots.
  const Unit& a = unit(placed[3]);
  const Unit& b = unit(placed[4]);
  EXPECT_EQ(a.cell_x, 52);
  EXPECT_EQ(a.cell_y, 60);
  EXPECT_EQ(b.cell_x, 52);
  EXPECT_EQ(b.cell_y, 60);
  EXPECT_EQ(a.sub_spot, 3);
  EXPECT_NE(b.sub_spot, a.sub_spot);
  EXPECT_GE(b.sub_spot, 2);
}

TEST_F(GameSceneMapUnits, StandingOrdersSetThePassiveAndAreaGuardFlags) {
  const std::vector<int> placed = neutral_units();
  ASSERT_EQ(placed.size(), 6u);
  const struct {
    int at;
    bool passive, area_guard;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {3, true, false}, {4, true, false}};
  for (const auto& c : cases) {
    const Unit& u = unit(placed[std::size_t(c.at)]);
    EXPECT_EQ(u.ability.no_passive_acquire, c.passive) << c.at;
    EXPECT_EQ(u.ability.no_retaliate, c.passive) << c.at;
    EXPECT_EQ(u.tgt.area_guard, c.area_guard) << c.at;
  }
}

TEST_F(GameSceneMapUnits, ASleepingUnitDoesNotShootBackWhereAGuardDoes) {
  const std::vector<int> placed = neutral_units();
  ASSERT_EQ(placed.size(), 6u);
  qv7engine::World& w = scene_->world();
  // The player's tank as the one that shot at them.
  int attacker = -1;
  for (std::size_t i = 0; i < w.units().size(); ++i)
    if (w.units()[i].owner == 0 && w.units()[i].type_name == "MTNK") attacker = int(i);
  ASSERT_GE(attacker, 0) << "the player starts with a tank";
  EXPECT_FALSE(w.can_retaliate(placed[0], attacker, -1));
  EXPECT_TRUE(w.can_retaliate(placed[1], attacker, -1));
}

}  // namespace game_scene_map_units_test
