// The building animation pass: factory doors, refinery fill stages, gates and the ends of
// one-shot animations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/map.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/presentation/pres_bld_anim_tick.h"
#include "tests/engine/world_fixture.h"
#include "tests/render/sprite_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace qv7engine {
namespace pres_bld_anim_tick_test {

// Builds a small world by hand and runs the animation pass over it at chosen ticks. Tests fill fx_
// with animation sets and rules keyed by building name, add buildings of that name, call tick, and
// read the outcome through state or log_.
class PresBldAnimTick : public ::testing::Test {
 protected:
  PresBldAnimTick() : map_(testing::flat_map(30, 30)), world_(map_) {
    // The event states are global and keyed by cell and type, so a building at the same place in
    // an earlier test would pass its state on. The destructor clears them too.
    g_bld_events.clear();
    sprite_ = std::make_shared<const qv7assets::ShpFile>(
        qv7rendertest::solid_sprite(4, 4, std::vector<qv7rendertest::SolidFrame>(8, {0, 0, 2, 2, 1})));
    assets_.loaded = true;
  }
  ~PresBldAnimTick() override { g_bld_events.clear(); }
  // One pass through the animation lasts 8 frames × 2 ticks = 16 ticks. One-shot animations pass 1
  // for loops.
  const FxAnimType* anim(const std::string& name, int loops = 255) {
    FxAnimType a;
    a.name = name;
    a.sprite = sprite_;
    a.frames = 8;
    a.rate = 2;
    a.end = 8;
    a.loop_end = 8;
    a.loop_count = loops;
    fx_.types_[name] = a;
    return &*fx_.types_[name];
  }
  int type(const std::string& name) {
    BuildingTypeDef t;
    t.name = name;
    assets_.types.push_back(t);
    // The art list must stay as long as the type list, since one type index serves both.
    assets_.art.resize(assets_.types.size());
    return int(assets_.types.size()) - 1;
  }
  // Places a 2 × 2 building and marks it complete at once, so that the pass treats it as finished
  // rather than under construction.
  int building(int type_index, int x, int y, int owner = 0) {
    const int b = world_.add_building(type_index, x, y, 2, 2, owner, 100, 0, 0, true, 0, false);
    world_.buildings_[std::size_t(b)].state = kBuildingComplete;
    return b;
  }
  // The seen counts live in the fixture and carry over from call to call, which is how the pass
  // can tell new units and buildings from old ones. The log grows across calls, and every house
  // gets the same credits.
  void tick(long t, double credits = 0) {
    qv7fixtures::capture_log();
    pres_bld_anim_tick(world_, assets_, fx_, t, fired_, units_seen_, buildings_seen_,
                       [credits](int) { return credits; });
    log_ += qv7fixtures::captured_log();
  }
  // Looking up a building without an entry creates a default one, so this can be read even before
  // the pass has touched that building.
  const BldEventState& state(int b) {
    const Building& bd = world_.buildings_[std::size_t(b)];
    return g_bld_events[bld_event_key(bd.cell_x, bd.cell_y, bd.type)];
  }

