// Construction vehicles deploying into their yard, yards packing back up when sold, and
// shroud laid back over a circle.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine::testing {
namespace {

// The values are indices into the table from mcv_types(), so the order here must match the names
// there.
enum McvType { kMcvYard = 0, kPost, kDome, kSmallYard };

// The yard and the dome cost the same, which lets the refund test use a dome's sale as its
// yardstick. The large and the small yard can both pack up, but their foundations place the
// vehicle differently.
std::vector<BuildingTypeDef> mcv_types() {
  std::vector<BuildingTypeDef> t(4);
  const char* names[] = {"YARD", "POST", "DOME", "SMALLYARD"};
  for (std::size_t i = 0; i < t.size(); ++i) {
    t[i].name = names[i];
    t[i].strength = 1000;
    t[i].cost = 1000;
  }
  t[kMcvYard].foundation_w = t[kMcvYard].foundation_h = 4;
  t[kMcvYard].construction_yard = true;
  t[kMcvYard].undeploys = true;
  t[kMcvYard].sight = 5;
  t[kMcvYard].armor = 3;
  t[kPost].strength = 100;
  t[kDome].foundation_w = t[kDome].foundation_h = 2;
  t[kSmallYard].foundation_w = t[kSmallYard].foundation_h = 2;
  t[kSmallYard].undeploys = true;
  return t;
}

// The structure is given by name, and the world turns it into a type index when the unit is added.
// An unlisted or empty name yields a vehicle that cannot deploy.
UnitCombat mcv_profile(const char* into = "YARD") {
  UnitCombat p;
  p.image = "MCV";
  p.vehicle = true;
  p.strength = 1000;
  p.rot = 5;
  p.speed = 3.0;
  p.deploys_into = into;
  return p;
}

// The map must be declared before the world, because members are built in declaration order and
// the world is constructed from the map.
struct McvWorld {
  qv7assets::MapFile map;
  World w;

