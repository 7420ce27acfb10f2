// Crate helpers that need no World: how long a crate lies, and how many lie at the start.
#pragma once

#include <cstdint>

#include "engine/world/random.h"
#include "engine/world/special_records.h"

namespace qv7engine {

// Frames a new crate lies before it expires: between half and twice the regeneration time
// (minutes), drawn from the crate stream.
std::int64_t crate_lifetime_frames(GameRandom& rng, double regen_minutes);

// The crates placed when crates are switched on: the player count kept to the rules' bounds.
int initial_crate_count(int players, const CrateRules& rules);

}  // namespace qv7engine
