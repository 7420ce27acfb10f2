// Aircraft of the game folder on its gorge map, through World::step: a kite fighter flies a
// sortie from its airstrip against an enemy dynamo and lands back on its pad; a deck ship on
// the river launches its hornets at an enemy tank and takes them back aboard; a diver calls
// its bomber planes on an enemy structure and they leave the map after their run.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/flight.h"
#include "engine/world/world.h"
#include "game/rules/unit_resolve.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/gorge_world.h"
#include "tests/gamedata/match_step.h"

namespace aircraft_match_test {

using namespace qv7gamedata;
using qv7engine::Unit;
using qv7engine::UnitCombat;
using qv7engine::World;

constexpr int kOwn = 0, kEnemy = 1;

class AircraftMatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets_ = new GorgeAssets(load_gorge_assets());
    rules_ = new GorgeBattleRules(load_gorge_battle_rules());
  }
  static void TearDownTestSuite() {
    delete rules_;
    delete assets_;
  }

  void SetUp() override {
    world_ = std::make_unique<World>(*assets_->map);
    set_up_gorge_world(*world_, *assets_->map, *assets_->theater);
    types_ = {battle_building_type(*rules_, "GAAIRC"), battle_building_type(*rules_, "GAPOWR")};
    world_->refresh_building_types(types_);
    world_->an_.pad_types = {1, 0};
    world_->an_.pad_docks = {{-64, -64}, {64, -64}, {-64, 64}, {64, 64}};
  }

  // A type's profile as the unit rosters build it: resolved, then its rate of turn.
  static UnitCombat profile(const char* type) {
    UnitCombat p = qv7engine::resolve_combat_unit(rules_->rules, type).combat;
    p.rot = rules_->rules.rot(type);
    return p;
  }
  int building(int type, int x, int y, int house) {
    const qv7engine::BuildingTypeDef& t = types_[static_cast<std::size_t>(type)];
    return world_->add_building(type, x, y, t.foundation_w, t.foundation_h, house, t.strength,
                                t.armor, 0.0, true, t.sight, false);
  }
  int unit(const char* type, int x, int y, int house) {
    world_->add_combat_unit(x, y, house, profile(type));
    return static_cast<int>(world_->units_.size()) - 1;
  }
  Unit& u(int i) { return world_->units_[static_cast<std::size_t>(i)]; }
  int shots_of(int shooter) const {
    int n = 0;
    for (const qv7engine::FireEvent& e : world_->fire_events_) n += e.shooter == shooter;
    return n;
  }

  static GorgeAssets* assets_;
  static GorgeBattleRules* rules_;
  std::unique_ptr<World> world_;
  std::vector<qv7engine::BuildingTypeDef> types_;
};
GorgeAssets* AircraftMatch::assets_ = nullptr;
GorgeBattleRules* AircraftMatch::rules_ = nullptr;

TEST_F(AircraftMatch, AKiteFighterFliesASortieAndLandsBackOnItsPad) {
  World& w = *world_;
  const int pad = building(0, kGorgeStarts[0][0], kGorgeStarts[0][1], kOwn);
  const int dynamo = building(1, kGorgeStarts[1][0], kGorgeStarts[1][1], kEnemy);
  const int kite = unit("ORCA", kGorgeStarts[0][0], kGorgeStarts[0][1], kOwn);
  ASSERT_TRUE(u(kite).air_naval.an_type.uses_ammo);
  w.occ_.release_all_of(kite, -1, -1);
  // Parked on the pad's first slot: the pad's centre less a quarter cell each way.
  const double dock_x = kGorgeStarts[0][0] + 0.25, dock_y = kGorgeStarts[0][1] + 0.25;
  u(kite).pos_x = dock_x;
  u(kite).pos_y = dock_y;
  u(kite).air_naval.home_pad = pad;
  u(kite).air_naval.home_slot = 0;

  ASSERT_TRUE(w.order_fixed_wing(kite, -1, dynamo, -1, -1));
  const int strength = w.buildings_[static_cast<std::size_t>(dynamo)].strength;
  int frames = 0, took_off = -1, landed = -1, max_altitude = 0;
  while (frames < 4000 && landed < 0) {
    w.step(kMatchDt);
    ++frames;
    if (took_off < 0 && u(kite).flight_state != qv7engine::kFlightGrounded) took_off = frames;
    max_altitude = std::max(max_altitude, static_cast<int>(u(kite).altitude));
    if (frames > 5 && u(kite).air_naval.wing_state == 0 &&
        u(kite).flight_state == qv7engine::kFlightGrounded)
      landed = frames;
  }
  ASSERT_GT(landed, 0) << "mission " << u(kite).air_naval.wing_state;
  // 28 cells out and back at 2 cells a second, besides the climb and the landing.
  EXPECT_GT(landed, 400);
  EXPECT_EQ(took_off, 1);
  EXPECT_EQ(max_altitude, 1500);  // the rules' flight level
  EXPECT_EQ(shots_of(kite), 1);   // its one round of ammunition
  EXPECT_LT(w.buildings_[static_cast<std::size_t>(dynamo)].strength, strength);
  EXPECT_EQ(u(kite).air_naval.ammo, 0);
  EXPECT_DOUBLE_EQ(u(kite).pos_x, dock_x);
  EXPECT_DOUBLE_EQ(u(kite).pos_y, dock_y);
  EXPECT_TRUE(u(kite).alive_not_dying());

  // Parked, it reloads one round per reload time of the rules.
  const int reload = w.an_.params.reload_frames;
  for (int k = 0; k < reload; ++k) w.step(kMatchDt);
  EXPECT_EQ(u(kite).air_naval.ammo, 1);
}

