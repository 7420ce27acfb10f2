// Jumpjets of the game folder in a launched match, stepped through World::step: sent across
// the field, each climbs to its cruise height, flies there and sets down on the goal cell.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/world/flight.h"
#include "tests/gamedata/ability_match.h"

namespace flight_e2e_test {

using namespace qv7gamedata;
using qv7engine::Cellxy;

struct FlightRun {
  int flight_level = 0;
  double peak = 0;
  bool reached_airborne = false;
  int climb_frames = -1;
  int landed_frame = -1;
  Cellxy goal, landed;
  double altitude_at_end = -1;
  std::uint64_t digest = 0;
};

FlightRun run_flight(const std::string& type) {
  Match m = launch_match(true);
  FlightRun out;
  Cellxy at{-1, -1};
  const Cellxy a = house_home(m, 0), b = house_home(m, 1);
  for (const StartCell& s : kEightStarts)
    if (std::abs(a.x - s.x) + std::abs(a.y - s.y) > 20 && std::abs(b.x - s.x) + std::abs(b.y - s.y) > 20)
      at = {s.x, s.y};
  const int unit = m.add(type, 0, at.x, at.y - 3);
  EXPECT_TRUE(m.unit(unit).flier);
  out.flight_level = int(m.unit(unit).flight_level);
  out.goal = m.free_cell(m.unit(unit).cell_x, m.unit(unit).cell_y + 6);
  m.w().order_unit_move(unit, out.goal.x, out.goal.y);
  for (int f = 0; f < 600 && out.landed_frame < 0; ++f) {
    m.step(1);
    const qv7engine::Unit& u = m.unit(unit);
    out.peak = std::max(out.peak, u.altitude);
    if (u.flight_state == qv7engine::kFlightAirborne && !out.reached_airborne) {
      out.reached_airborne = true;
      out.climb_frames = f + 1;
    }
    if (out.reached_airborne && u.flight_state == qv7engine::kFlightGrounded) out.landed_frame = f + 1;
  }
  out.landed = {m.unit(unit).cell_x, m.unit(unit).cell_y};
  out.altitude_at_end = m.unit(unit).altitude;
  m.step(30);
  out.digest = m.digest();
  return out;
}

TEST(FlightE2e, JumpjetsClimbCruiseAndLandOnTheGoal) {
  // The Siege Rotor's own JumpjetHeight, the Sky Trooper's the rules' CruiseHeight.
  const struct {
    const char* type;
    int cruise;
  } cases[] = {{"SCHP", 400}, {"JUMPJET", 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const FlightRun r = run_flight(c.type);
    EXPECT_EQ(r.flight_level, c.cruise);
    EXPECT_TRUE(r.reached_airborne);
    EXPECT_EQ(r.peak, double(c.cruise));  // level ground: the cruise height and no more
    EXPECT_GT(r.landed_frame, r.climb_frames);
    EXPECT_EQ(r.landed.x, r.goal.x);
    EXPECT_EQ(r.landed.y, r.goal.y);
    EXPECT_EQ(r.altitude_at_end, 0.0);
    EXPECT_EQ(run_flight(c.type).digest, r.digest);
  }
}

}  // namespace flight_e2e_test
