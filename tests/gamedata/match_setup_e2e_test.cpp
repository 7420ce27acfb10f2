// The set-up of a launched match, stepped frame by frame: a start force's construction vehicle
// deploys into its yard, and a person's yard sold packs back into the vehicle.

#include <gtest/gtest.h>

#include <string>

#include "tests/gamedata/ability_match.h"

namespace match_setup_e2e_test {

using namespace qv7gamedata;

// What one run saw. A run that stops early leaves the remaining fields at their defaults, so the
// digest stays 0.
struct McvRun {
  bool deployed = false;
  bool repacked = false;
  std::string yard;
  std::string vehicle;
  int vehicle_health = 0;
  std::uint64_t digest = 0;
};

// Index of the first living construction vehicle of the house, or -1 when it has none.
int house_mcv(const Match& m, int house) {
  for (std::size_t i = 0; i < m.world->units().size(); ++i) {
    const qv7engine::Unit& u = m.world->units()[i];
    if (u.house == house && u.alive && m.world->is_mcv(int(i))) return int(i);
  }
  return -1;
}

// Index of the house's first standing yard, or -1. The state is tested besides the alive flag, so
// a destroyed yard does not count.
int house_yard(const Match& m, int house) {
  const auto& types = m.world->building_types();
  for (std::size_t i = 0; i < m.world->buildings().size(); ++i) {
    const qv7engine::Building& b = m.world->buildings()[i];
    if (b.house == house && b.alive && b.state != qv7engine::kBuildingDestroyed &&
        types[std::size_t(b.type)].construction_yard)
      return int(i);
  }
  return -1;
}

// Deploys house 0's vehicle, waits for the yard, sells it and waits for a vehicle again. Each wait
// steps single frames and ends at the first sighting or after 150 frames.
McvRun run_mcv(bool eight) {
  Match m = launch_match(eight);
  McvRun out;
  const int mcv = house_mcv(m, 0);
  EXPECT_GE(mcv, 0);
  if (mcv < 0) return out;
  EXPECT_TRUE(m.w().order_deploy_mcv(mcv));
  int yard = -1;
  for (int f = 0; f < 150 && yard < 0; ++f) {
    m.step(1);
    yard = house_yard(m, 0);
  }
  // A yard alone is not enough: the vehicle that was ordered must be gone too.
  out.deployed = yard >= 0 && !m.unit(mcv).alive;
  if (yard < 0) return out;
  out.yard = m.w().building_types()[std::size_t(m.w().buildings()[std::size_t(yard)].type)].name;
  m.step(60);  // the yard finishes building up
  EXPECT_EQ(m.w().buildings()[std::size_t(yard)].state, qv7engine::kBuildingComplete);
  EXPECT_TRUE(m.w().begin_sell(yard, 0, false));
  int again = -1;
  for (int f = 0; f < 150 && again < 0; ++f) {
    m.step(1);
    again = house_mcv(m, 0);
  }
  // The new vehicle counts only once the yard no longer stands.
  out.repacked = again >= 0 && house_yard(m, 0) < 0;
  if (again >= 0) {
    out.vehicle = m.unit(again).type_name;
    out.vehicle_health = m.unit(again).strength;
  }
  // The digest is taken 30 frames later, so it also covers play after the repacking.
  m.step(30);
  out.digest = m.digest();
  return out;
}

TEST(MatchSetupE2e, StartVehicleDeploysAndTheSoldYardPacksBack) {
  for (const bool eight : {true, false}) {
    SCOPED_TRACE(eight ? "eight-start map" : "default map");
    const McvRun first = run_mcv(eight);
    EXPECT_TRUE(first.deployed);
    EXPECT_EQ(first.yard, "GACNST");
    EXPECT_TRUE(first.repacked);
    EXPECT_EQ(first.vehicle, "AMCV");
    EXPECT_EQ(first.vehicle_health, 1000);  // the yard was sold unhurt
    // An identical second run must end in the same digest, which fails if the simulation is not
    // deterministic.
    const McvRun second = run_mcv(eight);
    EXPECT_EQ(second.digest, first.digest);
  }
}

}  // namespace match_setup_e2e_test
