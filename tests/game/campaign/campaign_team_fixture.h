// A small World with a campaign runtime whose unit types are given directly: infantry, a
// tank, a ground and an air carrier and a ship, for the map team tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/mix_writer.h"

namespace campaign_team_fixture {

using qv7engine::CampaignRuntime;
using qv7engine::MapTaskMember;
using qv7engine::MapTeamType;
using qv7engine::UnitCombat;

inline const char* kTeamRules = "[LST]\nNaval=yes\n[DEST]\nNaval=yes\n";

// Base for tests that step map teams. House 0 is the player, house 1 the enemy that owns the
// teams, and house 2 a third party.
class TeamWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    r_.world_ = &world_;
    r_.rules_ini_ = &ini_;
    r_.types_.emplace("/nowhere/", main_, unit_assets_, rules_, art_, ini_);
    r_.house_names_ = {"Player", "Enemy", "Civilians"};
    r_.last_built_.resize(3);
    r_.vehicle_types_ = {"MTNK", "APC", "LST"};
    r_.trigger_data_.tags.resize(2);
    r_.trigger_data_.tags[0].name = "first";
    r_.trigger_data_.tags[1].name = "team tag";
    // define() writes into r_.types_, so types_ must have been emplaced above.
    define("E1", [](UnitCombat&) {});
    define("MTNK", [](UnitCombat& c) {
      c.vehicle = true;
      c.trainable = true;
    });
    define("APC", [](UnitCombat& c) {
      c.vehicle = true;
      c.passengers = 5;
      c.size_limit = 1;
    });
    define("HELI", [](UnitCombat& c) {
      c.vehicle = true;
      c.flier = true;
      c.passengers = 5;
      c.size_limit = 1;
    });
    define("LST", [](UnitCombat& c) {
      c.vehicle = true;
      c.naval = true;
      c.move_class = 1;
      c.passengers = 5;
      c.size_limit = 1;
    });
    // Number, x and y: waypoint 1 is the cell (30, 30). Scripts name waypoints by number, and one
    // that is not listed here counts as missing.
    map_.waypoints = {{0, 10, 10}, {1, 30, 30}, {2, 20, 35}};
  }

  // Enters a type under its name without reading rules for it. Image and a strength of 100 are
  // filled in first, so the callback can override them.
  template <typename Set>
  void define(const char* type, Set set) {
    UnitCombat c;
    c.image = type;
    c.strength = 100;
    set(c);
    r_.types_->units[type] = {c, true};
  }

  // A team type of the enemy house with one task force and no script.
  MapTeamType& team_type(const char* id, std::vector<MapTaskMember> force) {
    MapTeamType t;
    t.id = id;
    t.house = "Enemy";
    t.task_force = std::string(id) + "Force";
    t.waypoint = 0;
    r_.teams_data_.task_forces.emplace_back(t.task_force, std::move(force));
    r_.teams_data_.teams.push_back(t);
    // Refers to an element of the list, and adding another team type may move it. Finish changing
    // this one before the next is defined.
    return r_.teams_data_.teams.back();
  }

  int unit_at(const char* type, int owner, int x, int y) {
    // An occupied cell moves the unit to a free one nearby, so tests that rely on exact positions
    // must ask for free cells. No mission and no tag are given.
    const int k = r_.place_unit(type, owner, x, y, 0, "", "", false, -1, -1, -1);
    EXPECT_GE(k, 0) << type;
    return k;
  }

  const qv7engine::Unit& unit(int k) const { return world_.units_[static_cast<std::size_t>(k)]; }

  qv7assets::Ini ini_ = qv7assets::Ini::parse(kTeamRules);
  qv7assets::Ini art_ini_;
  qv7assets::Rules rules_ = qv7assets::Rules::load(ini_);
  qv7assets::Art art_ = qv7assets::Art::load(art_ini_);
  qv7assets::MixFile main_ = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({}));
  qv7engine::UnitAssets unit_assets_;
  qv7assets::MapFile map_ = qv7engine::testing::flat_map(40, 40);
  qv7engine::World world_{map_};
  // Declared last and so destroyed first, while the world, rules and archive it points to still
  // exist.
  CampaignRuntime r_;
};

}  // namespace campaign_team_fixture
