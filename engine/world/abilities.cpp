// Arithmetic of the ability layer.
#include "engine/world/abilities.h"

#include <limits>

#include "engine/world/om.h"

namespace qv7engine {

// The count jumps once the threshold is passed: with 50, damage 50 gives 0 and 51 gives 52.
int suppression_frames(int damage, int threshold) {
  return damage > threshold ? 2 * damage - threshold : 0;
}

int warp_remaining_init(int strength) { return strength * 10; }

int c4_delay_frames(double minutes) { return ability_trunc(minutes * 900.0); }

bool bomb_due(std::int64_t bomb_frame, std::int64_t now) {
  return bomb_frame >= 0 && bomb_frame < now;
}

// Index 0 is also the answer for a count of 0, so an empty list needs its own check.
int ifv_weapon_index(int mode, int count) {
  return mode >= 0 && mode <= 17 && mode < count ? mode : 0;
}

// With the default rules, 960 leptons give 960 / 48 = 20 frames, while 480 give 10 and fall back
// to 16.
int teleport_delay_frames(int distance, const AbilityRules& rules) {
  const int factor = rules.chrono_distance_factor;
  const int b = rules.chrono_trigger && factor > 0 ? distance / factor : 0;
  if (distance >= rules.chrono_range_minimum && b > rules.chrono_minimum_delay) return b;
  return rules.chrono_minimum_delay;
}

// A zero spread still gives full damage at distance 0, without dividing by it.
double area_scale(double distance, double spread, double percent_at_max) {
  if (distance > spread) return -1.0;
  const double ratio = spread > 0 ? distance / spread : 0.0;
  return 1.0 - (1.0 - percent_at_max) * ratio;
}

std::int32_t ability_trunc(double v) {
  const std::int64_t t = om::ftol(v);
  if (t < std::numeric_limits<std::int32_t>::min() || t > std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(t);
}

int ability_round(double v) { return ability_trunc(v < 0 ? v - 0.5 : v + 0.5); }

}  // namespace qv7engine