  explicit McvWorld(int size = 30) : map(flat_map(size, size)), w(map) {
    w.refresh_building_types(mcv_types());
  }
  // Looks the record up on each call; a reference kept across the adding of units may no longer
  // point at it.
  Unit& unit(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  Building& building(int i) { return w.buildings_[static_cast<std::size_t>(i)]; }
  // Returns the index of the new record, relying on units being appended at the end of the list.
  int add_mcv(int x, int y, int owner = 0, const char* into = "YARD") {
    w.add_combat_unit(x, y, owner, mcv_profile(into));
    return static_cast<int>(w.units_.size()) - 1;
  }
  // Size and strength come from the world's own type table, so a structure starts at full health;
  // tests lower it afterwards.
  int add(int type, int x, int y, int owner = 0) {
    const BuildingTypeDef& t = w.building_types()[static_cast<std::size_t>(type)];
    return w.add_building(type, x, y, t.foundation_w, t.foundation_h, owner, t.strength, 0, 0,
                          true, 0, false);
  }
  // The packing set-up of a skirmish with redeploys on.
  void arm_undeploy() {
    // Packing needs both switches as well as a vehicle profile for the yard's type. The refusal
    // test takes these away one at a time.
    w.skirmish_session_ = true;
    w.mcv_redeploys_ = true;
    w.set_undeploy_unit(kMcvYard, mcv_profile());
    w.set_undeploy_unit(kSmallYard, mcv_profile("SMALLYARD"));
  }
  // Leaves out units that are already dying, so the count reflects units still in play.
  int live_units() const {
    int n = 0;
    for (const Unit& u : w.units()) n += u.alive_not_dying() ? 1 : 0;
    return n;
  }
};

TEST(McvDeploy, OnlyLiveFreeVehiclesWithAKnownStructureAreMcvs) {
  McvWorld m;
  const int mcv = m.add_mcv(5, 5);
  const int unknown = m.add_mcv(7, 5, 0, "NOPE");
  const int carried = m.add_mcv(9, 5);
  // Any valid unit index serves as a carrier here; what matters is that it is not negative.
  m.unit(carried).carrier = unknown;
  const int dying = m.add_mcv(11, 5);
  m.unit(dying).death_clock = 0.2;
  EXPECT_TRUE(m.w.is_mcv(mcv));
  EXPECT_FALSE(m.w.is_mcv(unknown));
  EXPECT_FALSE(m.w.is_mcv(carried));
  EXPECT_FALSE(m.w.is_mcv(dying));
  EXPECT_FALSE(m.w.is_mcv(-1));
  EXPECT_FALSE(m.w.is_mcv(99));
}

// A 4 by 4 yard has its corner one cell up and left of the vehicle, so (10, 10) gives corner (9,
// 9) and covers 9 to 12 both ways. A 2 by 2 yard has its corner on the vehicle's own cell.
TEST(McvDeploy, TheFitTestCentresLargeFoundationsAndIgnoresTheVehicleItself) {
  McvWorld m;
  const int mcv = m.add_mcv(10, 10);
  int left = 0;
  int top = 0;
  EXPECT_TRUE(m.w.can_deploy_at(mcv, 10, 10, left, top));
  EXPECT_EQ(left, 9);
  EXPECT_EQ(top, 9);
  const int small = m.add_mcv(20, 20, 0, "SMALLYARD");
  EXPECT_TRUE(m.w.can_deploy_at(small, 20, 20, left, top));
  EXPECT_EQ(left, 20);
  EXPECT_EQ(top, 20);
  // Another unit in the footprint blocks it; the corner is still reported.
  m.w.add_unit(12, 12, "U", 0);
  EXPECT_FALSE(m.w.can_deploy_at(mcv, 10, 10, left, top));
  EXPECT_EQ(left, 9);
  EXPECT_EQ(top, 9);
  // Off the map's edge nothing fits.
  EXPECT_FALSE(m.w.can_deploy_at(mcv, 28, 10, left, top));
  // The copy of the grid is private: the vehicle still holds its cell.
  EXPECT_EQ(m.w.occ_.at(10, 10), mcv);
}

TEST(McvDeploy, AVehicleThatFitsWhereItStandsDeploysThereWithItsCornerUpAndLeft) {
  McvWorld m;
  const int mcv = m.add_mcv(10, 10);
  // Gives the vehicle a target, so the check below shows that the order clears it.
  m.unit(mcv).target_unit = 4;
  ASSERT_TRUE(m.w.order_deploy_mcv(mcv));
  EXPECT_TRUE(m.w.deploy_any_);
  // State 1 means deploying on the spot, 2 means driving to another cell first, and 0 means no
  // deployment under way.
  EXPECT_EQ(m.unit(mcv).mcv_state, 1);
  EXPECT_EQ(m.unit(mcv).target_unit, -1);
  m.w.step_deploy(kFrame);  // the default facing already is the default deploy facing
  ASSERT_EQ(m.w.buildings_.size(), 1u);
  const Building& b = m.building(0);
  EXPECT_EQ(b.type, kMcvYard);
  EXPECT_EQ(b.cell_x, 9);
  EXPECT_EQ(b.cell_y, 9);
  EXPECT_EQ(b.width, 4);
  EXPECT_EQ(b.height, 4);
  EXPECT_EQ(b.house, 0);
  EXPECT_EQ(b.strength, 1000);
  EXPECT_EQ(b.armor, 3);
  EXPECT_EQ(b.sight, 5);
  EXPECT_EQ(b.state, kBuildingComplete);  // no build-up time listed
  EXPECT_FALSE(b.ai_repairable);          // house 0 is a person's
  EXPECT_FALSE(m.unit(mcv).alive);
  EXPECT_TRUE(m.unit(mcv).remove_pending);
  // The vehicle is taken away without a death running, so it vanishes into the yard instead of
  // being destroyed.
  EXPECT_EQ(m.unit(mcv).death_clock, -1.0);
  EXPECT_EQ(m.w.occ_.at(10, 10), -1);
  EXPECT_FALSE(m.w.walkable(12, 12));
  const std::vector<DeployEvent> events = m.w.take_deploy_events();
  ASSERT_EQ(events.size(), 1u);
  // The fields are the kind, the vehicle, the building and the house. Kind 0 is a finished
  // deployment, 1 a failed one and 2 a yard packed into a vehicle.
  EXPECT_EQ(events[0], (DeployEvent{0, mcv, 0, 0}));
  // Taking the events empties the list, so each is handed out once.
  EXPECT_TRUE(m.w.take_deploy_events().empty());
}

TEST(McvDeploy, TheVehicleTurnsToTheDeployFacingFirst) {
  McvWorld m;
  m.w.lookup_types_[kMcvYard].deploy_facing = 0;  // north
  const int mcv = m.add_mcv(10, 10);
  m.unit(mcv).turn_rate = 65536.0;  // a turn a second: 4369 a frame
  ASSERT_TRUE(m.w.order_deploy_mcv(mcv));
  // From 32768 it takes eight frames to reach 0; the eighth ends the turn exactly.
  for (int f = 1; f <= 7; ++f) {
    m.w.step_deploy(kFrame);
    ASSERT_TRUE(m.w.buildings_.empty()) << f;
    // The turret must turn along with the hull during the whole turn.
    EXPECT_EQ(m.unit(mcv).turret_facing, m.unit(mcv).body_facing);
  }
  // Seven steps of about 4369 leave roughly 2185, less than a full step, so the next frame lands
  // on 0 instead of passing it.
  EXPECT_NEAR(m.unit(mcv).body_facing, 32768.0 - 7 * 65536.0 / 15, 1e-6);
  m.w.step_deploy(kFrame);
  ASSERT_EQ(m.w.buildings_.size(), 1u);
  EXPECT_EQ(m.unit(mcv).body_facing, 0.0);
}

TEST(McvDeploy, AVehicleWithoutTurnRateTurnsInOneFrame) {
  McvWorld m;
  m.w.lookup_types_[kMcvYard].deploy_facing = 64;  // east
  const int mcv = m.add_mcv(10, 10);
  // With no turn rate a gradual turn would never end, so the facing is set at once: 64 * 256 =
  // 16384.
  m.unit(mcv).turn_rate = 0;
  ASSERT_TRUE(m.w.order_deploy_mcv(mcv));
  m.w.step_deploy(kFrame);
  EXPECT_EQ(m.unit(mcv).body_facing, 64 * 256.0);
  EXPECT_EQ(m.w.buildings_.size(), 1u);
}

// A facing outside the byte circle is taken modulo 256 both ways: the vehicle still ends its
// turn, and a packed vehicle faces the same way.
TEST(McvDeploy, AnUnmaskedDeployFacingIsTakenOnTheByteCircle) {
  McvWorld m;
  m.arm_undeploy();
  // 320 is 64 after wrapping. Unwrapped it would give 81920, beyond the 65536 of a full circle,
  // and the vehicle could never reach it.
  m.w.lookup_types_[kMcvYard].deploy_facing = 256 + 64;
  const int mcv = m.add_mcv(10, 10);
  m.unit(mcv).turn_rate = 0;
  ASSERT_TRUE(m.w.order_deploy_mcv(mcv));
  m.w.step_deploy(kFrame);
  ASSERT_EQ(m.w.buildings_.size(), 1u);
  EXPECT_EQ(m.unit(mcv).body_facing, 64 * 256.0);
  ASSERT_TRUE(m.w.begin_sell(0, 0, false));
  ASSERT_EQ(m.w.units_.size(), 2u);
  EXPECT_EQ(m.unit(1).body_facing, 64 * 256.0);
}

// From (10, 8) the yard covers rows 7 to 10 and clears the post in row 11. The order stores that
// cell and a path to it, and the yard is placed once the vehicle has arrived and turned.
TEST(McvDeploy, ABlockedVehicleDrivesTwoCellsNorthAndDeploysOnArrival) {
  McvWorld m;
  const int mcv = m.add_mcv(10, 10);
  m.add(kPost, 9, 11);  // in the footprint at (10, 10) and at (10, 9), not at (10, 8)
  int left = 0;
  int top = 0;
  ASSERT_FALSE(m.w.can_deploy_at(mcv, 10, 10, left, top));
  ASSERT_FALSE(m.w.can_deploy_at(mcv, 10, 9, left, top));
  ASSERT_TRUE(m.w.can_deploy_at(mcv, 10, 8, left, top));
  ASSERT_TRUE(m.w.order_deploy_mcv(mcv));
  EXPECT_EQ(m.unit(mcv).mcv_state, 2);
  EXPECT_EQ(m.unit(mcv).mcv_x, 10);
  EXPECT_EQ(m.unit(mcv).mcv_y, 8);
  ASSERT_FALSE(m.unit(mcv).path.empty());
  EXPECT_EQ(m.unit(mcv).path.back(), (Cellxy{10, 8}));
  int frames = 0;
  // The post is already building 0, so the yard makes two. The frame cap keeps a vehicle that
  // never arrives from hanging the test.
  while (m.w.buildings_.size() < 2 && frames < 300) {
    m.w.step(kFrame);
    ++frames;
  }
  ASSERT_EQ(m.w.buildings_.size(), 2u) << "no deploy after " << frames << " frames";
  EXPECT_EQ(m.building(1).cell_x, 9);
  EXPECT_EQ(m.building(1).cell_y, 7);
  EXPECT_TRUE(m.unit(mcv).remove_pending);
  const std::vector<DeployEvent> events = m.w.take_deploy_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (DeployEvent{0, mcv, 1, 0}));
}

TEST(McvDeploy, NoRoomAnywhereQueuesOneCannotDeployEvent) {
  McvWorld m(3);  // a 4 by 4 yard fits nowhere on a 3 by 3 map
  const int mcv = m.add_mcv(1, 1);
  EXPECT_FALSE(m.w.order_deploy_mcv(mcv));
  // The flag is raised even though the order failed, since there is now an event to collect.
  EXPECT_TRUE(m.w.deploy_any_);
  EXPECT_EQ(m.unit(mcv).mcv_state, 0);
  const std::vector<DeployEvent> events = m.w.take_deploy_events();
  ASSERT_EQ(events.size(), 1u);
  // No yard was made, so the building index is -1; the vehicle survives and can be ordered again.
  EXPECT_EQ(events[0], (DeployEvent{1, mcv, -1, 0}));
  EXPECT_TRUE(m.unit(mcv).alive);
}

// Unlike a lack of room, these refusals are silent: no event is queued and the deploy flag stays
// down. The cases are a frozen vehicle, one in the air, one with no structure to become, and two
// indices outside the list.
TEST(McvDeploy, OrdersAreRefusedForUnitsThatCannotDeploy) {
  McvWorld m;
  const int busy = m.add_mcv(5, 5);
  m.unit(busy).frozen = true;
  const int flying = m.add_mcv(5, 15);
  m.unit(flying).flier = true;
  m.unit(flying).altitude = 300;
  const int tank = m.add_mcv(15, 15, 0, "");
  for (const int u : {busy, flying, tank, -1, 50}) EXPECT_FALSE(m.w.order_deploy_mcv(u)) << u;
  EXPECT_FALSE(m.w.deploy_any_);
  EXPECT_TRUE(m.w.take_deploy_events().empty());
}

TEST(McvDeploy, AVehicleMovedAwayWhileDrivingToItsCellStopsDeploying) {
  McvWorld m;
  const int mcv = m.add_mcv(10, 10);
  m.add(kPost, 9, 11);
  ASSERT_TRUE(m.w.order_deploy_mcv(mcv));
  ASSERT_EQ(m.unit(mcv).mcv_state, 2);
  // The new order replaces the path to the deploy cell. The next step must notice this and drop
  // the deployment, or a yard would appear wherever the vehicle ends up.
  m.w.order_unit_move(mcv, 20, 20);
  m.w.step(kFrame);
  EXPECT_EQ(m.unit(mcv).mcv_state, 0);
  // Runs long enough for a late deployment to show itself; the one building left is the post.
  for (int f = 0; f < 200; ++f) m.w.step(kFrame);
  EXPECT_EQ(m.w.buildings_.size(), 1u);
  EXPECT_TRUE(m.unit(mcv).alive);
  EXPECT_TRUE(m.w.take_deploy_events().empty());
}

TEST(McvDeploy, AVehicleMovedOffWhileTurningInPlaceStopsDeploying) {
  McvWorld m;
  m.w.lookup_types_[kMcvYard].deploy_facing = 0;
  const int mcv = m.add_mcv(10, 10);
  // At 15 frames a second this is 256 a frame, so the half turn takes 128 frames and is far from
  // done when the path appears.
  m.unit(mcv).turn_rate = 3840;
  ASSERT_TRUE(m.w.order_deploy_mcv(mcv));
  m.unit(mcv).path = {{10, 10}, {11, 10}};
  // One step of the path is still ahead, which marks the vehicle as moving.
  m.unit(mcv).path_step = 1;
  m.w.step_deploy(kFrame);
  EXPECT_EQ(m.unit(mcv).mcv_state, 0);
  EXPECT_TRUE(m.w.take_deploy_events().empty());
}

TEST(McvDeploy, ACellTakenWhileTurningGivesACannotDeployEvent) {
  McvWorld m;
  m.w.lookup_types_[kMcvYard].deploy_facing = 0;
  const int mcv = m.add_mcv(10, 10);
  m.unit(mcv).turn_rate = 3840;
  ASSERT_TRUE(m.w.order_deploy_mcv(mcv));
  m.w.step_deploy(kFrame);
  // The unit lands inside the footprint after the order was accepted. The turn has barely begun by
  // the next step, so the room must be tested again while turning, not just at its end.
  m.w.add_unit(11, 11, "U", 0);
  m.w.step_deploy(kFrame);
  EXPECT_EQ(m.unit(mcv).mcv_state, 0);
  const std::vector<DeployEvent> events = m.w.take_deploy_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, 1);
}

