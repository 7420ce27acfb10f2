/*
 * Checks the starting force of a house: its construction vehicle, then tanks and infantry bought
 * from a budget, and the settings that let construction yards pack up again. A rules text goes
 * through the parser into the spawn call, which adds units to the world, lists their names in a
 * log and advances a random generator. Tests compare that log and, where drawing or searching
 * matters, the exact generator state, so an extra or missing step shows up even if the units look
 * right.
 */
#include "game/skirmish/start_force.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "game/rules/unit_resolve.h"
#include "tests/game/skirmish/setup_fixture.h"

namespace start_force_test {

using qv7engine::GfRng;
using qv7engine::World;
using Names = std::vector<std::string>;
using namespace qv7engine::testing;

constexpr int kX = 40, kY = 40;
// A fixed seed lets the tests replay the generator beside the code and predict draws, directions
// and step counts.
constexpr std::uint32_t kSeed = 12345;
// The eight neighbours, clockwise from straight up, with y growing downwards. A drawn number from
// 0 to 7 indexes both tables, so their order must match the one used for placing.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Two construction vehicles, a tank and a heavy tank, two infantry: K = 4, S = 1900, A = 475.
constexpr const char* kRules = R"(
[General]
BaseUnit=AMCV,SMCV
[VehicleTypes]
1=AMCV
2=SMCV
3=MTNK
4=HTNK
[InfantryTypes]
1=E1
2=E2
[AMCV]
Owner=Americans,British
Cost=3000
Speed=6
ROT=5
Turret=no
[SMCV]
Owner=Russians
Cost=3000
[MTNK]
Owner=Americans
Cost=700
TechLevel=2
Speed=6
ROT=5
Turret=yes
[HTNK]
Owner=Russians
Cost=1000
TechLevel=3
[E1]
Owner=Americans,Russians,Koreans
Cost=100
TechLevel=1
Speed=4
[E2]
Owner=Russians
Cost=100
TechLevel=1
)";

// Advances a generator state by n steps, to say how many steps a spawn is expected to have used.
std::uint32_t steps(std::uint32_t s, int n) {
  for (int i = 0; i < n; ++i) s = GfRng::next(s);
  return s;
}

class StartForce : public ::testing::Test {
 protected:
  // The spawn reads both the parsed text and the rules made from it, so they are always replaced
  // together.
  void use_rules(const char* text) {
    ini_ = qv7assets::Ini::parse(text);
    rules_ = qv7assets::Rules::load(ini_);
  }
  // Returns the construction vehicle's unit index, or -1 when the country has none. The generator
  // is not reset between calls, so a second spawn goes on from the first one's state.
  int spawn(const std::string& country, int count, int tech = 10, int house = 0, int x = kX,
            int y = kY) {
    return gf_spawn_start_force(world_, ini_, rules_, house, country, x, y, count, tech, rng_, &log_);
  }
  int units_of(const std::string& type) const {
    int n = 0;
    for (const qv7engine::Unit& u : world_.units()) n += u.type_name == type;
    return n;
  }

  qv7assets::MapFile map_ = flat_map(80, 80);
  World world_{map_};
  qv7assets::Ini ini_ = qv7assets::Ini::parse(kRules);
  qv7assets::Rules rules_ = qv7assets::Rules::load(ini_);
  GfRng rng_{kSeed};
  Names log_;
};

