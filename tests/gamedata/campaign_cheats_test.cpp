// The campaign verbs of the scene's cheat slot on the folder's first mission: triggers fired by
// name, the trigger log, killing, placing, moving and ordering units, deploying the construction
// vehicle, and the same verbs refused in a skirmish.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/assets/building_roster.h"
#include "game/campaign/campaign_runtime.h"
#include "game/scene/game_scene.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace campaign_cheats_test {

using qv7engine::Building;
using qv7engine::CampaignRuntime;
using qv7engine::GameScene;
using qv7engine::Unit;
using qv7engine::World;
using Words = std::vector<std::string>;

class CampaignCheats : public qv7gamedata::InstalledFolderSuite {
 protected:
  void SetUp() override {
    InstalledFolderSuite::SetUp();
    scene_ = qv7gamedata::quiet_mission_scene();
    ASSERT_NE(scene_->campaign_runtime(), nullptr);
  }

  GameScene& scene() { return *scene_; }
  World& world() { return scene_->world(); }
  CampaignRuntime& runtime() { return *scene_->campaign_runtime(); }

  int trigger(const std::string& name) { return runtime().trigger_data_.find_trigger(name); }
  void rename_trigger(const std::string& name, const std::string& shown) {
    const int t = trigger(name);
    ASSERT_GE(t, 0) << name;
    runtime().trigger_data_.triggers[static_cast<std::size_t>(t)].display_name = shown;
  }
  // How many lines of the runtime's log tell that trigger `name` fired.
  long fired(const std::string& name) {
    const std::string mark = " fire " + name + " ";
    return std::count_if(runtime().log_.begin(), runtime().log_.end(),
                         [&](const std::string& line) { return line.find(mark) != std::string::npos; });
  }

  // The first live unit of the house whose type name is `type`; -1 when there is none.
  int unit_of(int house, const std::string& type) {
    const std::vector<Unit>& units = world().units();
    for (std::size_t i = 0; i < units.size(); ++i)
      if (units[i].alive_not_dying() && units[i].house == house && units[i].type_name == type) return int(i);
    return -1;
  }
  int enemy_house() {
    for (const Unit& u : world().units())
      if (u.alive_not_dying() && u.type_name == "HTNK" && world().is_enemy(scene().local_house(), u.house))
        return u.house;
    return -1;
  }
  int build(const char* name, int x, int y, int owner) {
    const qv7engine::BuildingAssets& tables = scene().building_assets();
    const int type = qv7engine::roster_index(tables, name);
    EXPECT_GE(type, 0) << name;
    const qv7engine::BuildingTypeDef& t = tables.types[std::size_t(type)];
    return world().add_building(type, x, y, t.foundation_w, t.foundation_h, owner, t.strength, t.armor, 0.0, true,
                                t.sight, false);
  }
  bool standing(int b) {
    const Building& s = world().buildings()[std::size_t(b)];
    return s.alive && s.state != qv7engine::kBuildingDestroyed;
  }
  // The home of the player's force: the cell of its tank.
  qv7engine::Cellxy home() {
    const int tank = unit_of(scene().local_house(), "MTNK");
    EXPECT_GE(tank, 0);
    const Unit& u = world().units()[std::size_t(std::max(tank, 0))];
    return {u.cell_x, u.cell_y};
  }
  // A construction vehicle of the player at or near the cell.
  int deploy_vehicle(int x, int y) {
    const int mcv = runtime().place_unit("AMCV", scene().local_house(), x, y, 256, "", "Guard", false, -1, -1, -1);
    EXPECT_GE(mcv, 0);
    EXPECT_TRUE(world().is_mcv(mcv));
    return mcv;
  }
  void close_cell(int x, int y) {
    if (!world().on_map(x, y)) return;
    world().passable_[std::size_t(y) * std::size_t(world().grid_w_) + std::size_t(x)] = 0;
  }
  static Words words(std::initializer_list<const char*> list) { return Words(list.begin(), list.end()); }

  std::unique_ptr<GameScene> scene_;
};

TEST_F(CampaignCheats, FireJoinsItsWordsAndFallsBackFromUnderscoresToSpaces) {
  rename_trigger("M1", "Trigger 1");
  // Without a trigger of that very name the underscore stands for a space.
  EXPECT_TRUE(scene().cheat(words({"camp_fire", "Trigger_1"})));
  EXPECT_EQ(fired("M1"), 1);
  // Later words join the name with one space each.
  EXPECT_TRUE(scene().cheat(words({"camp_fire", "Trigger", "1"})));
  EXPECT_EQ(fired("M1"), 2);

  // The name with the underscore wins when a trigger carries it.
  rename_trigger("M3", "Trigger_1");
  EXPECT_TRUE(scene().cheat(words({"camp_fire", "Trigger_1"})));
  EXPECT_EQ(fired("M3"), 1);
  EXPECT_EQ(fired("M1"), 2);

  EXPECT_FALSE(scene().cheat(words({"camp_fire", "No_such_trigger"})));
  EXPECT_FALSE(scene().cheat(words({"camp_fire"})));
}

