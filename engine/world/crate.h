// Crate helpers that need no World: powerup names, the weighted draw, how long a crate lies,
// and how many lie at the start.
#pragma once

#include <array>
#include <cstdint>

#include "engine/world/random.h"
#include "engine/world/special_records.h"

namespace qv7engine {

// Powerup indices of the crate rules' table.
inline constexpr int kPowerupMoney = 0;
inline constexpr int kPowerupUnit = 1;
inline constexpr int kPowerupHealBase = 2;
inline constexpr int kPowerupCloak = 3;
inline constexpr int kPowerupSquad = 6;
inline constexpr int kPowerupReveal = 8;
inline constexpr int kPowerupArmor = 9;
inline constexpr int kPowerupSpeed = 10;
inline constexpr int kPowerupFirepower = 11;
inline constexpr int kPowerupVeteran = 14;

// The powerup's name as the rules list it, "?" outside the table.
const char* powerup_name(int index);

// A weighted draw over the shares: the index, or -1 when nothing can be drawn.
int pick_powerup(GameRandom& rng, const std::array<PowerupDef, kPowerupCount>& powerups);

// Frames a new crate lies before it expires: between half and twice the regeneration time
// (minutes), drawn from the crate stream.
std::int64_t crate_lifetime_frames(GameRandom& rng, double regen_minutes);

// The crates placed when crates are switched on: the player count kept to the rules' bounds.
int initial_crate_count(int players, const CrateRules& rules);

}  // namespace qv7engine
