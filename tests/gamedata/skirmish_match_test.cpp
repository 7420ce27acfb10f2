// Whole skirmish matches on the game folder: four houses on the default map and eight on the
// eight-player map, launched from their set-up with construction vehicles and start forces,
// armed as the in-game scene arms a match (abilities, building deaths, veterancy), then played
// for 3,000 frames. Every run of the same set-up plays the same match.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "engine/save/sync_hash.h"
#include "game/rules/ability_wiring.h"
#include "game/rules/building_death_wiring.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "engine/world/skirmish_config.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/rules/unit_resolve.h"
#include "game/rules/veterancy_rules.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/match_step.h"
#include "tests/gamedata/match_tables.h"
#include "tests/gamedata/unit_art.h"

namespace skirmish_match_test {

using namespace qv7gamedata;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::World;

constexpr int kFrames = 3000;

struct Played {
  std::vector<std::string> spawned;
  std::vector<std::string> spawn_log;  // the "[world]" and "[base]" lines of the launch
  int yards_after_launch = 0;          // computer houses unpack their vehicle at once
  int yards_at_end = 0;
  int units_at_march = 0;  // alive when the forces march
  int units_at_end = 0;
  std::uint64_t digest_at_start = 0;
  std::uint64_t digest = 0;
};

class SkirmishMatch : public qv7gamedata::MatchSuite {
 protected:
  // Houses alternate sides; every other house is a computer player.
  static SkirmishConfig config(int houses) {
    SkirmishConfig cfg;
    for (int i = 0; i < houses; ++i) {
      const int side = i % 2;
      cfg.slots.push_back(SkirmishSlot{side, i, side == 0 ? "Americans" : "Russians", -1, true,
                                       i % 2 == 1, 1});
    }
    cfg.unit_count = 8;
    cfg.credits = 10000;
    cfg.use_map_file = true;
    return cfg;
  }

  static int yards(const World& w) {
    const std::vector<qv7engine::BuildingTypeDef>& types = w.building_types();
    int n = 0;
    for (const qv7engine::Building& b : w.buildings())
      if (b.alive && b.type >= 0 && static_cast<std::size_t>(b.type) < types.size() &&
          types[static_cast<std::size_t>(b.type)].construction_yard)
        ++n;
    return n;
  }

  static int alive(const World& w) {
    int n = 0;
    for (const qv7engine::Unit& u : w.units()) n += u.alive;
    return n;
  }

  // Every house's start force (not its vehicle) marches on the middle of the map, so that the
  // forces meet and fight.
  static void march(World& w) {
    const int houses = 8;
    for (int h = 0; h < houses; ++h) {
      std::vector<std::int32_t> force;
      for (std::size_t i = 0; i < w.units().size(); ++i) {
        const qv7engine::Unit& u = w.units()[i];
        if (u.alive && u.house == h && !w.is_mcv(static_cast<int>(i)))
          force.push_back(static_cast<std::int32_t>(i));
      }
      if (!force.empty()) w.group_move(h, force, w.grid_w_ / 2 - 6, w.grid_h_ / 2);
    }
  }

  static Played play(const qv7engine::MapSelection& map, const std::string& map_file, int houses) {
    const qv7assets::MixFile main =
        qv7assets::MixFile::open_path(folder() + qv7engine::kBaseMainArchive);
    qv7engine::Assets assets = qv7engine::load_assets(folder(), main, map);
    const qv7assets::Rules rules = qv7assets::Rules::load(folder_rules());
    const qv7engine::UnitAssets art = qv7gamedata::folder_unit_assets(folder(), main);
    qv7engine::BuildingAssets buildings = qv7gamedata::folder_building_assets(folder(), rules, battle().art);

    SkirmishConfig cfg = config(houses);
    cfg.map_file = map_file;
    Played out;
    qv7fixtures::capture_log();
    auto w = std::make_unique<World>(qv7engine::launch_skirmish(cfg, assets, art, buildings, rules,
                                                                &folder_rules(), &out.spawned));
    const std::string err = qv7fixtures::captured_log();
    for (std::size_t at = 0; at < err.size();) {
      const std::size_t end = err.find('\n', at);
      const std::string line = err.substr(at, end - at);
      if (line.rfind("[world] spawned", 0) == 0 || line.rfind("[base]", 0) == 0)
        out.spawn_log.push_back(line);
      if (end == std::string::npos) break;
      at = end + 1;
    }

    // What the in-game scene arms after the launch.
    qv7engine::wire_abilities(*w, rules, folder_rules());
    qv7engine::wire_building_deaths(*w, buildings, rules, folder_rules());
    std::vector<std::int32_t> costs;
    for (const qv7engine::BuildingTypeDef& t : buildings.types) costs.push_back(t.cost);
    w->enable_veterancy(qv7engine::resolve_veterancy_rules(rules), costs);

    // Computer houses ordered their vehicles to unpack; let them turn and settle.
    for (int f = 0; f < 60; ++f) w->step(kMatchDt);
    out.yards_after_launch = yards(*w);
    out.digest_at_start = qv7engine::save::world_sync_hash(*w, nullptr);
    march(*w);
    out.units_at_march = alive(*w);
    for (int f = 60; f < kFrames; ++f) w->step(kMatchDt);
    out.units_at_end = alive(*w);
    out.yards_at_end = yards(*w);
    out.digest = qv7engine::save::world_sync_hash(*w, nullptr);
    return out;
  }

  static void expect_same_match(const qv7engine::MapSelection& map, const std::string& file,
                                int houses) {
    const Played first = play(map, file, houses);
    int vehicles = 0;
    for (const std::string& s : first.spawned) vehicles += s == "AMCV" || s == "SMCV";
    EXPECT_EQ(vehicles, houses);
    ASSERT_FALSE(first.spawn_log.empty());
    EXPECT_EQ(first.spawn_log.front().rfind("[world] spawned 0 unit(s) near (", 0), 0u)
        << first.spawn_log.front();
    // Every computer house (the odd slots) stands on its construction yard.
    EXPECT_EQ(first.yards_after_launch, houses / 2);

    const Played second = play(map, file, houses);
    EXPECT_EQ(second.spawned, first.spawned);
    EXPECT_EQ(second.spawn_log, first.spawn_log);
    EXPECT_EQ(second.digest_at_start, first.digest_at_start);
    EXPECT_EQ(second.digest, first.digest);
    EXPECT_NE(first.digest, first.digest_at_start);
    EXPECT_LT(first.units_at_end, first.units_at_march);  // the forces met and fought
  }
};

TEST_F(SkirmishMatch, FourHousesOnTheDefaultMapPlayTheSameMatchEveryRun) {
  expect_same_match({qv7engine::kDefaultMapArchive, qv7engine::kDefaultMapId, ""}, "", 4);
}

TEST_F(SkirmishMatch, EightHousesOnTheEightPlayerMapPlayTheSameMatchEveryRun) {
  expect_same_match({"multimd.mix", 0, "eightfld.map"}, "eightfld.map", 8);
}

}  // namespace skirmish_match_test