TEST_F(CampaignCheats, LogPrintsTheTriggerLinesThatHoldTheFilter) {
  ASSERT_TRUE(scene().cheat(words({"camp_fire", "M1"})));
  const std::vector<std::string> lines = runtime().log_;
  ASSERT_FALSE(lines.empty());

  testing::internal::CaptureStdout();
  EXPECT_TRUE(scene().cheat(words({"camp_log"})));
  std::string all;
  for (const std::string& line : lines) all += "[camp-log] " + line + "\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), all);

  testing::internal::CaptureStdout();
  EXPECT_TRUE(scene().cheat(words({"camp_log", "fire", "ignored"})));
  std::string some;
  for (const std::string& line : lines)
    if (line.find("fire") != std::string::npos) some += "[camp-log] " + line + "\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), some);
  EXPECT_NE(some.find("fire M1"), std::string::npos);
}

TEST_F(CampaignCheats, KillVerbsDestroyWhatMatches) {
  const int me = scene().local_house();
  const int enemy = enemy_house();
  ASSERT_GE(enemy, 0);
  const qv7engine::Cellxy at = home();
  const int mine = build("GAPOWR", at.x - 6, at.y + 6, me);
  const int theirs = build("GAPOWR", at.x + 6, at.y + 6, enemy);
  const int pillbox = build("NALASR", at.x + 9, at.y + 9, enemy);
  const int own_post = build("NALASR", at.x - 9, at.y + 9, me);

  // The other house's plant stands while house `me` loses its own; then -1 takes every house.
  EXPECT_TRUE(scene().cheat(words({"camp_killb", std::to_string(me).c_str(), "GAPOWR"})));
  EXPECT_FALSE(standing(mine));
  EXPECT_TRUE(standing(theirs));
  EXPECT_TRUE(scene().cheat(words({"camp_killb", "-1", "GAPOWR"})));
  EXPECT_FALSE(standing(theirs));
  EXPECT_EQ(scene().camp_find_b(-1, "GAPOWR"), -1);
  // Nothing left to match still answers true; too few words do not.
  EXPECT_TRUE(scene().cheat(words({"camp_killb", "-1", "GAPOWR"})));
  EXPECT_FALSE(scene().cheat(words({"camp_killb", "-1"})));

  // Only the enemy's defences go.
  EXPECT_TRUE(scene().cheat(words({"camp_killdef"})));
  EXPECT_FALSE(standing(pillbox));
  EXPECT_TRUE(standing(own_post));

  const int patrol = unit_of(enemy, "HTNK");
  const int tank = unit_of(me, "MTNK");
  ASSERT_GE(patrol, 0);
  EXPECT_TRUE(scene().cheat(words({"camp_killu", std::to_string(enemy).c_str(), "HTNK"})));
  EXPECT_EQ(unit_of(enemy, "HTNK"), -1);
  EXPECT_TRUE(world().units()[std::size_t(tank)].alive_not_dying());
}

TEST_F(CampaignCheats, SpawnPlacesCountUnitsAndAtMostSixtyFourACall) {
  const qv7engine::Cellxy at = home();
  const std::string x = std::to_string(at.x + 4), y = std::to_string(at.y + 4);
  const std::size_t before = world().units().size();
  EXPECT_TRUE(scene().cheat(Words{"camp_spawn", "MTNK", "0", x, y, "3"}));
  ASSERT_EQ(world().units().size(), before + 3);
  for (std::size_t i = before; i < world().units().size(); ++i) {
    const Unit& u = world().units()[i];
    EXPECT_EQ(u.house, 0);
    EXPECT_LE(std::abs(u.cell_x - (at.x + 4)) + std::abs(u.cell_y - (at.y + 4)), 4);
    EXPECT_TRUE(scene().camp_unit_is(int(i), "MTNK"));
  }
  // Without a count, one unit; a count of 0 or less, or a type the mission cannot make, none.
  EXPECT_TRUE(scene().cheat(Words{"camp_spawn", "MTNK", "0", x, y}));
  EXPECT_EQ(world().units().size(), before + 4);
  for (const char* count : {"0", "-5"}) EXPECT_FALSE(scene().cheat(Words{"camp_spawn", "MTNK", "0", x, y, count}));
  EXPECT_FALSE(scene().cheat(Words{"camp_spawn", "NO_SUCH_UNIT", "0", x, y, "2"}));
  EXPECT_FALSE(scene().cheat(Words{"camp_spawn", "MTNK", "0", x}));
  EXPECT_EQ(world().units().size(), before + 4);

  // A script's huge count is held to 64 placements.
  EXPECT_TRUE(scene().cheat(Words{"camp_spawn", "E1", "0", x, y, "99999999999"}));
  EXPECT_EQ(world().units().size(), before + 4 + 64);
}

