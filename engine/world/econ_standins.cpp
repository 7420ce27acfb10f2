// TEMPORARY STAND-INS for neighbours of the house economy that are not built yet: the wall
// build time, the stolen-technology gate and the income account. Each does the least that
// keeps the economy right; remove each when its own layer provides it.
#include "engine/world/econ_standins.h"

#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

std::int64_t wall_build_frames(int cost, double build_speed, double coefficient) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  const double frames = static_cast<double>(cost) * build_speed * 0.9;
  if (!(frames >= -kTwoTo63 && frames < kTwoTo63)) return 0;
  const double scaled = static_cast<double>(om::ftol(frames)) * coefficient;
  if (!(scaled >= -kTwoTo63 && scaled < kTwoTo63)) return 0;
  return om::ftol(scaled);
}

// No house holds stolen technology yet, so every type that needs some stays locked.
void World::apply_stolen_tech_gate(std::vector<UnitTypeDef>& units, int) const {
  for (UnitTypeDef& u : units)
    if (u.stolen_tech != 0) u.tech_level = 0;
}

double World::take_income(int house) {
  if (house < 0 || house >= house_count()) return 0.0;
  const std::size_t h = static_cast<std::size_t>(house);
  if (h >= house_credits_.size()) return 0.0;
  const double income = house_credits_[h];
  house_credits_[h] = 0.0;
  return income;
}

}  // namespace qv7engine
