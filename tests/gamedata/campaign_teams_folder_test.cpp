// The map teams of each side's first mission, formed by the campaign runtime from the folder's
// rules with the map's own sections laid over them: a reserve that refills from the map, a drop
// plane, a carrier and a landing raft with their passengers, and the map's mind controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/scenario/ini_list_values.h"
#include "engine/scenario/map_teams.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_map_rules.h"
#include "game/campaign/campaign_runtime.h"
#include "game/rules/unit_resolve.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/gamedata/campaign_files.h"
#include "tests/gamedata/campaign_teams_map.h"
#include "tests/gamedata/folder_suite.h"

namespace campaign_teams_folder_test {

using qv7engine::CampaignRuntime;

// Both sides of the square map; a cell's index in the World's grids is y * 64 + x.
constexpr int kMapSide = 64;

// One side's first mission with a runtime over a plain World: every team type's waypoint lies
// on its own row, the right third of the map is open water.
struct TeamMission {
  // The order of the members matters, because they are initialised in it: the rules are laid over
  // from `map`, `parsed` is read from `rules`, and the World is built on `cells`. `runtime` comes
  // last since it points to the World and the rules, and so it is also destroyed first. Those
  // pointers aim into this object, so it must stay where it was built.
  qv7assets::Ini map;
  qv7assets::Ini rules;
  qv7assets::Rules parsed;
  qv7assets::Ini art_ini;
  // The art and the mix are left empty.
  qv7assets::Art art = qv7assets::Art::load(art_ini);
  qv7assets::MixFile main = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({}));
  qv7engine::UnitAssets unit_assets;
  qv7assets::MapFile cells = qv7engine::testing::flat_map(kMapSide, kMapSide);
  qv7engine::World world{cells};
  CampaignRuntime runtime;

  // Fills in by hand the runtime fields the team code is tested with, in place of starting a whole
  // scene.
  TeamMission(const std::string& folder, int side, const qv7assets::Ini& folder_rules)
      : map(qv7engine::camp::load_map_ini(folder, qv7gamedata::kFirstMissionNames[side])),
        rules(qv7engine::camp::overlay_map_rules(folder_rules, map)),
        parsed(qv7assets::Rules::load(rules)) {
    CampaignRuntime& r = runtime;
    r.world_ = &world;
    r.rules_ini_ = &rules;
    r.map_ini_ = map;
    r.teams_data_ = qv7engine::parse_map_teams(map);
    // House 0 is the side's own and house 1 the enemy, which owns the map teams: for side 0 that
    // is Americans, then Russians. last_built_ gets one entry for each of the two.
    r.house_names_ = {side == 0 ? "Americans" : "Russians", side == 0 ? "Russians" : "Americans"};
    r.last_built_.resize(2);
    r.vehicle_types_ = qv7engine::ini_list_values(rules, "VehicleTypes");
    r.types_.emplace(folder, main, unit_assets, parsed, art, rules);
    // The members' types are put into the table ready resolved. The drop plane goes to the World's
    // own type table instead.
    for (const char* id : {"E1", "HTK", qv7gamedata::kCampaignRafts[side]})
      r.types_->units[id] = {qv7engine::resolve_combat_unit(parsed, id).combat, true};
    world.an_.types["PDPLANE"] = qv7engine::resolve_combat_unit(parsed, "PDPLANE").combat;
    // Waypoint n lies at (10 + 6n, 8 + 6n): number 2 at (22, 20) and number 5 at (40, 38), still
    // left of the water, which begins at column 42.
    for (const qv7engine::MapTeamType& type : r.teams_data_.teams)
      cells.waypoints.push_back({type.waypoint, 10 + 6 * type.waypoint, 8 + 6 * type.waypoint});
    world.water_passable_.assign(static_cast<std::size_t>(kMapSide * kMapSide), 0);
    for (int y = 0; y < kMapSide; ++y)
      for (int x = 2 * kMapSide / 3; x < kMapSide; ++x) {
        // Water is open to swimmers and closed to ground units, so both grids change together. 2 *
        // 64 / 3 is 42, which makes columns 42 to 63 water.
        world.water_passable_[static_cast<std::size_t>(y * kMapSide + x)] = 1;
        world.passable_[static_cast<std::size_t>(y * kMapSide + x)] = 0;
      }
  }

  const qv7engine::Unit& unit(int k) const { return world.units_[static_cast<std::size_t>(k)]; }
  // Finds a team through its type's id and returns the first match. A missing team is reported as
  // a failure and the first team stands in, so at least one must have been formed. Creating
  // another team may move the list, so a reference is read before the next create_team.
  const CampaignRuntime::Team& team(const char* id) const {
    for (const CampaignRuntime::Team& t : runtime.teams_)
      if (runtime.teams_data_.teams[static_cast<std::size_t>(t.type)].id == id) return t;
    ADD_FAILURE() << "no team " << id;
    return runtime.teams_.front();
  }
};

