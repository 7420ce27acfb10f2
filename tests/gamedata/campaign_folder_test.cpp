// The campaign files of the game folder end to end: the tables, each side's first mission read
// whole, and its triggers run by a table host to the scripted victory, straight through and
// across a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/save/trigger_section.h"
#include "engine/scenario/ini_list_values.h"
#include "engine/scenario/map_objects.h"
#include "engine/scenario/map_teams.h"
#include "engine/scenario/map_trigger_system.h"
#include "game/assets/game_data_access.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_map_rules.h"
#include "game/campaign/camp_text.h"
#include "tests/engine/scenario/trigger_test_host.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/campaign_files.h"
#include "tests/gamedata/folder_suite.h"

namespace campaign_folder_test {

using qv7engine::MapTriggerData;
using qv7engine::MapTriggerSystem;
using qv7engine::testing::TableTriggerHost;

// The run ends before the mission's timer would lose it, which is after the base has gone.
constexpr int kRunTicks = 600;
constexpr int kSaveTick = 300;
constexpr int kZoneTick = 200;
constexpr int kBaseGoneTick = 400;
static_assert(kRunTicks < (qv7gamedata::kFirstMissionSeconds + 2) * 15);
// The state of each side's triggers after the whole run.
constexpr std::uint64_t kGoldenHash[2] = {0xbbb30de203164b12ull, 0xedac2e24d1ef1cdbull};

class CampaignFolder : public qv7gamedata::FolderSuite {
 protected:
  qv7assets::MixFile main() const { return qv7assets::MixFile::open_path(folder() + "qv7.mix"); }
  qv7assets::Ini rules() const { return qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini"); }

  MapTriggerData triggers_of(const qv7assets::Ini& map) const {
    const qv7assets::Ini r = rules();
    return qv7engine::parse_map_triggers(map, qv7engine::ini_list_values(r, "Countries"),
                                         qv7engine::ini_list_values(r, "BuildingTypes"));
  }
};

struct MissionRun {
  const MapTriggerData& data;
  int player;
  int enemy;
  TableTriggerHost host;

  // `civilian` (-1 none): the second side's hamlet, whose buildings stand the whole run.
  MissionRun(const MapTriggerData& d, int player_house, int enemy_house, int civilian = -1)
      : data(d), player(player_house), enemy(enemy_house) {
    host.houses[player] = {};
    host.houses[enemy] = {};
    host.player = player;
    host.polled = {player, enemy};
    if (civilian >= 0) {
      host.houses[civilian] = {};
      host.polled.push_back(civilian);
    }
  }