TEST(GfTokens, SplitTrimAndUpperCaseUpToTheComment) {
  // Everything from the semicolon on is cut before splitting, empty pieces vanish, and only the
  // outer white space is trimmed: "a b" keeps its inner space.
  const std::vector<std::pair<const char*, Names>> cases = {
      {" amcv , smcv ;comment, xmcv", {"AMCV", "SMCV"}},
      {",,", {}},
      {"", {}},
      {"\t\r\n", {}},
      {"a b,\vc\f", {"A B", "C"}},
      {"one;two,three", {"ONE"}},
      {"Americans,", {"AMERICANS"}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(qv7engine::gf_tokens(text), want) << text;
}

// Buying goes on while the sum is below its limit, so the last purchase may overshoot. Four tanks
// cost 2800, still under 2850, so a fifth makes 3500. That leaves 775 for infantry: after seven
// 700 is spent, so an eighth joins.
TEST_F(StartForce, AmericansGetTheirVehicleAndNineUnitsWorthOfForce) {
  const int mcv = spawn("Americans", 10);
  ASSERT_EQ(mcv, 0);
  // Budget 9 x 475 = 4275, two thirds (2850) on tanks at 700, the rest on infantry at 100.
  const Names want = {"AMCV", "MTNK", "MTNK", "MTNK", "MTNK", "MTNK", "E1", "E1",
                      "E1",   "E1",   "E1",   "E1",   "E1",   "E1"};
  EXPECT_EQ(log_, want);
  ASSERT_EQ(world_.units().size(), want.size());
  const qv7engine::Unit& v = world_.units()[0];
  EXPECT_EQ(std::make_pair(v.cell_x, v.cell_y), std::make_pair(kX, kY));
  EXPECT_EQ(v.type_name, "AMCV");
  std::vector<std::pair<int, int>> cells;
  for (const qv7engine::Unit& u : world_.units()) {
    EXPECT_EQ(u.house, 0);
    cells.emplace_back(u.cell_x, u.cell_y);
  }
  // After sorting, equal cells are neighbours, so a single pass finds any shared one.
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end()) << "two units share a cell";
}

TEST_F(StartForce, VehicleAndInfantryProfilesCarryTheirRulesSpeedTurnAndTurret) {
  spawn("Americans", 10);
  ASSERT_EQ(world_.units().size(), 14u);
  // Speed 6: trunc(6 x 256 / 100) = 15 sixteenths of 15/256; Speed 4: 10.
  const qv7engine::Unit& mcv = world_.units()[0];
  EXPECT_TRUE(mcv.vehicle);
  EXPECT_EQ(mcv.turn_rate, 5 * 3840.0);
  EXPECT_EQ(mcv.speed, 15 * 15.0 / 256);
  const qv7engine::Unit& tank = world_.units()[1];
  EXPECT_TRUE(tank.vehicle);
  EXPECT_EQ(tank.speed, 15 * 15.0 / 256);
  const qv7engine::Unit& rifle = world_.units()[13];
  EXPECT_EQ(rifle.type_name, "E1");
  EXPECT_FALSE(rifle.vehicle);
  EXPECT_EQ(rifle.speed, 10 * 15.0 / 256);
}

// The average price counts types of every owner, so it stays at 475 for Koreans. After 47 infantry
// 4700 is spent, still below 4750, which lets a 48th in.
TEST_F(StartForce, ACountryOnNoVehiclesOwnerListSpendsTheWholeCountOnItsForce) {
  EXPECT_EQ(spawn("Koreans", 10), -1);
  // No vehicle: 10 x 475 = 4750 on the only candidate, infantry at 100 (the vehicle share too).
  EXPECT_EQ(log_, Names(48, "E1"));
}

TEST_F(StartForce, UnitCountsOfOneAndZeroGiveTheVehicleAlone) {
  for (int count : {1, 0, -5}) {
    SCOPED_TRACE(count);
    World w(map_);
    log_.clear();
    // The country is written in lower case on purpose: owner names match regardless of case. A
    // count of 1 is used up by the vehicle, and lower counts do not take it away.
    EXPECT_EQ(gf_spawn_start_force(w, ini_, rules_, 1, "russians", kX, kY, count, 10, rng_, &log_), 0);
    EXPECT_EQ(log_, Names{"SMCV"});
    EXPECT_EQ(w.units().size(), 1u);
  }
}

TEST_F(StartForce, FreeUnitsCountOneAndStopAtSixtyFour) {
  // K = 3 (FREE, HIGH, LOW), S = 3000, A = 1000: budget 9000 that free units never reach. The
  // types above or below the tech level count but are not drawn; E1 may not start and GONE has
  // no section.
  use_rules(R"(
[VehicleTypes]
1=AMCV
2=FREE
3=HIGH
4=LOW
[InfantryTypes]
1=E1
2=GONE
[AMCV]
Owner=Americans
[FREE]
Owner=Americans
Cost=0
TechLevel=1
[HIGH]
Owner=Americans
Cost=1000
TechLevel=11
[LOW]
Owner=Americans
Cost=2000
TechLevel=-1
[E1]
Owner=Americans
Cost=100000
TechLevel=1
AllowedToStartInMultiplayer=no
)");
  EXPECT_EQ(spawn("Americans", 10), 0);
  // One construction vehicle and 64 free units; without the cap the buying would never end, as the
  // sum stays at 0.
  Names want(65, "FREE");
  want[0] = "AMCV";
  EXPECT_EQ(log_, want);
}

TEST_F(StartForce, ATypeListedTwiceCountsTwiceButIsDrawnFromOneEntry) {
  // K = 4 (MTNK twice, LTNK, E1), S = 2200, A = 550: a count of 5 buys 2200, 1466 on vehicles.
  use_rules(R"(
[VehicleTypes]
1=AMCV
2=MTNK
3=LTNK
4=mtnk
[InfantryTypes]
1=E1
[AMCV]
Owner=Americans
[MTNK]
Owner=Americans
Cost=700
[LTNK]
Owner=Americans
Cost=700
[E1]
Owner=Americans
Cost=100
)");
  // Vehicles stop at the first sum not below 1466: 700, 1400, then 2100, so three are bought. The
  // remaining 100 pays for one infantry.
  EXPECT_EQ(spawn("Americans", 5), 0);
  // The vehicle stands on its free start cell (no step); each start unit takes one step for its
  // draw and one for a direct hit at radius 4.
  Names want = {"AMCV"};
  std::uint32_t s = kSeed;
  // The two steps must stay in this order, draw first and placement second. MTNK counts twice in
  // the average but is one of only two choices here, hence the remainder by 2.
  for (int i = 0; i < 3; ++i) {
    s = GfRng::next(s);
    want.push_back((s >> 8) % 2 == 0 ? "MTNK" : "LTNK");
    s = GfRng::next(s);
  }
  want.push_back("E1");
  EXPECT_EQ(log_, want);
  // Four bought units at two steps each; the infantry draw steps too, though it has a single
  // candidate.
  EXPECT_EQ(rng_.state, steps(kSeed, 8));
}

TEST_F(StartForce, ABlockedStartCellSendsTheVehicleOneCellAwayInTheDrawnDirection) {
  world_.add_unit(kX, kY, "BLOCK", 0);
  EXPECT_EQ(spawn("Americans", 1), 1);
  // The direction is taken from the three bits above the lowest eight of the state after one step,
  // the same as draw(8) would give.
  const std::uint32_t d = (steps(kSeed, 1) >> 8) & 7;
  const qv7engine::Unit& v = world_.units()[1];
  EXPECT_EQ(std::make_pair(v.cell_x, v.cell_y), std::make_pair(kX + kDx[d], kY + kDy[d]));
  EXPECT_EQ(rng_.state, steps(kSeed, 1));
}

TEST_F(StartForce, ACrowdedMapStopsTheForceButServesLaterHouses) {
  for (int y = 0; y < world_.grid_h_; ++y)
    for (int x = 0; x < world_.grid_w_; ++x)
      if (x != kX || y != kY) block_cell(world_, x, y);
  // The start cell is the only open one: the vehicle takes it and nothing is left for the first
  // tank, whose failed search ends the buying.
  EXPECT_EQ(spawn("Americans", 10), 0);
  EXPECT_EQ(log_, Names{"AMCV"});
  // One draw, then radii 4 to 31 each with one step and eight jittered tries of four.
  EXPECT_EQ(rng_.state, steps(kSeed, 1 + 28 * (1 + 8 * 4)));
  // The next house's start is open again.
  world_.passable_.assign(world_.passable_.size(), 1);
  log_.clear();
  // The result is 1 because the first vehicle is still unit 0. A count of 2 gives a budget of 475,
  // and one tank at 1000 already goes past the whole of it, so no infantry follows.
  EXPECT_EQ(spawn("Russians", 2, 10, 1, 10, 10), 1);
  EXPECT_EQ(log_, (Names{"SMCV", "HTNK"}));
}

TEST_F(StartForce, ARedeployKeyReadsItsFirstCharacter) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"", true},       {"MCVRedeploys=no\n", false},   {"MCVRedeploys=0\n", false},
      {"MCVRedeploys=1\n", true}, {"MCVRedeploys=True\n", true}, {"MCVRedeploys=yes\n", true},
      {"MCVRedeploys=false\n", false}, {"MCVRedeploys=y\n", true}};
  for (const auto& [line, want] : cases) {
    SCOPED_TRACE(line);
    use_rules((std::string("[MultiplayerDialogSettings]\n") + line).c_str());
    // Starting from the opposite value proves that the call writes the switch in each case, also
    // when the key is absent and the default of true applies.
    world_.mcv_redeploys_ = !want;
    gf_arm_mcv(world_, qv7engine::BuildingAssets{}, rules_, false);
    EXPECT_EQ(world_.mcv_redeploys_, want);
  }
}

