// Transports and a paradrop on the game folder's gorge map, with the folder's own unit types:
// three Pikemen walk up to a Flak Carrier and board it, the carrier drives across the west
// upland and lets them out one by one, and a drop plane brings the Concord's paratroopers down
// over the upland. Everything runs through World::step at 15 frames a second, and two runs
// end in the same World.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/save/sync_hash.h"
#include "engine/world/world.h"
#include "game/rules/unit_resolve.h"
#include "tests/engine/move_world.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/gorge_world.h"
#include "tests/gamedata/match_step.h"

namespace cargo_folder_test {

using namespace qv7gamedata;
using qv7engine::CargoEvent;
using qv7engine::Cellxy;
using qv7engine::Unit;
using qv7engine::UnitCombat;
using qv7engine::World;

constexpr qv7engine::SuperweaponType kParaDrop = qv7engine::SuperweaponType::ParaDrop;
constexpr Cellxy kCarrierAt{24, 50};
constexpr Cellxy kSquad[] = {{20, 47}, {20, 50}, {20, 53}};
constexpr Cellxy kDriveTo{28, 54};
constexpr Cellxy kDropAt{26, 47};

struct CargoRun {
  std::vector<CargoEvent> events;
  int boarded_frame = -1, arrived_frame = -1, unloaded_frame = -1, landed_frame = -1;
  std::vector<Cellxy> exits;
  Cellxy carrier_end{-1, -1};
  std::vector<Cellxy> jumpers;
  int jumpers_falling = 0;
  std::size_t dropped_events = 0;
  std::string fault;
  std::uint64_t digest = 0;
};

class CargoFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets_ = new GorgeAssets(load_gorge_assets());
    rules_ = new GorgeBattleRules(load_gorge_battle_rules());
  }
  static void TearDownTestSuite() {
    delete rules_;
    delete assets_;
  }

  // The folder's type, with its rate of turn and the movement speed of its rules Speed, as the
  // match set-up fills its profiles.
  static UnitCombat type(const char* id) {
    const qv7engine::ResolvedUnit r = qv7engine::resolve_combat_unit(rules_->rules, id);
    UnitCombat p = r.combat;
    p.rot = rules_->rules.rot(id);
    const int v = r.speed;
    p.speed = v <= 0 ? 0.0 : battle_trunc(v * 256.0 / 100.0) * 15.0 / 256.0;
    return p;
  }

  static CargoRun play();

  static GorgeAssets* assets_;
  static GorgeBattleRules* rules_;
};
GorgeAssets* CargoFolder::assets_ = nullptr;
GorgeBattleRules* CargoFolder::rules_ = nullptr;

