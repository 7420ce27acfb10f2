#pragma once
// The skirmish of the match tests: even slots are people of the Concord, odd slots computer
// players of the Pact, four units each and 10,000 credits, on a map of the game folder.

#include "engine/world/skirmish_config.h"

namespace qv7gamedata {

inline qv7engine::SkirmishConfig match_config(int houses, const char* map) {
  qv7engine::SkirmishConfig cfg;
  for (int i = 0; i < houses; ++i)
    cfg.slots.push_back(qv7engine::SkirmishSlot{i % 2, i, i % 2 == 0 ? "Americans" : "Russians", -1,
                                                true, i % 2 == 1, 1});
  cfg.unit_count = 4;
  cfg.credits = 10000;
  cfg.use_map_file = true;
  cfg.map_file = map;
  return cfg;
}

}  // namespace qv7gamedata