// The yard gets its full strength times the vehicle's health ratio. 1 of 3000 works out at a third
// of a point and is raised to 1. A vehicle with a maximum of 0 has no ratio, so the yard starts at
// full strength.
TEST(McvDeploy, TheYardKeepsTheVehiclesHealthRatioAndAtLeastOnePoint) {
  struct Case {
    int max;
    int health;
    int yard;
  } const cases[] = {{1000, 500, 500}, {1000, 1000, 1000}, {3000, 1, 1}, {1000, 999, 999},
                     {0, 0, 1000}};
  for (const Case& c : cases) {
    McvWorld m;
    const int mcv = m.add_mcv(10, 10);
    m.unit(mcv).max_strength = c.max;
    m.unit(mcv).strength = c.health;
    // Calls the last stage directly, skipping the order and the turn.
    m.w.finish_deploy(mcv);
    ASSERT_EQ(m.w.buildings_.size(), 1u) << c.max << "/" << c.health;
    EXPECT_EQ(m.building(0).strength, c.yard) << c.max << "/" << c.health;
    EXPECT_EQ(m.building(0).max_strength, 1000);
  }
}

TEST(McvDeploy, AListedBuildUpTimeBuildsTheYardUpAndComputerHousesMayRepairIt) {
  McvWorld m;
  // The list is indexed by building type, and entry 0 is the yard.
  m.w.buildup_totals_ = {2.5};
  // Each house has one bit, and the value 1 sets just that of house 0.
  m.w.human_mask_ = 1;  // house 1 takes no person's orders
  const int mcv = m.add_mcv(10, 10, 1);
  m.w.finish_deploy(mcv);
  ASSERT_EQ(m.w.buildings_.size(), 1u);
  EXPECT_EQ(m.building(0).state, kBuildingUp);
  EXPECT_EQ(m.building(0).buildup_duration, 2.5);
  EXPECT_TRUE(m.building(0).ai_repairable);
  EXPECT_EQ(m.w.take_deploy_events()[0], (DeployEvent{0, mcv, 0, 1}));
}

