// Carriers and rocket launchers: units made by name, the launch rhythm, range, docking and
// reloading, and what becomes of the craft when the carrier dies.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/world.h"
#include "fixed_wing_world.h"

namespace qv7engine {
namespace {

using testing::FixedWingWorld;
using testing::kFrame;

// Builds on the plane type of the fixture and adds what a carrier craft needs: the spawned mark
// and an ammunition load of 3, which a launched craft is expected to start with.
UnitCombat hornet_type() {
  UnitCombat p = FixedWingWorld::plane_type();
  p.image = "HORNET";
  p.an_type.spawned = true;
  p.an_type.ammo = 3;
  return p;
}

UnitCombat rocket_type() {
  UnitCombat p;
  p.image = "ROCKET";
  p.strength = 50;
  p.flier = true;
  p.an_type.missile_spawn = true;
  p.an_type.rocket_kind = 0;
  return p;
}

// The two rates are in frames and differ on purpose, 50 to regenerate a lost craft and 30 to
// reload a docked one, so a test can tell which one was used. The range -2 means no limit.
UnitCombat carrier_type(const char* spawns, int slots) {
  UnitCombat p;
  p.image = "CARRIER";
  p.strength = 800;
  p.naval = true;
  p.an_type.spawner_kind = 0;
  p.an_type.spawns = spawns;
  p.an_type.spawns_number = slots;
  p.an_type.spawn_regen_rate = 50;
  p.an_type.spawn_reload_rate = 30;
  p.an_type.spawner_range = -2;
  return p;
}

struct CarrierWorld : FixedWingWorld {
  int carrier = -1;
  int target = -1;
  explicit CarrierWorld(const char* spawns = "HORNET", int slots = 3) {
    // Craft are made by name at launch, so the names a carrier may use have to be registered in
    // the type table.
    world.an_.types["HORNET"] = hornet_type();
    world.an_.types["ROCKET"] = rocket_type();
    carrier = add(5, 10, carrier_type(spawns, slots));
    target = tank(12, 10);
    world.an_.active = true;
  }
  // Looks the carrier up by its index on each call, so it stays right when a launch lengthens the
  // unit list.
  AnUnit& an() { return unit(carrier).air_naval; }
  // Frames (1 = the first) at which a new unit appeared, over n frames of the spawner step.
  std::vector<int> launch_frames(int n) {
    std::vector<int> out;
    for (int k = 1; k <= n; ++k) {
      // A launch is seen as growth of the unit list during one step; the frame is noted once even
      // if more than one unit had been added.
      const std::size_t before = world.units_.size();
      world.an_step_spawners(kFrame);
      if (world.units_.size() > before) out.push_back(k);
    }
    return out;
  }
};

TEST(Spawners, ACarrierGetsItsSlotsDockedAndReady) {
  CarrierWorld a;
  EXPECT_EQ(a.an().spawn_slot_state, std::vector<std::int32_t>(3, 0));
  EXPECT_EQ(a.an().spawn_slot_timer, std::vector<std::int32_t>(3, 0));
  EXPECT_EQ(a.an().spawn_slot_unit, std::vector<std::int32_t>(3, -1));
  EXPECT_EQ(a.an().spawns_docked, 3);
}

// Decisions come every 10 frames and one slot launches per decision while the launch delay
// runs: 20 frames for aircraft, 9 for rockets.
TEST(Spawners, AircraftLaunchTwentyFramesApartRocketsAtEveryDecision) {
  CarrierWorld planes("HORNET");
  planes.an().spawn_target.first = planes.target;
  // Decisions fall on frames 1, 11, 21 and so on. At frame 11 the 20 frame delay of an aircraft is
  // still running, so it launches at 21; a rocket's 9 frames are over by then. The lists end at
  // three because the carrier has three slots.
  EXPECT_EQ(planes.launch_frames(60), (std::vector<int>{1, 21, 41}));

  CarrierWorld rockets("ROCKET");
  rockets.an().spawn_target.first = rockets.target;
  EXPECT_EQ(rockets.launch_frames(60), (std::vector<int>{1, 11, 21}));
}

TEST(Spawners, ALaunchedAircraftStartsBesideItsCarrierBoundNorth) {
  CarrierWorld a;
  a.an().spawn_target.first = a.target;
  a.world.an_step_spawners(kFrame);
  const int h = a.an().spawn_slot_unit[0];
  ASSERT_GE(h, 0);
  const Unit& c = a.unit(a.carrier);
  const Unit& s = a.unit(h);
  EXPECT_EQ(a.an().spawn_slot_state[0], 2);
  EXPECT_EQ(s.air_naval.spawner, a.carrier);
  EXPECT_EQ(s.air_naval.wing_state, 6);
  EXPECT_EQ(s.air_naval.target_cell.x, c.cell_x);
  // North is one row up, that is a smaller y.
  EXPECT_EQ(s.air_naval.target_cell.y, c.cell_y - 1);
  EXPECT_EQ(s.air_naval.ammo, 3);
  EXPECT_EQ(s.flight_state, 1);
  EXPECT_DOUBLE_EQ(s.altitude, 1.0);
  // The craft starts in the carrier's cell without taking it over, so the occupancy still names
  // the carrier.
  EXPECT_EQ(a.world.occ_.at(c.cell_x, c.cell_y), a.carrier);
  EXPECT_EQ(a.an().spawns_out, 1);
  EXPECT_EQ(a.an().spawns_docked, 2);
}

TEST(Spawners, ATargetBeyondSpawnRangeIsDroppedUnlessTheRangeIsUnlimited) {
  const struct {
    double range;
    bool kept;
  } cases[] = {{5, false}, {7, true}, {-2, true}};
  for (const auto& c : cases) {
    CarrierWorld a;
    // The range is changed on this carrier's own copy of its type data, after it was created, and
    // the step must follow that copy. The range is inclusive: 7 cells away with a range of 7 keeps
    // the target.
    a.an().an_type.spawner_range = c.range;
    a.an().spawn_target.first = a.target;  // 7 cells away
    a.world.an_step_spawners(kFrame);
    EXPECT_EQ(a.an().spawn_target.first, c.kept ? a.target : -1) << c.range;
    EXPECT_EQ(a.an().spawn_mode, c.kept ? 1 : 0) << c.range;
  }
}

TEST(Spawners, ADockedAircraftReloadsBeforeItCanLaunchAgain) {
  CarrierWorld a("HORNET", 1);
  a.an().spawn_target.first = a.target;
  a.world.an_step_spawners(kFrame);
  const int h = a.an().spawn_slot_unit[0];
  ASSERT_GE(h, 0);
  // Out on an attack, then docked into the carrier.
  a.an().spawn_slot_state[0] = 3;
  a.unit(h).alive = false;
  a.unit(h).death_clock = 1;
  a.unit(h).quiet_removed = true;
  std::vector<int> states;
  for (int k = 0; k < 50; ++k) {
    a.world.an_step_spawners(kFrame);
    states.push_back(a.an().spawn_slot_state[0]);
  }
  // The decision 10 frames after the launch sees it docked: reload for 30 frames.
  EXPECT_EQ(states[8], 3);
  EXPECT_EQ(states[9], 6);
  EXPECT_EQ(states[38], 6);
  EXPECT_EQ(states[39], 0);
  EXPECT_EQ(states[48], 0);
  // Launched again at the next decision and, as the only slot, sent at the target at once.
  EXPECT_EQ(states[49], 3);
  // A relaunch makes a new unit; the index of the docked one is not used again.
  EXPECT_NE(a.an().spawn_slot_unit[0], h);
  EXPECT_EQ(a.unit(a.an().spawn_slot_unit[0]).air_naval.wing_state, 1);
}

TEST(Spawners, ALostAircraftRegenerates) {
  CarrierWorld a("HORNET", 1);
  a.an().spawn_target.first = a.target;
  a.world.an_step_spawners(kFrame);
  const int h = a.an().spawn_slot_unit[0];
  // A dying craft without the quiet mark counts as lost. This is noticed in the next frame,
  // without waiting for a decision, and the slot starts its 50 frames at once.
  a.unit(h).death_clock = 0;  // shot down
  a.world.an_step_spawners(kFrame);
  EXPECT_EQ(a.an().spawn_slot_state[0], 7);
  EXPECT_EQ(a.an().spawn_slot_unit[0], -1);
  EXPECT_EQ(a.an().spawn_slot_timer[0], 50);
}

TEST(Spawners, WhenTheCarrierDiesItsCraftCrashAndOnlyRocketsInFlightGoOn) {
  CarrierWorld a("HORNET", 3);
  const int plane = a.airborne(8, 8, hornet_type());
  const int waiting = a.add(5, 10, rocket_type());
  const int flying = a.add(5, 10, rocket_type());
  a.unit(plane).strength = 70;
  // One slot for each fate: a plane on its attack (3), a rocket not yet off (1) and a rocket in
  // flight (2).
  a.an().spawn_slot_state = {3, 1, 2};
  a.an().spawn_slot_unit = {plane, waiting, flying};
  a.unit(a.carrier).death_clock = 0;
  a.world.an_step_spawners(kFrame);
  EXPECT_EQ(a.unit(plane).death_clock, 0);
  // The plane falls for as many frames as it had strength, here 70.
  EXPECT_EQ(a.unit(plane).air_naval.fall_frames, 70);
  EXPECT_FALSE(a.unit(waiting).alive);
  EXPECT_TRUE(a.unit(waiting).quiet_removed);
  EXPECT_EQ(a.unit(waiting).air_naval.rocket_state, 1);
  EXPECT_TRUE(a.unit(flying).alive_not_dying());
  EXPECT_TRUE(a.an().spawn_slot_state.empty());
  EXPECT_TRUE(a.an().spawn_slot_unit.empty());
  EXPECT_EQ(a.an().spawns_docked, 0);
}

TEST(Spawners, SpawningAnUnregisteredTypeChangesNothing) {
  CarrierWorld a;
  a.world.an_.active = false;
  const std::size_t n = a.world.units_.size();
  // An unknown name must fail before anything is touched, so neither the unit list nor the active
  // flag changes.
  EXPECT_EQ(a.world.an_spawn("NOSUCH", 0, 3, 3), -1);
  EXPECT_EQ(a.world.units_.size(), n);
  EXPECT_FALSE(a.world.an_.active);
  // The cell (99, -4) is off the map and is clamped to its nearest edge, (19, 0). Success also
  // switches the active flag on.
  const int h = a.world.an_spawn("HORNET", 1, 99, -4);
  ASSERT_EQ(h, static_cast<int>(n));
  EXPECT_EQ(a.unit(h).cell_x, 19);
  EXPECT_EQ(a.unit(h).cell_y, 0);
  EXPECT_EQ(a.unit(h).house, 1);
  EXPECT_NE(a.world.occ_.at(19, 0), h);  // a flier holds no cell
  EXPECT_TRUE(a.world.an_.active);
}

}  // namespace
}  // namespace qv7engine