TEST_F(StartForce, ArmingKeepsBuildupTimesTheSkirmishSwitchAndVehicleUndeploysOnly) {
  qv7engine::BuildingAssets assets = setup_buildings();
  assets.art[1].buildup_seconds = 7.5;
  world_.buildup_totals_ = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  use_rules((std::string(kRules) + "[GACNST]\nUndeploysInto=AMCV\n[NACNST]\nUndeploysInto=E1\n"
                                   "[GAPOWR]\nUndeploysInto=NOSUCH\n[GAPILE]\nUndeploysInto=MTNK\n")
                .c_str());
  // The fourteen old build-up times must be replaced, not added to. Of the four UndeploysInto
  // entries just added, the infantry type and the unknown name are dropped.
  gf_arm_mcv(world_, assets, rules_, true);
  std::vector<double> want(assets.art.size(), 2.5);
  want[1] = 7.5;
  EXPECT_EQ(world_.buildup_totals_, want);
  EXPECT_TRUE(world_.skirmish_session_);
  // This list runs parallel to undeploy_units_: entry 0 belongs to building type 0 and entry 1 to
  // type 2, the one that turns into the tank with a turret.
  ASSERT_EQ(world_.undeploy_types_, (std::vector<std::int32_t>{0, 2}));
  const qv7engine::UnitCombat& mcv = world_.undeploy_units_[0];
  EXPECT_EQ(mcv.image, "AMCV");
  EXPECT_TRUE(mcv.vehicle);
  EXPECT_EQ(mcv.rot, 5);
  EXPECT_FALSE(mcv.has_turret);
  EXPECT_EQ(mcv.speed, 15 * 15.0 / 256);
  EXPECT_TRUE(world_.undeploy_units_[1].has_turret);
  // Arming again with false has to take the switch back, so a later game does not inherit it.
  gf_arm_mcv(world_, assets, rules_, false);
  EXPECT_FALSE(world_.skirmish_session_);
}

TEST(GfRngDraw, OneChoiceStillStepsAndManyTakeTheHighBits) {
  GfRng g{0};
  EXPECT_EQ(g.draw(1), 0u);
  EXPECT_EQ(g.state, 1013904223u);
  // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The lowest eight bits are
  // shifted out before the remainder because the low bits of such a generator repeat after short
  // cycles.
  const std::uint32_t next = 1013904223u * 1664525u + 1013904223u;
  EXPECT_EQ(g.draw(7), (next >> 8) % 7);
  EXPECT_EQ(g.state, next);
}

}  // namespace start_force_test