CargoRun CargoFolder::play() {
  CargoRun out;
  World w(*assets_->map);
  set_up_gorge_world(w, *assets_->map, *assets_->theater);
  w.enable_subcells();
  const qv7assets::Rules& r = rules_->rules;
  // The paradrop rules of [General], as the superweapon rules will set them at match set-up.
  w.an_.params.ally_para_drop_inf = r.general_string("AllyParaDropInf", "E1");
  w.an_.params.ally_para_drop_num = static_cast<int>(r.general_double("AllyParaDropNum", 6));
  w.an_.params.flight_level = static_cast<int>(r.general_double("FlightLevel", 1500));
  for (const char* id : {"PDPLANE", "E1"}) w.an_.types[id] = type(id);

  w.add_combat_unit(kCarrierAt.x, kCarrierAt.y, 0, type("HTK"));
  const int carrier = static_cast<int>(w.units_.size()) - 1;
  std::vector<std::int32_t> squad;
  for (const Cellxy c : kSquad) {
    w.add_combat_unit(c.x, c.y, 0, type("E1"));
    squad.push_back(static_cast<std::int32_t>(w.units_.size()) - 1);
  }
  const auto check = [&](int frame) {
    if (out.fault.empty()) {
      const std::string f = qv7engine::testing::occupancy_fault(w);
      if (!f.empty()) out.fault = "frame " + std::to_string(frame) + ": " + f;
    }
    for (const CargoEvent& e : w.take_cargo_events()) out.events.push_back(e);
  };
  const Unit& t = w.units_[static_cast<std::size_t>(carrier)];

  w.group_enter_transport(0, squad, carrier);
  int frame = 0;
  for (; frame < 600 && t.cargo.size() < squad.size(); ++frame) {
    w.step(kMatchDt);
    check(frame);
  }
  out.boarded_frame = frame;

  w.group_move(0, {carrier}, kDriveTo.x, kDriveTo.y);
  for (; frame < 1200 && !(t.cell_x == kDriveTo.x && t.cell_y == kDriveTo.y && t.path.empty());
       ++frame) {
    w.step(kMatchDt);
    check(frame);
  }
  out.arrived_frame = frame;

  w.group_unload(0, {carrier});
  for (; frame < 1500 && !t.cargo.empty(); ++frame) {
    w.step(kMatchDt);
    check(frame);
  }
  out.unloaded_frame = frame;
  out.carrier_end = {t.cell_x, t.cell_y};
  for (const std::int32_t i : squad) {
    const Unit& u = w.units_[static_cast<std::size_t>(i)];
    out.exits.push_back({u.cell_x, u.cell_y});
  }

  const std::size_t before = w.units_.size();
  w.an_paradrop(0, kParaDrop, kDropAt.x, kDropAt.y);
  const auto falling = [&] {
    int n = 0;
    for (const Unit& u : w.units_) n += u.carrier == World::kParachuteCarrier ? 1 : 0;
    return n;
  };
  const int start = frame;
  for (; frame < start + 1500; ++frame) {
    w.step(kMatchDt);
    check(frame);
    const Unit& plane = w.units_[before];
    if (!plane.alive && plane.air_naval.drops_left == 0 && falling() == 0) break;
  }
  out.landed_frame = frame;
  out.jumpers_falling = falling();
  for (std::size_t i = before + 1; i < w.units_.size(); ++i)
    out.jumpers.push_back({w.units_[i].cell_x, w.units_[i].cell_y});
  for (const qv7engine::SwEvent& e : w.an_.sw_events) out.dropped_events += e.kind == 8 ? 1 : 0;
  out.digest = qv7engine::save::world_sync_hash(w, nullptr);
  return out;
}

TEST_F(CargoFolder, ASquadBoardsRidesAndUnloadsAndParatroopersLandOnTheUpland) {
  const CargoRun run = play();
  EXPECT_EQ(run.fault, "");
  // Boarding: one event per Pikeman, counting up to the carrier's five seats.
  ASSERT_GE(run.events.size(), 6u);
  std::vector<int> aboard;
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(run.events[k].kind, 0) << k;
    EXPECT_EQ(run.events[k].value_b, 5) << k;
    aboard.push_back(run.events[k].value_a);
  }
  std::sort(aboard.begin(), aboard.end());
  EXPECT_EQ(aboard, (std::vector<int>{1, 2, 3}));
  EXPECT_LT(run.boarded_frame, 600);
  EXPECT_LT(run.arrived_frame, 1200);
  EXPECT_EQ(run.carrier_end, kDriveTo);
  // Unloading: one per frame, the last aboard first, each beside the carrier.
  ASSERT_EQ(run.events.size(), 6u);
  for (std::size_t k = 3; k < 6; ++k) {
    const CargoEvent& e = run.events[k];
    EXPECT_EQ(e.kind, 2) << k;
    EXPECT_EQ(e.passenger, run.events[5 - k].passenger) << k;
    EXPECT_LE(std::max(std::abs(e.value_a - kDriveTo.x), std::abs(e.value_b - kDriveTo.y)), 2) << k;
  }
  EXPECT_EQ(run.unloaded_frame - run.arrived_frame, 3);
  // The paradrop: the folder's three Pikemen, all down near the drop point.
  EXPECT_EQ(run.jumpers.size(), 3u);
  EXPECT_EQ(run.dropped_events, 3u);
  EXPECT_EQ(run.jumpers_falling, 0);
  for (const Cellxy c : run.jumpers)
    EXPECT_LE(std::max(std::abs(c.x - kDropAt.x), std::abs(c.y - kDropAt.y)), 5)
        << c.x << "," << c.y;
  EXPECT_LT(run.landed_frame - run.unloaded_frame, 1500);
  EXPECT_EQ(play().digest, run.digest);
}

}  // namespace cargo_folder_test
