// The score screen's tallies of a match: kills and worth go to the house of the unit that hit a
// unit or a structure last; a type the rules mark DontScore counts as a kill and a loss, worth
// nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/game_scene.h"
#include "tests/gamedata/folder_suite.h"

namespace game_scene_stats_test {

using qv7engine::GameScene;
using qv7engine::GfSkirmishStats;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

class GameSceneStats : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override { qv7engine::set_install_dir(folder()); }

  static SkirmishConfig four_houses() {
    SkirmishConfig cfg;
    cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
                 SkirmishSlot{1, 1, "Russians", -1, true, true, 1},
                 SkirmishSlot{0, 2, "British", -1, true, true, 1},
                 SkirmishSlot{1, 3, "Cubans", -1, true, true, 1}};
    cfg.unit_count = 3;
    return cfg;
  }
};

const GfSkirmishStats::Row& stats_row(const GfSkirmishStats& s, int house) {
  for (const GfSkirmishStats::Row& r : s.rows)
    if (r.house == house) return r;
  static const GfSkirmishStats::Row none;
  ADD_FAILURE() << "no row for house " << house;
  return none;
}

TEST_F(GameSceneStats, KillsAndWorthGoToTheHouseThatHitLast) {
  GameScene scene(true, four_houses());
  qv7engine::World& w = scene.world();
  // Two more units of every house, by house.
  std::vector<std::vector<int>> of(4);
  const qv7engine::UnitCombat profile;
  for (int h = 0; h < 4; ++h)
    for (int k = 0; k < 2; ++k) {
      w.add_combat_unit(20 + 2 * h, 20 + 2 * k, h, profile);
      of[std::size_t(h)].push_back(static_cast<int>(w.units().size()) - 1);
    }
  // The computer houses start allied: only 2 and 3 stay so.
  w.set_pair_alliance(1, 2, false);
  w.set_pair_alliance(2, 3, true);

  struct Death {
    int victim, killer, cost;
    float veterancy;
    const char* type = "";
  };
  const int ghost = static_cast<int>(w.units().size()) + 7;  // no such unit
  const Death deaths[] = {
      {of[1][0], of[0][0], 100, 2.5f},  // an elite enemy: three times its cost
      {of[2][0], of[1][0], 50, 1.0f},   // a veteran: twice
      {of[0][1], of[0][0], 70, 0.0f},   // its own house: nobody's kill
      {of[3][0], of[2][0], 40, 0.0f},   // an ally: a kill without worth
      {of[3][1], ghost, 30, 0.0f},      // a credited unit that does not exist
      {of[2][1], -1, 20, 0.0f},         // nobody hit it
      {of[1][1], of[0][0], 10, 2.5f, "COW"},  // DontScore: a kill and a loss, but worth nothing
  };
  for (const Death& d : deaths) {
    qv7engine::Unit& v = w.units_[std::size_t(d.victim)];
    v.death_clock = 0;
    v.vet.killer = d.killer;
    v.vet.vet_value = d.cost;
    v.vet.veterancy = d.veterancy;
    if (*d.type) v.type_name = d.type;
  }
  // A structure of house 1 destroyed by house 0.
  ASSERT_FALSE(w.building_types().empty());
  const int b = w.add_building(0, 2, 2, 1, 1, 1, 100, 0, 0.0, true, 1, false);
  w.buildings_[std::size_t(b)].killer = of[0][1];
  w.buildings_[std::size_t(b)].strength = 0;
  w.buildings_[std::size_t(b)].state = qv7engine::kBuildingDestroyed;
  const int worth = w.building_types()[0].cost;
  // Defeated houses get no survivor bonus, so the scores are the plain sums.
  w.house_defeated_.assign(4, 1);

  const GfSkirmishStats s = scene.gf_stats();
  ASSERT_EQ(s.rows.size(), 4u);
  EXPECT_EQ(stats_row(s, 0).kills, 3);
  EXPECT_EQ(stats_row(s, 0).score, 300 + worth);
  EXPECT_EQ(stats_row(s, 1).kills, 1);
  EXPECT_EQ(stats_row(s, 1).score, 100);
  EXPECT_EQ(stats_row(s, 2).kills, 1);
  EXPECT_EQ(stats_row(s, 2).score, 0);
  EXPECT_EQ(stats_row(s, 3).kills, 0);
  EXPECT_EQ(stats_row(s, 0).losses, 1);
  EXPECT_EQ(stats_row(s, 1).losses, 3);
  EXPECT_EQ(stats_row(s, 2).losses, 2);
  EXPECT_EQ(stats_row(s, 3).losses, 2);
  EXPECT_EQ(s.own_units_lost, 1);
  EXPECT_EQ(s.enemy_units_lost, 5);
  EXPECT_EQ(s.enemy_buildings_lost, 1);
}

}  // namespace game_scene_stats_test