TEST_F(AircraftMatch, ADeckShipLaunchesItsHornetsAndTakesThemBack) {
  World& w = *world_;
  w.an_.types["HORNET"] = profile("HORNET");
  const int ship = unit("CARRIER", kGorgeWaterFirst + 1, 31, kOwn);
  const int tank = unit("MTNK", kGorgeEastFloor + 1, 31, kEnemy);
  ASSERT_EQ(u(ship).air_naval.an_type.spawns, "HORNET");
  ASSERT_EQ(u(ship).air_naval.spawn_slot_state.size(), 2u);
  w.commit_attack_target(ship, tank, -1);  // combat hands the target to the launcher

  std::vector<int> hornets;
  int docked = 0, reloading_seen = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    w.step(kMatchDt);
    for (std::size_t k = 0; k < u(ship).air_naval.spawn_slot_unit.size(); ++k) {
      const int h = u(ship).air_naval.spawn_slot_unit[k];
      if (h >= 0 && std::find(hornets.begin(), hornets.end(), h) == hornets.end()) hornets.push_back(h);
      reloading_seen += u(ship).air_naval.spawn_slot_state[k] == 6;
    }
    if (!u(tank).alive_not_dying() && u(ship).air_naval.spawns_out == 0 && hornets.size() >= 2)
      break;
  }
  ASSERT_GE(hornets.size(), 2u);
  for (int h : hornets) {
    if (!u(h).quiet_removed) continue;
    ++docked;
    EXPECT_FALSE(u(h).alive);
    EXPECT_EQ(u(h).air_naval.spawner, ship);
  }
  EXPECT_GE(docked, 2);
  EXPECT_GT(reloading_seen, 0);
  EXPECT_FALSE(u(tank).alive_not_dying());
  EXPECT_TRUE(u(ship).alive_not_dying());
}

TEST_F(AircraftMatch, ADiverCallsBomberPlanesThatStrikeAndLeave) {
  World& w = *world_;
  w.an_.types["BPLN"] = profile("BPLN");
  w.w5_.enabled = true;
  const qv7assets::Rules& r = rules_->rules;
  UnitCombat diver = profile("GHOST");
  // The designator's settings as the feature wiring reads them.
  diver.w5.airstrike_team = static_cast<int>(r.section_double("GHOST", "AirstrikeTeam", 0));
  diver.w5.elite_airstrike_team = static_cast<int>(r.section_double("GHOST", "EliteAirstrikeTeam", 0));
  diver.w5.airstrike_team_type = r.section_string("GHOST", "AirstrikeTeamType", "");
  diver.w5.airstrike_recharge_time = static_cast<int>(r.section_double("GHOST", "AirstrikeRechargeTime", 0));
  diver.w5.elite_airstrike_recharge_time =
      static_cast<int>(r.section_double("GHOST", "EliteAirstrikeRechargeTime", 0));
  diver.w5.airstrike_range = 12.0;
  ASSERT_EQ(diver.w5.airstrike_team, 2);
  ASSERT_EQ(diver.w5.airstrike_team_type, "BPLN");
  const int dynamo = building(1, kGorgeStarts[1][0], kGorgeStarts[1][1], kEnemy);
  w.add_combat_unit(kGorgeStarts[1][0] - 6, kGorgeStarts[1][1], kOwn, diver);
  const int d = static_cast<int>(w.units_.size()) - 1;
  u(d).target_building = dynamo;
  u(d).attack_ordered = true;

  const int strength = w.buildings_[static_cast<std::size_t>(dynamo)].strength;
  std::vector<int> planes;
  for (int frame = 0; frame < 3000; ++frame) {
    w.step(kMatchDt);
    w.w5_step_airstrike();  // the feature-wave step's call, once a frame
    ++w.w5_.w5_frame;
    if (planes.empty())
      for (std::size_t i = 0; i < w.units_.size(); ++i)
        if (w.units_[i].w5.strike_caller == d) planes.push_back(static_cast<int>(i));
    bool out = !planes.empty();
    for (int p : planes) out = out && !u(p).alive;
    if (out) break;
  }
  ASSERT_EQ(planes.size(), 2u);
  for (int p : planes) {
    EXPECT_FALSE(u(p).alive);
    EXPECT_TRUE(u(p).quiet_removed);  // flew off the map
    EXPECT_EQ(u(p).air_naval.wing_state, 5);
  }
  EXPECT_EQ(w.w5_.event_counters[7], 1u);
  EXPECT_LT(w.buildings_[static_cast<std::size_t>(dynamo)].strength, strength);
}

}  // namespace aircraft_match_test
