// The superweapon rules of a match, read once at set-up: the strike and layer settings the
// World carries, and the nuclear strike values every superweapon grant passes on.
#pragma once

#include "assets/rules.h"
#include "engine/world/an_world.h"

namespace qv7engine {

struct NukeRules {
  double recharge_secs = 600;
  std::int32_t damage = 600;
  double cell_spread = 10;
  double percent_at_max = 0.02;
  SwVerses verses{100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
  bool valid = true;
};

// Never fails: a missing section or key gives its default.
SwParams resolve_sw_params(const qv7assets::Rules& rules);
// Logs one "[sw]" line with what it read.
NukeRules resolve_superweapon(const qv7assets::Rules& rules);

}  // namespace qv7engine
