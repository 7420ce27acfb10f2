// The feature-wave-5 specials on the game folder: a skirmish launched on the default map and
// wired from the folder's rules and art; a powered haze mast hides the ground around it from
// the enemy person, never from the computer players, and its cover ends with the power.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "engine/world/skirmish_config.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/rules/unit_resolve.h"
#include "game/rules/w5_wiring.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/match_step.h"
#include "tests/gamedata/match_tables.h"
#include "tests/gamedata/unit_art.h"

namespace w5_folder_test {

using namespace qv7gamedata;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::World;


int covered_from(const World& w, int house) {
  return static_cast<int>(std::count_if(w.w5_hide_.begin(), w.w5_hide_.end(),
                                        [&](std::uint32_t m) { return (m >> house) & 1u; }));
}

TEST(W5Folder, HazeMastHidesTheMapFromTheEnemyPersonWhilePowered) {
  qv7fixtures::ScratchDir dir;
  write_game_folder(dir.path());
  const qv7assets::Ini rules_ini = qv7engine::load_ini_from_qv7md(dir.path(), "rulesmd.ini");
  const qv7assets::Ini art_ini = qv7engine::load_ini_from_qv7md(dir.path(), "artmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  const GorgeBattleRules battle = load_gorge_battle_rules();
  qv7engine::BuildingAssets buildings = qv7gamedata::folder_building_assets(dir.path(), rules, battle.art);

  const qv7assets::MixFile main =
      qv7assets::MixFile::open_path(dir.path() + qv7engine::kBaseMainArchive);
  qv7engine::Assets assets = qv7engine::load_assets(
      dir.path(), main, {qv7engine::kDefaultMapArchive, qv7engine::kDefaultMapId, ""});
  const qv7engine::UnitAssets art = qv7gamedata::folder_unit_assets(dir.path(), main);
  SkirmishConfig cfg;
  cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               SkirmishSlot{1, 1, "Russians", -1, true, true, 1},
               SkirmishSlot{1, 2, "Russians", -1, true, false, 1}};
  cfg.unit_count = 2;
  cfg.shroud = true;
  auto w = std::make_unique<World>(
      qv7engine::launch_skirmish(cfg, assets, art, buildings, rules, &rules_ini, nullptr));
  qv7engine::wire_w5(*w, buildings, rules, rules_ini, art_ini);
  ASSERT_TRUE(w->w5_.enabled);

  const int mast_type = qv7engine::roster_index(buildings, "GAGAP");
  const int plant_type = qv7engine::roster_index(buildings, "GAPOWR");
  ASSERT_GE(mast_type, 0);
  ASSERT_GE(plant_type, 0);
  ASSERT_EQ(w->building_types()[static_cast<std::size_t>(mast_type)].w5.gap_radius, 5);
  const int cx = w->grid_w_ / 2;
  const int cy = w->grid_h_ / 2;
  const int mast = w->add_building(mast_type, cx, cy, 1, 1, 0, 500, 0, 0.0, true, 0, false);
  const int plant = w->add_building(plant_type, cx + 8, cy + 8, 2, 2, 0, 750, 0, 0.0, true, 0, false);

  for (int f = 0; f < 30; ++f) w->step(kMatchDt);
  EXPECT_TRUE(w->buildings()[static_cast<std::size_t>(mast)].gap_active);
  EXPECT_EQ(w->w5_.w5_frame, 30u);
  // A disc of radius 5: the 109 cells with dx^2 + dy^2 < 36.
  EXPECT_EQ(covered_from(*w, 2), 109);
  EXPECT_EQ(covered_from(*w, 1), 0);  // a computer player
  EXPECT_EQ(covered_from(*w, 0), 0);  // the owner
  const int hidden = w->w5_gap_hidden(2);
  EXPECT_GT(hidden, 0);
  EXPECT_LE(hidden, 109);
  EXPECT_EQ(w->w5_gap_hidden(1), 0);

  // Without its power plant the mast drains more than the house makes: the cover ends.
  qv7engine::kill_building(w->buildings_[static_cast<std::size_t>(plant)]);
  w->step(kMatchDt);
  EXPECT_FALSE(w->buildings()[static_cast<std::size_t>(mast)].gap_active);
  EXPECT_TRUE(w->w5_hide_.empty());
  EXPECT_EQ(w->w5_gap_hidden(2), 0);
}

}  // namespace w5_folder_test
