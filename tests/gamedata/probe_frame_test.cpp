// The in-game probe's frame on the game folder: what every publication resets and what it keeps,
// which writer wins a key both write, and the names scripts know units by.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/paths.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "play/script.h"
#include "play/script_driver.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace probe_frame_test {

using qv7engine::GameScene;
using qv7engine::Unit;

// The families the frame and its presentation and garrison groups declare zero-default.
const std::set<std::string> kFrameFamilies = {
    "units",      "buildings",  "built",        "selected_type", "harv",     "harvesters",
    "harv_bales", "can_build",  "cameo",        "cameo_tab",     "moving",   "bad_place",
    "snd",        "why",        "eva",          "evareq",        "iseq",     "pres",
    "occupants",  "garrisoned", "in_garrison",  "on_bridge",     "owned_garrisons"};

class ProbeFrame : public qv7gamedata::InstalledFolderSuite {};

TEST_F(ProbeFrame, EveryCallNamesTheSceneAndResetsTheZeroFamiliesButKeepsOlderKeys) {
  auto scene = qv7gamedata::quiet_duel_scene();
  qv7play::Probe probe;
  probe.scene = "shell";
  probe.families.insert("stale_family");
  probe.nums["older_key"] = 7;
  scene->play_probe(probe);
  EXPECT_EQ(probe.scene, "game");
  EXPECT_EQ(probe.families.count("stale_family"), 0u);
  for (const std::string& name : kFrameFamilies) EXPECT_EQ(probe.families.count(name), 1u) << name;
  EXPECT_EQ(probe.num("older_key"), 7);
  EXPECT_EQ(probe.texts["mode"], "skirmish");

  // A second call over the same probe gives the same families.
  const std::set<std::string> first = probe.families;
  probe.families.insert("stale_family");
  scene->play_probe(probe);
  EXPECT_EQ(probe.families, first);
}

TEST_F(ProbeFrame, AllNineCallbacksAreBound) {
  auto scene = qv7gamedata::quiet_duel_scene();
  qv7play::Probe probe;
  scene->play_probe(probe);
  EXPECT_TRUE(probe.cell_to_screen && probe.center_on && probe.auto_place && probe.auto_place_near);
  EXPECT_TRUE(probe.find_unit && probe.find_building && probe.building_cells && probe.find_point && probe.cheat);
}

TEST_F(ProbeFrame, AKeyBothWritersWriteReadsTheProbesValueThroughTheDriver) {
  auto scene = qv7gamedata::quiet_duel_scene();
  std::map<std::string, std::int64_t> census;
  scene->probe(census);
  qv7play::Script script;
  std::string err;
  ASSERT_TRUE(qv7play::parse_script("wait 1\n", script, err)) << err;
  qv7play_drv::Runner runner(script, "");
  runner.current_scene = scene.get();
  qv7play::Probe probe;
  runner.probe(probe);
  // The census writes "mode" as the cursor's number; the probe's text shadows it.
  EXPECT_EQ(probe.texts["mode"], "skirmish");
  EXPECT_EQ(probe.nums.count("mode"), 0u);
  // A census key the probe does not write still arrives.
  ASSERT_EQ(census.count("scene.game"), 1u);
  EXPECT_EQ(probe.num("scene.game"), 1);
}

TEST_F(ProbeFrame, AMissionIsCampaignMode) {
  auto scene = qv7gamedata::quiet_mission_scene();
  qv7play::Probe probe;
  scene->play_probe(probe);
  EXPECT_EQ(probe.texts["mode"], "campaign");
}

TEST_F(ProbeFrame, PlayIdsComeFromThePlayerRosterFirstThenTheComputersThenHarvesterOrType) {
  auto scene = qv7gamedata::quiet_duel_scene();
  const auto& player = scene->player_roster().types;
  const auto& computer = scene->ai_roster().types;
  ASSERT_FALSE(player.empty());

  // Every roster entry names a unit of its World type by the first entry of that type, the
  // player's roster before the computer's.
  auto first_id = [&](const std::string& image) -> std::string {
    for (const auto* roster : {&player, &computer})
      for (const auto& entry : *roster)
        if (entry.combat.image == image) return entry.name;
    return std::string();
  };
  for (const auto* roster : {&player, &computer}) {
    for (const auto& entry : *roster) {
      Unit u;
      u.type_name = entry.combat.image;
      EXPECT_EQ(scene->play_unit_id(u), first_id(entry.combat.image)) << entry.name;
    }
  }

  // A unit made from a roster entry carries the entry's id, which wins over the search: an entry
  // that shares its World type with an earlier one still names its own units, and so does one
  // outside both rosters.
  for (const auto* roster : {&player, &computer}) {
    for (const auto& entry : *roster) {
      Unit u;
      u.type_name = entry.combat.image;
      u.roster_id = entry.name;
      EXPECT_EQ(scene->play_unit_id(u), entry.name) << entry.name;
    }
  }
  Unit made;
  made.type_name = "NOSUCHTYPE";
  made.harvester = true;
  made.roster_id = "MADE";
  EXPECT_EQ(scene->play_unit_id(made), "MADE");

  struct Case {
    const char* type;
    bool harvester, chrono;
    const char* id;
  };
  const Case cases[] = {{"NOSUCHTYPE", false, false, "NOSUCHTYPE"},
                        {"NOSUCHMINER", true, false, "HARV"},
                        {"NOSUCHMINER", true, true, "CMIN"}};
  for (const Case& c : cases) {
    Unit u;
    u.type_name = c.type;
    u.harvester = c.harvester;
    u.chrono_miner = c.chrono;
    EXPECT_EQ(scene->play_unit_id(u), c.id) << c.type;
  }
}

}  // namespace probe_frame_test
