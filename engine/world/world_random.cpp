// Session seeding of the World's random streams.
#include "engine/world/world.h"

namespace qv7engine {
namespace {
// Mixes the session seed with a salt of its own for each stream, so that one seed gives unrelated
// streams. A seed equal to its salt mixes to 0, and the fallback then stands in.
std::uint32_t salted(std::uint32_t seed, std::uint32_t salt, std::uint32_t fallback) {
  const std::uint32_t v = lowbias32(seed ^ salt);
  return v == 0 ? fallback : v;
}
}  // namespace

void World::set_session_seed(std::uint32_t seed) {
  session_seed_ = seed;
  if (seed != 0) {
    proj_rng_.state = salted(seed, kProjRngSalt, kProjRngDefault);
    combat_rng_.state = salted(seed, kCombatRngSalt, kCombatRngDefault);
    ore_rng_.state = salted(seed, kOreRngSalt, kOreRngDefault);
    bridge_rng_ = salted(seed, kBridgeRngSalt, kBridgeRngDefault);
    crate_rng_ = GameRandom(seed);
  } else {
    proj_rng_.state = kProjRngDefault;
    combat_rng_.state = kCombatRngDefault;
    ore_rng_.state = kOreRngDefault;
    bridge_rng_ = kBridgeRngDefault;
  }
  // Runs after session_seed_ is stored, because session_stream_seed reads it. House k takes
  // streams 1 + k and 101 + k, which stay distinct for up to 100 houses.
  for (std::size_t i = 0; i < ai_houses_.size(); ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    ai_houses_[i].base.rng = session_stream_seed(kCombatRngDefault, 1 + k);
    ai_houses_[i].team_rng = session_stream_seed(kCombatRngDefault, 101 + k);
  }
}

// Session seed 0 returns the base itself, whatever the stream.
std::uint32_t World::session_stream_seed(std::uint32_t base, std::uint32_t stream) const {
  if (session_seed_ == 0) return base;
  // The + 1 makes even stream 0 move the base; the product wraps at 32 bits.
  const std::uint32_t x = lowbias32(base + (stream + 1u) * 0x9e3779b9u);
  const std::uint32_t z = lowbias32(session_seed_ ^ x);
  return z == 0 ? base : z;
}

}  // namespace qv7engine
