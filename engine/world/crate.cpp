#include "engine/world/crate.h"

#include "engine/world/om.h"

namespace qv7engine {

std::int64_t crate_lifetime_frames(GameRandom& rng, double regen_minutes) {
  constexpr std::uint32_t kLow31 = 0x7FFFFFFFu;
  std::uint32_t a = rng.next();
  while ((a & kLow31) == kLow31) a = rng.next();
  const double u = static_cast<double>(a & kLow31) / 2147483646.0;
  const double shortest = 450.0 * regen_minutes;
  const double longest = 1800.0 * regen_minutes;
  return om::ftol(shortest + (longest - shortest) * u);
}

int initial_crate_count(int players, const CrateRules& rules) {
  // Rules whose minimum exceeds their maximum end at the maximum rather than at an
  // undefined clamp.
  int n = players < rules.min_crates ? rules.min_crates : players;
  if (n > rules.max_crates) n = rules.max_crates;
  return n;
}

}  // namespace qv7engine
