// Engineers, spies, a service depot and drone tanks on the game folder's four-player map, with
// the folder's rules: an engineer takes the oil derrick from the neutral house, a spy blacks
// out the enemy's power, a damaged tank is mended at the service bay from the derrick's cash,
// and drone tanks run only next to their drone post. Everything goes through apply_command and
// World::step at 15 frames a second, and two runs end in the same World.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/map.h"
#include "assets/mix.h"
#include "assets/theater.h"
#include "engine/commands/apply_command.h"
#include "engine/save/sync_hash.h"
#include "engine/world/abilities.h"
#include "engine/world/group_move.h"
#include "engine/world/repair_sell.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/rules/econ_wiring.h"
#include "game/rules/unit_resolve.h"
#include "tests/gamedata/fordlands_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/match_step.h"

namespace capture_match_test {

using namespace qv7gamedata;
using qv7engine::Command;
using qv7engine::Target;
using qv7engine::World;

constexpr int kMissionEnter = 7;
constexpr int kMissionCapture = 8;
constexpr int kMissionSabotage = 17;
// One minute at 15 frames a second.
constexpr int kBlackoutFrames = 900;
// Sets both the tank's damage and the expected bill, so the two stay in step.
constexpr int kRepairSteps = 10;

// Hands the order code rules that the test fills in itself.
struct Host : qv7engine::CommandHost {
  qv7engine::OrderRules rules;
  const qv7engine::OrderRules* order_rules() override { return &rules; }
};

// What one run leaves behind, copied out because the World ends with play(). The owner, the depot
// and the drone flags start at values the test rejects, so a field left unwritten shows.
struct Outcome {
  int oil_owner = -1;
  bool oil_captured = false;
  std::int32_t blackout = 0;
  std::vector<World::EnteredEvent> entered;
  int tank_health = 0, tank_strength = 0, tank_depot = 0;
  double credits = 0;
  int step_cost = 0;
  bool own_drone_unpowered = true, enemy_drone_unpowered = false;
  int frames = 0;
  std::uint64_t digest = 0;
};

class CaptureMatch : public FordlandsSuite {
 protected:
  static Outcome play();
};

// Builds the World anew on each call and takes only the shared map, tables and rules from the
// suite, so two calls start alike and their digests can be compared.
Outcome CaptureMatch::play() {
  World w(*assets_->map);
  set_up_gorge_world(w, *assets_->map, *assets_->theater);
  const qv7engine::BuildingAssets& tables = *tables_;
  qv7engine::wire_economy(w, tables, rules_->rules);
  // Houses 0 and 1 are the two players; house 2 is the neutral owner of the derrick.
  w.set_house(0, qv7engine::HouseRec{0, 0, "Americans", 0, true, false});
  w.set_house(1, qv7engine::HouseRec{1, 1, "Russians", 1, true, false});
  w.set_house(2, qv7engine::HouseRec{0, 2, "Neutral", 2, false, false});
  // Switched on before the first step, as the run's entered events are read at its end.
  w.track_entered_ = true;

  const auto place = [&](const char* name, int x, int y, int owner) {
    const int type = qv7engine::roster_index(tables, name);
    const qv7engine::BuildingTypeDef& t = tables.types[size_t(type)];
    return w.add_building(type, x, y, t.foundation_w, t.foundation_h, owner, t.strength, t.armor, 0.0, true,
                          t.sight, false);
  };
  const int oil = place("CAOILD", 39, 44, 2);
  const int boiler = place("NAPOWR", 43, 44, 1);
  const int depot = place("GADEPT", 35, 47, 0);
  place("GAROBO", 39, 48, 0);
  place("GAPOWR", 41, 50, 0);

  // Puts a unit on the free cell nearest to the one asked for and returns its index, the last in
  // the list, or -1 when no cell is free.
  const auto spawn = [&](const char* type, int x, int y, int owner) {
    const std::vector<qv7engine::Cellxy> free =
        qv7engine::nearest_free_cells({x, y}, 1, w.passable_, w.grid_w_, w.grid_h_, w.occ_);
    if (free.empty()) return -1;
    // As the match set-up builds the profiles of infantry and vehicles.
    const qv7engine::ResolvedUnit r = qv7engine::resolve_combat_unit(rules_->rules, type);
    qv7engine::UnitCombat c = r.combat;
    c.vehicle = rules_->rules.is_vehicle(type);
    if (c.vehicle) {
      c.rot = rules_->rules.rot(type);
      c.has_turret = rules_->rules.has_turret(type);
    }
    c.speed = qv7engine::unit_move_speed(r.speed);
    w.add_combat_unit(free[0].x, free[0].y, owner, c);
    return int(w.units().size()) - 1;
  };
  const int engineer = spawn("ENGINEER", 38, 53, 0);
  const int spy = spawn("SPY", 42, 53, 0);
  const int tank = spawn("MTNK", 30, 53, 0);
  const int own_drone = spawn("ROBO", 44, 53, 0);
  const int enemy_drone = spawn("ROBO", 47, 53, 1);
  EXPECT_GE(enemy_drone, 0);
  qv7engine::Unit& t = w.units_[size_t(tank)];
  // Leaves the tank short by exactly ten repair steps: if a step mends 8 points, it lacks 80.
  t.strength = t.max_strength - kRepairSteps * w.repair_rules_.repair_step;

  Host host;
  // One purpose for each building type, indexed like the roster. Only the power plant gets one
  // other than none.
  host.rules.purposes.assign(tables.types.size(), qv7engine::kInfiltrateNone);
  host.rules.purposes[size_t(qv7engine::roster_index(tables, "NAPOWR"))] = qv7engine::kInfiltrateBlackout;
  host.rules.infiltrate_frames = kBlackoutFrames;
  // Orders travel as commands of house 0, the owner of all three units that receive one.
  const auto order = [&](int unit, int mission, int building) {
    Command c = qv7engine::make_mega(w, {unit}, std::int8_t(mission), Target::building(building), Target{});
    c.house = 0;
    qv7engine::apply_command(w, c, &host);
  };
  order(engineer, kMissionCapture, oil);
  order(spy, kMissionSabotage, boiler);
  order(tank, kMissionEnter, depot);
  // The order itself ties the tank to the depot, before any step has run.
  EXPECT_EQ(w.units()[size_t(tank)].w7.depot, depot);

  Outcome out;
  // The engineer and the spy are used up by entering their buildings, so the run is over once both
  // are gone and the tank is whole.
  const auto done = [&] {
    const qv7engine::Unit& m = w.units()[size_t(tank)];
    return !w.units()[size_t(engineer)].alive && !w.units()[size_t(spy)].alive &&
           m.strength >= m.max_strength;
  };
  // The limit is 200 seconds of play. A run that reaches it ends with 3000 frames, which the test
  // takes as a failure.
  while (!done() && out.frames < 3000) {
    w.step(kMatchDt);
    ++out.frames;
  }
  const qv7engine::Building& o = w.buildings()[size_t(oil)];
  out.oil_owner = o.house;
  out.oil_captured = o.captured;
  // The list may be too short to hold house 1, which then counts as no blackout.
  out.blackout = w.blackout_frames_.size() > 1 ? w.blackout_frames_[1] : 0;
  out.entered = w.entered_events_;
  const qv7engine::Unit& m = w.units()[size_t(tank)];
  out.tank_health = m.strength;
  out.tank_strength = m.max_strength;
  out.tank_depot = m.w7.depot;
  out.credits = w.credits(0);
  // Worked out with the game's own cost function from the tank's price and strength, so the test
  // holds no price that a change of the rules would upset.
  out.step_cost =
      qv7engine::repair_step_cost(m.tgt.tgt_type.cost, m.max_strength, w.repair_rules_.repair_step,
                                  w.repair_rules_.repair_percent);
  out.own_drone_unpowered = qv7engine::unit_unpowered(w.units()[size_t(own_drone)]);
  out.enemy_drone_unpowered = qv7engine::unit_unpowered(w.units()[size_t(enemy_drone)]);
  out.digest = qv7engine::save::world_sync_hash(w, nullptr);
  return out;
}

TEST_F(CaptureMatch, EngineerSpyDepotAndDronesThroughTheStep) {
  // The frame count is checked first and fatally, because the other results mean little after a
  // run that timed out.
  const Outcome a = play();
  ASSERT_LT(a.frames, 3000);
  EXPECT_EQ(a.oil_owner, 0);
  EXPECT_TRUE(a.oil_captured);
  // The blackout counts down from its length once the spy is in.
  EXPECT_GT(a.blackout, 0);
  EXPECT_LE(a.blackout, kBlackoutFrames);
  ASSERT_EQ(a.entered.size(), 2u);
  // Collects the event kinds as bits, so the order of the two entries does not matter. With two
  // events and both bits set, there was one of each.
  int kinds = 0;
  for (const World::EnteredEvent& e : a.entered) {
    EXPECT_EQ(e.house, 0);
    EXPECT_TRUE(e.consumed);
    kinds |= 1 << e.kind;
  }
  EXPECT_EQ(kinds, (1 << qv7engine::kEnteredCaptured) | (1 << qv7engine::kEnteredInfiltrated));
  // The derrick's 1000 startup credits paid for the ten repair steps.
  EXPECT_EQ(a.tank_health, a.tank_strength);
  // Once mended, the tank has let go of the depot.
  EXPECT_EQ(a.tank_depot, -1);
  EXPECT_GT(a.step_cost, 0);
  // At a step cost of 20, for example, ten steps would leave 800 credits.
  EXPECT_EQ(a.credits, 1000 - kRepairSteps * a.step_cost);
  EXPECT_FALSE(a.own_drone_unpowered);
  // House 1 has no drone post at all, while house 0's drone starts close to its own.
  EXPECT_TRUE(a.enemy_drone_unpowered);
  // A second run from scratch must give the same hash after the same number of frames, which shows
  // that the step depends on nothing left over from the first.
  const Outcome b = play();
  EXPECT_EQ(a.digest, b.digest);
  EXPECT_EQ(a.frames, b.frames);
}

}  // namespace capture_match_test
