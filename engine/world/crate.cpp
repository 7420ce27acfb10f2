#include "engine/world/crate.h"

#include <limits>

#include "engine/world/om.h"

namespace qv7engine {
namespace {

constexpr std::array<const char*, kPowerupCount> kPowerupNames = {
    "Money",   "Unit",      "HealBase", "Cloak",  "Explosion", "Napalm", "Squad",
    "Darkness", "Reveal",   "Armor",    "Speed",  "Firepower", "ICBM",   "Invulnerability",
    "Veteran", "IonStorm",  "Gas",      "Veviziri", "Pod",
};

}  // namespace

const char* powerup_name(int index) {
  if (index < 0 || index >= kPowerupCount) return "?";
  return kPowerupNames[static_cast<std::size_t>(index)];
}

int pick_powerup(GameRandom& rng, const std::array<PowerupDef, kPowerupCount>& powerups) {
  // A negative share would make the running total fall back and could overflow a 32-bit sum,
  // so shares count from 0 and add up in 64 bits; the draw itself spans at most the int range.
  constexpr std::int64_t kMaxDraw = std::numeric_limits<std::int32_t>::max();
  std::int64_t sum = 0;
  for (const PowerupDef& p : powerups) sum += p.share > 0 ? p.share : 0;
  if (sum <= 0) return -1;
  if (sum > kMaxDraw) sum = kMaxDraw;
  const std::int64_t r = rng.ranged(1, static_cast<int>(sum));
  std::int64_t running = 0;
  for (int i = 0; i < kPowerupCount; ++i) {
    const int share = powerups[static_cast<std::size_t>(i)].share;
    running += share > 0 ? share : 0;
    if (running >= r) return i;
  }
  return kPowerupCount - 1;
}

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