TEST_F(CampaignCheats, MoveLeavesShipsAndUnitIsKnowsBothNames) {
  const int me = scene().local_house();
  // The player's rifleman stands in for a ship: the verb reads the naval-locomotor flag.
  const int ship = unit_of(me, "E1");
  ASSERT_GE(ship, 0);
  world().units_[std::size_t(ship)].naval = true;
  const std::size_t ship_path = world().units()[std::size_t(ship)].path.size();
  const int tank = unit_of(me, "MTNK");
  const qv7engine::Cellxy at = home();
  const qv7engine::Cellxy goal{at.x + 3, at.y + 5};

  EXPECT_TRUE(scene().cheat(Words{"camp_move", "*", std::to_string(goal.x), std::to_string(goal.y)}));
  const Unit& t = world().units()[std::size_t(tank)];
  ASSERT_FALSE(t.path.empty());
  EXPECT_EQ(t.path.back(), goal);
  EXPECT_EQ(world().units()[std::size_t(ship)].path.size(), ship_path);

  // A unit the runtime placed under a map name answers to it and to its own type name.
  runtime().unit_tracks_[std::size_t(tank)].type = "MAPTANK";
  EXPECT_TRUE(scene().camp_unit_is(tank, "MAPTANK"));
  EXPECT_TRUE(scene().camp_unit_is(tank, "MTNK"));
  EXPECT_TRUE(scene().camp_unit_is(tank, "*"));
  EXPECT_FALSE(scene().camp_unit_is(tank, "mtnk"));
  EXPECT_FALSE(scene().camp_unit_is(-1, "MTNK"));
  EXPECT_FALSE(scene().camp_unit_is(int(world().units().size()), "MTNK"));
}

TEST_F(CampaignCheats, AttackVerbsNeedTheirTarget) {
  const int me = scene().local_house();
  const int enemy = enemy_house();
  const qv7engine::Cellxy at = home();
  const int plant = build("NAPOWR", at.x + 6, at.y + 6, enemy);
  const int tank = unit_of(me, "MTNK");
  const int rifle = unit_of(me, "E1");
  ASSERT_GE(rifle, 0);

  EXPECT_FALSE(scene().cheat(Words{"camp_attackb", std::to_string(enemy), "GAPOWR"}));
  EXPECT_EQ(scene().camp_find_b(enemy, "NAPOWR"), plant);
  EXPECT_EQ(scene().camp_find_b(me, "NAPOWR"), -1);
  // Without a fourth word every commandable unit goes.
  EXPECT_TRUE(scene().cheat(Words{"camp_attackb", std::to_string(enemy), "NAPOWR"}));
  EXPECT_EQ(world().units()[std::size_t(tank)].target_building, plant);
  EXPECT_EQ(world().units()[std::size_t(rifle)].target_building, plant);

  const int patrol = unit_of(enemy, "HTNK");
  EXPECT_FALSE(scene().cheat(Words{"camp_attacku", "MTNK", std::to_string(enemy), "MTNK"}));
  EXPECT_TRUE(scene().cheat(Words{"camp_attacku", "MTNK", std::to_string(enemy), "HTNK"}));
  EXPECT_EQ(world().units()[std::size_t(tank)].target_unit, patrol);
  EXPECT_NE(world().units()[std::size_t(rifle)].target_unit, patrol);

  // Capture and occupy want a building and a unit of the type.
  EXPECT_FALSE(scene().cheat(Words{"camp_capture", "ENGINEER", std::to_string(enemy), "NAPOWR"}));
  EXPECT_FALSE(scene().cheat(Words{"camp_occupy", "E1", std::to_string(enemy), "NABNKR"}));
}

TEST_F(CampaignCheats, DeployUnpacksWhereItStands) {
  const qv7engine::Cellxy at = home();
  EXPECT_FALSE(scene().cheat(words({"camp_deploy"})));  // no construction vehicle yet
  const int mcv = deploy_vehicle(at.x + 8, at.y + 8);
  EXPECT_TRUE(scene().cheat(words({"camp_deploy"})));
  EXPECT_EQ(world().units()[std::size_t(mcv)].mcv_state, 1);  // unpacking where it stands
}