// The last stage checks for itself that the unit can deploy, so a wrong index or an ordinary tank
// passes through without effect.
TEST(McvDeploy, FinishingAUnitThatIsNoMcvChangesNothing) {
  McvWorld m;
  const int tank = m.add_mcv(10, 10, 0, "");
  m.w.finish_deploy(tank);
  m.w.finish_deploy(-3);
  EXPECT_TRUE(m.w.buildings_.empty());
  EXPECT_TRUE(m.unit(tank).alive);
  EXPECT_TRUE(m.w.take_deploy_events().empty());
}

TEST(McvUndeploy, AYardAtAQuarterHealthPacksIntoAVehicleAtAQuarterHealth) {
  McvWorld m;
  m.arm_undeploy();
  m.w.lookup_types_[kMcvYard].deploy_facing = 96;
  const int yard = m.add(kMcvYard, 10, 10);
  // 250 of 1000 is a quarter, and the same share of the vehicle's 1000 points gives 250 again.
  m.building(yard).strength = 250;
  ASSERT_TRUE(m.w.begin_sell(yard, 0, false));
  ASSERT_EQ(m.w.units_.size(), 1u);
  const Unit& u = m.unit(0);
  EXPECT_EQ(u.cell_x, 11);  // one cell right and down of a large yard's corner
  EXPECT_EQ(u.cell_y, 11);
  EXPECT_EQ(u.house, 0);
  EXPECT_EQ(u.max_strength, 1000);
  EXPECT_EQ(u.strength, 250);
  EXPECT_EQ(u.body_facing, 96 * 256.0);
  EXPECT_EQ(u.turret_facing, 96 * 256.0);
  EXPECT_EQ(u.deploys_into, kMcvYard);
  EXPECT_TRUE(building_sold(m.building(yard)));
  // The list may still be empty because nobody has been paid; the player gets the vehicle in place
  // of the money.
  EXPECT_TRUE(m.w.house_credits_.empty() || m.w.house_credits_[0] == 0.0);  // no refund
  const std::vector<DeployEvent> events = m.w.take_deploy_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (DeployEvent{2, 0, yard, 0}));
}