  qv7assets::MapFile map_;
  World world_;
  BuildingAssets assets_;
  PresFx fx_;
  std::shared_ptr<const qv7assets::ShpFile> sprite_;
  std::vector<World::FireEvent> fired_;
  std::size_t units_seen_ = 0, buildings_seen_ = 0;
  std::string log_;
};

TEST_F(PresBldAnimTick, NewTankOpensItsFactoryDoor) {
  PresFx::BldAnims set;
  set.deploying.anim = anim("DOOR");
  fx_.bld_anims_["WEAP"] = set;
  const int b = building(type("WEAP"), 10, 10);
  // This first pass runs before the tank exists, so the tank counts as new at tick 7.
  tick(1);
  world_.add_unit(12, 12, "MTNK", 0).vehicle = true;  // one cell diagonally off the foundation
  tick(7);
  EXPECT_EQ(state(b).door_tick, 7);
  EXPECT_NE(log_.find("[banim] t=7 WEAP door\n"), std::string::npos) << log_;
}

TEST_F(PresBldAnimTick, RefineryFillStages) {
  PresFx::BldAnims set;
  // Slots 3 to 6 hold the four fill stages, so fill index n shows slot 3 + n.
  for (int k = 3; k <= 6; ++k) set.slots[std::size_t(k)].anim = anim("FILL" + std::to_string(k));
  fx_.bld_anims_["PROC"] = set;
  PresFx::BldRules rules;
  rules.refinery = true;
  rules.storage = 1000;
  fx_.bld_rules_["PROC"] = rules;
  const int t = type("PROC");
  const int a = building(t, 2, 2);
  // A second refinery of the same owner halves the credits that each one shows.
  building(t, 6, 2);
  tick(1, 1500);  // share 750: 4 × 750 / 1000 = 3
  EXPECT_EQ(state(a).fill_index, 3);
  EXPECT_TRUE(state(a).slots[6].on);
  EXPECT_FALSE(state(a).slots[3].on);
  // Without art for stage 3 the pass has to step down to index 2, which is slot 5. Clearing the
  // states makes it choose afresh.
  fx_.bld_anims_["PROC"].slots[6].anim = nullptr;
  g_bld_events.clear();
  tick(2, 1500);
  EXPECT_EQ(state(a).fill_index, 2);
  EXPECT_TRUE(state(a).slots[5].on) << "ActiveAnimThree stands in for the fourth";
}

TEST_F(PresBldAnimTick, GateOpensAndHolds) {
  PresFx::BldAnims set;
  set.gate_stages = 8;
  fx_.bld_anims_["GATE"] = set;
  PresFx::BldRules rules;
  rules.gate = true;
  fx_.bld_rules_["GATE"] = rules;
  const int b = building(type("GATE"), 10, 10);
  world_.add_unit(9, 10, "E1", 0);
  // Ten ticks are more than the eight stages need, so this also shows that the stage stops at
  // gate_stages.
  for (long t = 1; t <= 10; ++t) tick(t);
  EXPECT_EQ(state(b).gate_stage, 8);
  world_.units_[0].cell_x = 20;
  for (long t = 11; t <= 24; ++t) tick(t);
  EXPECT_EQ(state(b).gate_stage, 8) << "opening for 14 ticks after the ally left";
  // The hold covers ticks 11 to 24. Closing begins on tick 25 and goes back one stage.
  tick(25);
  EXPECT_EQ(state(b).gate_stage, 7);
}

TEST_F(PresBldAnimTick, ProductionEndsAtItsEndTick) {
  PresFx::BldAnims set;
  set.slots[8].anim = anim("CRANE", 1);  // 8 frames at 2 ticks: 16 ticks
  set.slots[18].anim = anim("IDLE");
  fx_.bld_anims_["YARD"] = set;
  PresFx::BldRules rules;
  rules.construction_yard = true;
  fx_.bld_rules_["YARD"] = rules;
  const int yard = building(type("YARD"), 2, 2);
  tick(1);
  EXPECT_TRUE(state(yard).slots[18].on);
  // A new building of the same owner sets the yard's production animation going and turns its idle
  // animation off.
  building(type("POWR"), 10, 10);
  tick(4);
  EXPECT_TRUE(state(yard).slots[8].on);
  EXPECT_FALSE(state(yard).slots[18].on);
  // The crane started at tick 4 and ends at 4 + 16 = 20. The pass runs only at 30, so the idle
  // start must come from the computed end, not from the current tick.
  tick(30);
  EXPECT_FALSE(state(yard).slots[8].on);
  EXPECT_EQ(state(yard).slots[18].tick, 20) << "idle restarts where the crane ended";
}

}  // namespace pres_bld_anim_tick_test
}  // namespace qv7engine