TEST_F(CampaignCheats, DeploySearchesTheRingsWhenTheVehicleCannotUnpackNearby) {
  const qv7engine::Cellxy at = home();
  const int probe = deploy_vehicle(at.x + 8, at.y + 8);
  // Open building ground around the vehicle: a cell whose neighbours up to four cells away
  // could all take the yard.
  const auto open_around = [&](int x, int y) {
    int left = 0, top = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        if (!world().can_deploy_at(probe, x + dx, y + dy, left, top)) return false;
    return true;
  };
  qv7engine::Cellxy c{-1, -1};
  for (int r = 0; r < 20 && c.x < 0; ++r)
    for (int dy = -r; dy <= r && c.x < 0; ++dy)
      for (int dx = -r; dx <= r && c.x < 0; ++dx)
        if (open_around(at.x + 12 + dx, at.y + 12 + dy) && world().unit_at_cell(at.x + 12 + dx, at.y + 12 + dy) < 0)
          c = {at.x + 12 + dx, at.y + 12 + dy};
  ASSERT_GE(c.x, 0);
  world().ability_kill_unit(probe, -1);
  const int mcv = deploy_vehicle(c.x, c.y);
  ASSERT_EQ(world().units()[std::size_t(mcv)].cell_x, c.x);
  ASSERT_EQ(world().units()[std::size_t(mcv)].cell_y, c.y);
  // Closed ground: the column above the vehicle, the row four above it and everything below it.
  // No cell the vehicle's own deploy tries has room, nor any of ring 1; ring 2's first cell,
  // up and left, has.
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx)
      if ((dx == 0 && dy < 0) || dy == -4 || dy > 0) close_cell(c.x + dx, c.y + dy);
  int left = 0, top = 0;
  ASSERT_TRUE(world().can_deploy_at(mcv, c.x - 2, c.y - 2, left, top));
  EXPECT_TRUE(scene().cheat(words({"camp_deploy"})));
  const Unit& u = world().units()[std::size_t(mcv)];
  EXPECT_EQ(u.mcv_state, 0);  // the vehicle's own deploy gave up
  ASSERT_FALSE(u.path.empty());
  EXPECT_EQ(u.path.back(), (qv7engine::Cellxy{c.x - 2, c.y - 2}));
}

TEST_F(CampaignCheats, DeployTriesOnlyTheFirstVehicle) {
  const qv7engine::Cellxy at = home();
  const int boxed = deploy_vehicle(at.x + 8, at.y + 8);
  const int free = deploy_vehicle(at.x - 10, at.y + 12);
  const qv7engine::Cellxy c{world().units()[std::size_t(boxed)].cell_x, world().units()[std::size_t(boxed)].cell_y};
  for (int dy = -14; dy <= 14; ++dy)
    for (int dx = -14; dx <= 14; ++dx)
      if (dx != 0 || dy != 0) close_cell(c.x + dx, c.y + dy);
  int left = 0, top = 0;
  const Unit& second = world().units()[std::size_t(free)];
  ASSERT_TRUE(world().can_deploy_at(free, second.cell_x, second.cell_y, left, top));
  EXPECT_FALSE(scene().cheat(words({"camp_deploy"})));
  EXPECT_EQ(world().units()[std::size_t(free)].mcv_state, 0);
}

class CampaignCheatsSkirmish : public qv7gamedata::InstalledFolderSuite {};

TEST_F(CampaignCheatsSkirmish, EveryCampaignVerbIsRefusedInASkirmish) {
  const std::unique_ptr<GameScene> scene = qv7gamedata::quiet_duel_scene();
  ASSERT_EQ(scene->campaign_runtime(), nullptr);
  const std::size_t units = scene->world().units().size();
  const Unit& first = scene->world().units().front();
  const std::string x = std::to_string(first.cell_x), y = std::to_string(first.cell_y);
  for (const Words& w : {Words{"camp_log"}, Words{"camp_killdef"}, Words{"camp_deploy"}, Words{"camp_fire", "M1"},
                         Words{"camp_killb", "-1", "GACNST"}, Words{"camp_killu", "0", "*"},
                         Words{"camp_spawn", "MTNK", "0", x, y, "3"}, Words{"camp_move", "*", x, y}})
    EXPECT_FALSE(scene->campaign_cheat(w)) << w[0];
  EXPECT_EQ(scene->world().units().size(), units);
  EXPECT_TRUE(scene->world().units().front().alive_not_dying());
}

}  // namespace campaign_cheats_test