TEST(McvUndeploy, ASmallYardPacksOnItsCornerAndHealthNeverDropsBelowOne) {
  McvWorld m;
  m.arm_undeploy();
  const int yard = m.add(kSmallYard, 10, 10);
  m.building(yard).strength = 0;
  // The order of a sale matters: the yard must leave the grid before the vehicle is placed, so
  // packing a yard that still stands fails while the sale succeeds.
  EXPECT_FALSE(m.w.try_undeploy(yard));  // standing, it still covers the cell
  ASSERT_TRUE(m.w.begin_sell(yard, 0, false));
  ASSERT_EQ(m.w.units_.size(), 1u);
  EXPECT_EQ(m.unit(0).cell_x, 10);
  EXPECT_EQ(m.unit(0).cell_y, 10);
  EXPECT_EQ(m.unit(0).strength, 1);
  EXPECT_EQ(m.unit(0).body_facing, 128 * 256.0);  // the default deploy facing
}

// Each refusal leaves the sale to pay as for any other structure of the same cost.
TEST(McvUndeploy, RefusedPackingPaysLikeAnyOtherSale) {
  struct Case {
    const char* what;
    void (*setup)(McvWorld&, int yard);
  } const cases[] = {
      {"redeploys off", [](McvWorld& m, int) { m.w.mcv_redeploys_ = false; }},
      {"not a skirmish", [](McvWorld& m, int) { m.w.skirmish_session_ = false; }},
      {"no packing flag", [](McvWorld& m, int) { m.w.lookup_types_[kMcvYard].undeploys = false; }},
      {"not listed",
       [](McvWorld& m, int) {
         // The two lists run in parallel, so they have to be cleared together.
         m.w.undeploy_types_.clear();
         m.w.undeploy_units_.clear();
       }},
      {"cell taken", [](McvWorld& m, int) { m.w.add_unit(11, 11, "U", 0); }},
  };
  McvWorld base;
  const int dome = base.add(kDome, 3, 3);
  ASSERT_TRUE(base.w.begin_sell(dome, 0, false));
  // The dome costs 1000 like the yard, so its payment is what each refused packing must pay.
  const double paid = base.w.house_credits_.at(0);
  ASSERT_GT(paid, 0.0);
  for (const Case& c : cases) {
    McvWorld m;
    m.arm_undeploy();
    const int yard = m.add(kMcvYard, 10, 10);
    c.setup(m, yard);
    // Counted after the set-up, because the last case adds a unit on the cell (11, 11) where the
    // vehicle would appear.
    const int before = m.live_units();
    ASSERT_TRUE(m.w.begin_sell(yard, 0, false)) << c.what;
    EXPECT_EQ(m.w.house_credits_.at(0), paid) << c.what;
    EXPECT_EQ(m.live_units(), before) << c.what;
    EXPECT_TRUE(m.w.take_deploy_events().empty()) << c.what;
  }
}

