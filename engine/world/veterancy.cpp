/*
 * Turns one veterancy number into a rank, and rank into abilities and adjusted stats. Gains from
 * `veterancy_add` or `promote_levels` move the number; 1.0 and 2.0 are the rank thresholds. The
 * stat functions keep no state and do not look at rank: the caller decides it and passes the
 * answer as `applies`.
 */
#include "engine/world/veterancy.h"

#include "engine/world/om.h"

namespace qv7engine {

// The position of a name is its bit number in `Ability`, so both must keep the same order.
const char* const kAbilityNames[kAbilityCount] = {
    "FASTER",   "STRONGER",        "FIREPOWER",     "SCATTER",    "ROF",       "SIGHT",
    "CLOAK",    "VEVIZIRI_PROOF",  "VEIN_PROOF",    "SELF_HEAL",  "EXPLODES",  "RADAR_INVISIBLE",
    "SENSORS",  "FEARLESS",        "C4",            "VEVIZIRI_HEAL", "GUARD_AREA", "CRUSHER",
};

namespace {
// Truncation toward zero to 32 bits, 0 when the value is out of range.
int trunc_int(double v) { return static_cast<int>(static_cast<std::int32_t>(om::ftol(v))); }
}  // namespace

bool is_veteran(double value) { return value >= 1.0 && value < 2.0; }

bool is_elite(double value) { return value >= 2.0; }

int vet_rank(double value) { return value >= 2.0 ? 2 : value >= 1.0 ? 1 : 0; }

bool has_ability(double value, std::uint32_t veteran_bits, std::uint32_t elite_bits, Ability a) {
  const std::uint32_t bit = 1u << static_cast<int>(a);
  if (value < 1.0) return false;
  if (value < 2.0) return (veteran_bits & bit) != 0;
  // An elite keeps the veteran abilities and adds its own.
  return ((veteran_bits | elite_bits) & bit) != 0;
}

float veterancy_add(float value, int own_cost, int worth, const VeterancyRules& rules) {
  // A unit without a worth of its own cannot divide its gains: it gains nothing.
  const double divisor = static_cast<double>(own_cost) * rules.veteran_ratio;
  if (own_cost <= 0 || !(divisor > 0)) return value;
  // With own cost 1000 and ratio 3, a worth of 1500 adds 1500 / 3000 = 0.5.
  double v = static_cast<double>(value) + static_cast<double>(worth) / divisor;
  if (v > rules.veteran_cap) v = rules.veteran_cap;
  return static_cast<float>(v);
}

int kill_value(int cost, double victim_value, bool friendly) {
  if (friendly) return 0;
  if (is_elite(victim_value)) return cost * 3;
  if (is_veteran(victim_value)) return cost * 2;
  return cost;
}

int fire_damage(int damage, double firepower, bool applies, double combat_factor,
                double house_mul) {
  // Truncated before the rank factor as well as after it, and the order shows: 15 at 1.1 gives 16,
  // then at 1.1 again 17, where a single product of 18.15 would give 18.
  const int d = trunc_int(firepower * house_mul * damage);
  return applies ? trunc_int(combat_factor * d) : d;
}

int receive_damage(int damage, double armor_divisor, bool applies, double armor_factor) {
  int r = trunc_int(damage / armor_divisor);
  if (applies) r = trunc_int(r / armor_factor);
  // A hit costs at least 1, however strong the armor; zero or negative damage also comes out as 1.
  return r <= 0 ? 1 : r;
}

int rof_frames(int rof, bool applies, double rof_factor, double house_mul) {
  const int f = trunc_int(house_mul * rof);
  return applies ? trunc_int(rof_factor * f) : f;
}

int speed_value(int speed, double multiplier, bool applies, double speed_factor) {
  const int s = trunc_int(multiplier * speed);
  return applies ? trunc_int(speed_factor * s) : s;
}

int sight_value(int sight, bool applies, double sight_factor) {
  // A factor of 0 means no sight bonus, not a sight of 0.
  if (!applies || sight_factor == 0.0) return sight;
  return trunc_int(sight_factor * sight);
}

// A rate of 0.016 gives 14.4, so 14 frames. Rates too small to reach 1 give 0, which
// `should_self_heal` takes as no healing.
int self_heal_interval(double repair_rate) { return trunc_int(repair_rate * 900.0); }

bool should_self_heal(std::uint64_t frame, int interval, bool allowed, int health, int strength) {
  // The interval is tested before the remainder is taken, which keeps a zero interval from
  // dividing.
  return allowed && interval > 0 && frame % static_cast<std::uint64_t>(interval) == 0 &&
         health != strength && health != 0;
}

float promote_levels(float value, double levels) {
  // A fractional count rounds up, since the loop runs while `applied` is below it: 1.5 levels from
  // 0 makes two passes, to 1 and then 2. A negative value spends its first pass reaching 0.
  for (int applied = 0; applied < levels; ++applied) {
    if (value < 0) {
      value = 0;
    } else if (applied == 0 && value < 1.0f) {
      value = 1.0f;
    } else if (value < 2.0f) {
      value = 2.0f;
    }
  }
  return value;
}

}  // namespace qv7engine