class CampaignTeamsFolder : public qv7gamedata::FolderSuite {};

TEST_F(CampaignTeamsFolder, EachSidesReinforcementsArriveWithTheirCarriers) {
  // Loaded once for both sides; each TeamMission lays its own map over these rules.
  const qv7assets::Ini folder_rules = qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini");
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    TeamMission m(folder(), side, folder_rules);
    CampaignRuntime& r = m.runtime;
    EXPECT_TRUE(r.mind_controller(qv7gamedata::kCampaignMindControllers[side]));
    // An ordinary soldier as the counter-example, so that a test answering yes to every type
    // fails.
    EXPECT_FALSE(r.mind_controller("E1"));

    ASSERT_TRUE(r.create_team("Airdrop", true, -1)) << r.team_note_;
    const CampaignRuntime::Team& drop = m.team("Airdrop");
    EXPECT_TRUE(drop.dropping);
    ASSERT_EQ(drop.members.size(), 4u);
    // The plane is not one of the four members; it is reached through the carrier index of the
    // first soldier.
    const int plane = m.unit(drop.members[0]).carrier;
    ASSERT_GE(plane, 0);
    EXPECT_EQ(r.unit_tracks_[static_cast<std::size_t>(plane)].type, "PDPLANE");

    ASSERT_TRUE(r.create_team("Convoy", true, -1)) << r.team_note_;
    const CampaignRuntime::Team& convoy = m.team("Convoy");
    // One carrier and two soldiers. The carrier is member 0 and the only one placed on the map,
    // the other two being its cargo, which is what the note's placed=1 aboard=2 says.
    ASSERT_EQ(convoy.members.size(), 3u);
    EXPECT_EQ(r.unit_tracks_[static_cast<std::size_t>(convoy.members[0])].type, "HTK");
    EXPECT_EQ(m.unit(convoy.members[0]).cargo.size(), 2u);
    EXPECT_NE(r.team_note_.find(" placed=1 aboard=2 skipped=0]"), std::string::npos) << r.team_note_;

    ASSERT_TRUE(r.create_team("Flotilla", true, -1)) << r.team_note_;
    const CampaignRuntime::Team& flotilla = m.team("Flotilla");
    ASSERT_EQ(flotilla.members.size(), 3u);
    const qv7engine::Unit& raft = m.unit(flotilla.members[0]);
    EXPECT_EQ(r.unit_tracks_[static_cast<std::size_t>(flotilla.members[0])].type, qv7gamedata::kCampaignRafts[side]);
    EXPECT_EQ(raft.cargo.size(), 2u);
    // A raft that only swims is put on the water; a hovering one may land on the shore.
    if (r.types_->unit(qv7gamedata::kCampaignRafts[side])->naval) {
      // The raft's cell must lie in the water columns: at (45, 38), for example, index 38 * 64 +
      // 45 is 2477.
      EXPECT_EQ(m.world.water_passable_[static_cast<std::size_t>(raft.cell_y * kMapSide + raft.cell_x)], 1);
    }
  }
}

TEST_F(CampaignTeamsFolder, TheReserveRefillsFromTheMapOneUnitAFrame) {
  const qv7assets::Ini folder_rules = qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini");
  TeamMission m(folder(), 0, folder_rules);
  CampaignRuntime& r = m.runtime;
  // Three loose soldiers of the enemy house, exactly as many as the reserve's task force asks for.
  // A negative result would mean the unit was not placed.
  for (int i = 0; i < 3; ++i) ASSERT_GE(r.place_unit("E1", 1, 20 + i, 40, 0, "", "", false, -1, -1, -1), 0);
  ASSERT_TRUE(r.create_team("Reserve", false, -1));
  EXPECT_EQ(r.team_note_, "[house=1 recruited=1]");
  EXPECT_TRUE(r.teams_[0].recruiting);
  // Creation took one soldier and each frame adds one, so two frames bring the team from 1 to 3.
  // The frame counter is advanced by hand because only the team step is run, not the whole
  // runtime.
  for (int frame = 0; frame < 2; ++frame) {
    r.step_teams();
    ++r.frame_;
  }
  EXPECT_EQ(r.teams_[0].members.size(), 3u);
  EXPECT_FALSE(r.teams_[0].recruiting);
  EXPECT_TRUE(r.teams_[0].state.started);  // its script runs once the team is whole
}

}  // namespace campaign_teams_folder_test