// The set-up allows packing, so the computer-run house is what rules it out, and the sale pays
// money instead.
TEST(McvUndeploy, AComputerPlayersYardNeverPacksUp) {
  McvWorld m;
  m.arm_undeploy();
  m.w.enable_ai_house(1, AiHouseConfig{});
  const int yard = m.add(kMcvYard, 10, 10, 1);
  EXPECT_FALSE(m.w.try_undeploy(yard));
  ASSERT_TRUE(m.w.begin_sell(yard, 1, false));
  EXPECT_TRUE(m.w.units_.empty());
  EXPECT_TRUE(m.w.take_deploy_events().empty());
  EXPECT_GT(m.w.house_credits_.at(1), 0.0);
}

// The two corner shifts cancel out: the vehicle at (10, 10) makes a yard at (9, 9), which packs
// back to (10, 10). The health of 600 survives both ways.
TEST(McvUndeploy, ADeployedYardPacksBackIntoTheSameVehicle) {
  McvWorld m;
  m.arm_undeploy();
  const int mcv = m.add_mcv(10, 10);
  m.unit(mcv).strength = 600;
  ASSERT_TRUE(m.w.order_deploy_mcv(mcv));
  m.w.step_deploy(kFrame);
  ASSERT_EQ(m.w.buildings_.size(), 1u);
  EXPECT_EQ(m.building(0).strength, 600);
  ASSERT_TRUE(m.w.begin_sell(0, 0, false));
  // The first vehicle's record is still in the list, marked for removal, so the new one has index
  // 1.
  ASSERT_EQ(m.w.units_.size(), 2u);
  EXPECT_EQ(m.unit(1).cell_x, 10);
  EXPECT_EQ(m.unit(1).cell_y, 10);
  EXPECT_EQ(m.unit(1).strength, 600);
  EXPECT_TRUE(m.w.is_mcv(1));
}

