#pragma once
// The skirmish demo: a three-house match built the way the game builds one, checked for its
// houses, computer players, alliances, victory and shroud, then run for 20 seconds; and its fold,
// which the maps demo shares.
#include <cstdint>

#include "engine/world/skirmish_config.h"
#include "play/demo/demo_rules_bundle.h"

namespace qv7engine {

class World;

// The houses a fold walks: 3 while the house table is unconfigured, else its size.
int skirmish_houses(const World& world);

// Per house: live buildings and live units, credits and computer credits, from the offset
// basis. It shows whether the economy and the armies changed.
std::uint64_t skirmish_house_signature(const World& world);

// The house count; per house its live building and unit counts, whether a computer plays it and
// its credits; every ordered pair's enmity; the winning team.
std::uint64_t skirmish_fold(std::uint64_t h, const World& world);

// House 0 human (Americans, team 0), house 1 computer (Russians, team 1), house 2 computer
// (British, team 0) on the demo map with 10000 credits.
SkirmishConfig skirmish_demo_config();

DemoRun simulate_skirmish(DemoRulesBundle& bundle, const DemoFrame& frame);

int run_demo_skirmish();

}  // namespace qv7engine
