// A four-house skirmish launched on the game folder's default map, once with the rules INI
// (construction vehicles and start forces) and once without (fixed bases and squads): each
// World runs 300 frames, and two launches of the same set-up end in the same World.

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
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "engine/world/skirmish_config.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/rules/unit_resolve.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/match_step.h"
#include "tests/gamedata/match_tables.h"
#include "tests/gamedata/unit_art.h"

namespace skirmish_launch_folder_test {

using namespace qv7gamedata;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::World;

// Launches a skirmish and checks that it is repeatable. launch() loads the assets, starts a World,
// takes its counts before the first step and its hash after the last, and returns them by value,
// so the tests compare two runs whose Worlds were built separately. The two tests differ in
// with_ini, which decides what each house begins with.
constexpr int kFrames = 300;
constexpr int kHouses = 4;

struct Launched {
  std::vector<std::string> spawned;
  std::size_t units_at_start = 0;
  std::size_t buildings_at_start = 0;
  // Indexed by house number, so it needs kHouses entries before launch() starts counting.
  std::vector<int> units_per_house = std::vector<int>(kHouses, 0);
  std::uint64_t digest = 0;
};

class SkirmishLaunchFolder : public qv7gamedata::MatchSuite {
 protected:
  static qv7engine::BuildingAssets building_tables() {
    return qv7gamedata::folder_building_assets(folder(), battle().rules, battle().art);
  }

  static Launched launch(bool with_ini) {
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + qv7engine::kBaseMainArchive);
    qv7engine::Assets assets = qv7engine::load_assets(
        folder(), main, {qv7engine::kDefaultMapArchive, qv7engine::kDefaultMapId, ""});
    const qv7assets::Rules rules = qv7assets::Rules::load(folder_rules());
    const qv7engine::UnitAssets art = qv7gamedata::folder_unit_assets(folder(), main);
    const qv7engine::BuildingAssets buildings = building_tables();

    SkirmishConfig cfg;
    // The first number is the side and the second the house. Sides run 0, 1, 0, 1, which gives the
    // fixed bases their 1 + 4 + 1 + 4 structures.
    cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
                 SkirmishSlot{1, 1, "Russians", -1, true, true, 1},
                 SkirmishSlot{0, 2, "", -1, true, true, 2},
                 SkirmishSlot{1, 3, "", -1, true, false, 1}};
    // Without the INI this is the whole squad, so the second test expects exactly 6 units in each
    // house.
    cfg.unit_count = 6;
    Launched out;
    // A null INI pointer selects the fixed bases, and out.spawned then stays empty.
    std::unique_ptr<World> w = std::make_unique<World>(qv7engine::launch_skirmish(
        cfg, assets, art, buildings, rules, with_ini ? &folder_rules() : nullptr, &out.spawned));
    // Counted before any step, because a construction vehicle that unpacks or a unit that dies
    // would change the totals.
    out.units_at_start = w->units().size();
    out.buildings_at_start = w->buildings().size();
    // A unit whose house is outside 0 to 3 would index past the vector, so it counts only in
    // units_at_start.
    for (const qv7engine::Unit& u : w->units())
      if (u.house >= 0 && u.house < kHouses)
        ++out.units_per_house[static_cast<std::size_t>(u.house)];
    for (int f = 0; f < kFrames; ++f) w->step(kMatchDt);
    out.digest = qv7engine::save::world_sync_hash(*w, nullptr);
    return out;
  }
};

TEST_F(SkirmishLaunchFolder, StartForcesOnTheDefaultMapRunTheSameTwice) {
  const Launched first = launch(true);
  // Every house has its construction vehicle and a start force.
  ASSERT_EQ(first.spawned.size(), first.units_at_start);
  int vehicles = 0;
  // The || binds tighter than +=, so each name adds 1 or 0.
  for (const std::string& s : first.spawned) vehicles += s == "AMCV" || s == "SMCV";
  EXPECT_EQ(vehicles, kHouses);
  // The vehicle alone would make 1, so more than 1 means the house has other units too.
  for (int h = 0; h < kHouses; ++h) EXPECT_GT(first.units_per_house[size_t(h)], 1) << h;
  EXPECT_EQ(first.buildings_at_start, 0u);

  const Launched second = launch(true);
  // Vector equality also compares the order of spawning.
  EXPECT_EQ(second.spawned, first.spawned);
  EXPECT_EQ(second.digest, first.digest);
}

TEST_F(SkirmishLaunchFolder, FixedBasesOnTheDefaultMapRunTheSameTwice) {
  const Launched first = launch(false);
  EXPECT_TRUE(first.spawned.empty());
  // Allied houses a construction yard, Soviet houses four structures; six infantry each.
  EXPECT_EQ(first.buildings_at_start, 1u + 4u + 1u + 4u);
  for (int h = 0; h < kHouses; ++h) EXPECT_EQ(first.units_per_house[size_t(h)], 6) << h;

  const Launched second = launch(false);
  // Compared apart from the digest, so a difference already present at launch shows up on its own.
  EXPECT_EQ(second.buildings_at_start, first.buildings_at_start);
  EXPECT_EQ(second.digest, first.digest);
}

}  // namespace skirmish_launch_folder_test