// Types and profiles are parallel lists. Registering a listed type again overwrites its profile in
// place and must neither add an entry nor change the order.
TEST(McvUndeploy, RegistrationReplacesTheProfileOfAListedType) {
  McvWorld m;
  UnitCombat a = mcv_profile();
  a.strength = 10;
  UnitCombat b = mcv_profile();
  b.strength = 20;
  m.w.set_undeploy_unit(kMcvYard, a);
  m.w.set_undeploy_unit(kSmallYard, a);
  m.w.set_undeploy_unit(kMcvYard, b);
  EXPECT_EQ(m.w.undeploy_types_, (std::vector<std::int32_t>{kMcvYard, kSmallYard}));
  ASSERT_EQ(m.w.undeploy_units_.size(), 2u);
  EXPECT_EQ(m.w.undeploy_units_[0].strength, 20);
  EXPECT_EQ(m.w.undeploy_units_[1].strength, 10);
}

// House 0 starts with everything revealed, so each shrouded cell found later comes from the call
// under test.
struct ShroudWorld {
  qv7assets::MapFile map = flat_map(12, 12);
  World w{map};
  ShroudWorld() {
    w.enable_shroud(true);
    w.reveal_all_house(0);
  }
  // Counts the cells holding 0, which stands for shroud in both the explored and the visible grid.
  int cleared(const std::vector<std::uint8_t>& grid) const {
    int n = 0;
    for (std::uint8_t c : grid) n += c == 0 ? 1 : 0;
    return n;
  }
};

