// Match set-up: the ready-to-play default record and the houses of a skirmish World.
#pragma once

#include "engine/world/skirmish_config.h"

namespace qv7assets {
class Rules;
}

namespace qv7engine {

class World;

// Two players (a human and a computer player) and the inactive neutral house, with the
// rules' multiplayer starting money.
SkirmishConfig default_skirmish_config(const qv7assets::Rules& rules);

// One house per slot, the shroud, ally-reveal and victory switches, the active houses'
// starting credits as pending income, their computer players, and the computer alliance.
void configure_skirmish_houses(World& world, const SkirmishConfig& cfg);

// In a match between humans and computer players without teams, the computer players side
// with each other.
void apply_computer_alliance(World& world, const SkirmishConfig& cfg);

}  // namespace qv7engine