  // Ticks [from, to), with the world's two events on their ticks.
  void run(MapTriggerSystem& t, int from, int to) {
    for (int i = from; i < to; ++i) {
      if (i == kZoneTick) {
        qv7engine::RaiseContext entered;
        entered.has_object = true;
        entered.house = player;
        entered.x = qv7gamedata::kZoneCellX;
        entered.y = qv7gamedata::kZoneCellY;
        t.raise_cell(entered.x, entered.y, 1, entered, host);
      }
      if (i == kBaseGoneTick) host.houses[enemy].buildings = 0;
      t.tick(host);
    }
  }
};

TEST_F(CampaignFolder, TheTablesChainEachSidesMissions) {
  const qv7engine::CampaignTables t = qv7engine::camp::load_tables(main());
  ASSERT_EQ(t.battles.size(), 3u);
  EXPECT_EQ(t.battle("ALL1")->scenario, "ALL01T.MAP");
  EXPECT_EQ(t.battle("GONE"), nullptr);
  EXPECT_EQ(t.next_scenario("DIZ", "all01t.map"), "DIZ01MD.MAP");
  // The second side's first stage names a missing stage first: the one after it follows.
  EXPECT_EQ(t.next_scenario("Vuv", "SOV01T.MAP"), "VUV01MD.MAP");
  for (int side = 0; side < 2; ++side) {
    const char* name = side == 0 ? "DIZ" : "Vuv";
    EXPECT_EQ(t.next_scenario(name, qv7gamedata::kChainMaps[side][1]), qv7gamedata::kChainMaps[side][2]);
    EXPECT_EQ(t.next_scenario(name, qv7gamedata::kChainMaps[side][2]), "");
  }
  const qv7engine::MissionInfo m = t.mission(qv7gamedata::kFirstMissionNames[0]);
  EXPECT_TRUE(m.found);
  EXPECT_EQ(m.background_800, "ls800diz.shp");
  EXPECT_EQ(m.brief_y, 300);
  EXPECT_EQ(qv7engine::camp::csf_text(folder(), "GUI:StartGame"), "Start Game");
}

TEST_F(CampaignFolder, EachSidesFirstMissionReadsWhole) {
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    const char* name = qv7gamedata::kFirstMissionNames[side];
    EXPECT_EQ(qv7engine::camp::mix_for_map(name), qv7gamedata::kFirstMissionArchives[side]);
    const qv7assets::Ini map = qv7engine::camp::load_map_ini(folder(), name);
    const MapTriggerData d = triggers_of(map);
    // The second side's mission has the trigger of its civilian hamlet too.
    EXPECT_EQ(d.triggers.size(), side == 0 ? 11u : 12u);
    EXPECT_TRUE(std::all_of(d.triggers.begin(), d.triggers.end(), [](const auto& t) { return t.defined; }));
    // The forced trigger was named before its own line: it comes right after the opening.
    EXPECT_EQ(d.find_trigger("T04"), 1);
    EXPECT_EQ(d.triggers[static_cast<std::size_t>(d.find_trigger("T02"))].linked, d.find_trigger("T03"));
    EXPECT_EQ(d.triggers[static_cast<std::size_t>(d.find_trigger("T03"))].linked, d.find_trigger("T02"));
    // The team's tag first, then those of [Tags].
    EXPECT_EQ(d.tags.size(), side == 0 ? 11u : 12u);
    EXPECT_EQ(d.tags[0].name, "TeamTag");
    ASSERT_EQ(d.cell_tags.size(), 1u);
    EXPECT_EQ(d.cell_tags[0].x, qv7gamedata::kZoneCellX);
    EXPECT_EQ(d.variable_init[0], 1);
    EXPECT_EQ(d.teams, (std::vector<std::string>{"StrikeA", "Reserve", "Airdrop", "Convoy", "Flotilla"}));
    EXPECT_EQ(d.find_house_type(side == 0 ? "DIZRebels" : "VUVRebels"), static_cast<int>(d.house_types.size()) - 1);

    const std::vector<qv7engine::MapObjectRec> objects = qv7engine::parse_map_objects(map);
    EXPECT_EQ(objects.size(), side == 0 ? 6u : 8u);
    const qv7engine::MapTeamData teams = qv7engine::parse_map_teams(map);
    EXPECT_EQ(teams.teams.size(), 5u);
    EXPECT_EQ(teams.scripts.size(), 2u);
    EXPECT_NE(teams.taskforce("TF1"), nullptr);

    const qv7assets::Ini merged = qv7engine::camp::overlay_map_rules(rules(), map);
    EXPECT_EQ(merged.get("E1", "Strength"), "140");
  }
}

// Every mission of both chains can be won and lost: some trigger of the player's house wins it
// for the player (action Win with the player's house) and some trigger loses it.
TEST_F(CampaignFolder, EveryMissionOfTheChainsHasAWinAndALose) {
  for (int side = 0; side < 2; ++side) {
    const int player = qv7gamedata::campaign_country_index(side == 0 ? "Americans" : "Russians");
    for (const char* name : qv7gamedata::kChainMaps[side]) {
      SCOPED_TRACE(name);
      const MapTriggerData d = triggers_of(qv7engine::camp::load_map_ini(folder(), name));
      bool win = false, lose = false;
      for (const qv7engine::MapTriggerType& t : d.triggers) {
        if (!t.difficulty[1]) continue;
        for (const qv7engine::MapAction& a : t.actions) {
          win = win || (a.id == 1 && a.value == player);
          lose = lose || (a.id == 2 && a.value == player);
        }
      }
      EXPECT_TRUE(win);
      EXPECT_TRUE(lose);
    }
  }
}

TEST_F(CampaignFolder, EachSidesTriggersRunToTheScriptedWinAlsoAcrossASave) {
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    const qv7assets::Ini map = qv7engine::camp::load_map_ini(folder(), qv7gamedata::kFirstMissionNames[side]);
    const MapTriggerData d = triggers_of(map);
    const int player = d.find_house_type(side == 0 ? "Americans" : "Russians");
    const int enemy = d.find_house_type(side == 0 ? "Russians" : "Americans");
    const int civilian = side == 0 ? -1 : d.find_house_type("Civilian");
    MissionRun straight(d, player, enemy, civilian);
    MapTriggerSystem t{d, 1, 0};
    t.campaign_mode_ = true;
    t.start(straight.host);
    straight.run(t, 0, kSaveTick);
    const qv7engine::save::Bytes saved = qv7engine::save::save_triggers(t);
    straight.run(t, kSaveTick, kRunTicks);

    EXPECT_EQ(t.outcome_, 1);
    const std::string win = "  a1 Win v=" + std::to_string(player) + " -> outcome=1";
    const auto at = std::find(t.log_.begin(), t.log_.end(), win);
    ASSERT_NE(at, t.log_.end());
    // The victory fires the tick after the base went, once the chain has set the local it waits on.
    EXPECT_EQ(*(at - 1), "f=" + std::to_string(kBaseGoneTick + 1) + " fire T05 \"Victory\" k=27");
    ASSERT_EQ(straight.host.applied.size(), 1u);
    EXPECT_EQ(straight.host.applied[0].team, "StrikeA");
    EXPECT_EQ(t.house_flags(enemy), 1u);
    EXPECT_TRUE(t.local(3));
    EXPECT_TRUE(t.local(5));
    EXPECT_FALSE(t.local(4));
    EXPECT_EQ(std::count_if(t.log_.begin(), t.log_.end(),
                            [](const std::string& l) { return l.rfind("f=", 0) == 0 && l.find(" fire ") != std::string::npos; }),
              7);
    EXPECT_EQ(t.state_hash(), kGoldenHash[side]) << std::hex << t.state_hash();

    MissionRun resumed(d, player, enemy, civilian);
    MapTriggerSystem back{d, 1, 0};
    ASSERT_TRUE(qv7engine::save::load_triggers(back, saved));
    resumed.run(back, kSaveTick, kRunTicks);
    EXPECT_EQ(back.state_hash(), t.state_hash());
  }
}

}  // namespace campaign_folder_test