TEST(Reshroud, RadiusZeroClearsExactlyTheCentreCell) {
  ShroudWorld s;
  s.w.reshroud_area(0, 5, 6, 0);
  EXPECT_EQ(s.cleared(s.w.explored_[0]), 1);
  EXPECT_EQ(s.cleared(s.w.visible_[0]), 1);
  EXPECT_FALSE(s.w.explored_at(0, 5, 6));
  EXPECT_FALSE(s.w.visible_at(0, 5, 6));
  EXPECT_TRUE(s.w.explored_at(0, 6, 6));
}

// A cell belongs when dx * dx + dy * dy is at most the squared radius: radius 2 gives 13 cells, of
// which 6 remain at the corner (0, 0). The radius of a million covers all 144 cells, and its
// square does not fit in 32 bits. From x = -3 a radius of 2 reaches only -1, so nothing changes.
TEST(Reshroud, TheCircleKeepsToTheRadiusAndTheMap) {
  struct Case {
    int x, y, radius, cells;
  } const cases[] = {
      {5, 5, 1, 5}, {5, 5, 2, 13}, {0, 0, 2, 6}, {11, 11, 1, 3}, {5, 5, 1000000, 144},
      {5, 5, -1, 0}, {-3, 5, 2, 0},
  };
  for (const Case& c : cases) {
    ShroudWorld s;
    s.w.reshroud_area(0, c.x, c.y, c.radius);
    EXPECT_EQ(s.cleared(s.w.explored_[0]), c.cells) << c.x << "," << c.y << " r" << c.radius;
    EXPECT_EQ(s.cleared(s.w.visible_[0]), c.cells) << c.x << "," << c.y << " r" << c.radius;
  }
}

TEST(Reshroud, RevealedMapsAndUnknownHousesAreLeftAlone) {
  ShroudWorld s;
  s.w.map_reveal_.assign(3, 0);
  // Marks house 0 as having the map revealed, which makes the call leave its grids alone.
  s.w.map_reveal_[0] = 1;
  s.w.reshroud_area(0, 5, 5, 3);
  EXPECT_EQ(s.cleared(s.w.explored_[0]), 0);
  // Houses 7 and -1 do not exist here, so these calls must return before indexing any grid.
  s.w.reshroud_area(7, 5, 5, 3);
  s.w.reshroud_area(-1, 5, 5, 3);
  EXPECT_EQ(s.cleared(s.w.explored_[1]), 144);  // house 1 never saw anything
}

}  // namespace
}  // namespace qv7engine::testing
