// The difficulty modifiers of a computer player.
#include "engine/world/ai_house_config.h"

#include <algorithm>

namespace qv7engine {

DifficultyMods difficulty_mods(AiDifficulty d, const std::array<DifficultyGroupRaw, 3>& groups) {
  // A difficulty outside 0 to 2 comes only from a damaged record; it plays as the nearest one.
  const int level = std::clamp(d, 0, 2);
  const DifficultyGroupRaw& g = groups[static_cast<std::size_t>(2 - level)];
  DifficultyMods m;
  m.cost_mult = g.cost;
  m.time_mult = 1.0;
  m.build_delay = g.build_delay;
  m.build_slowdown = g.build_slowdown;
  m.defense_target = kAiDefenseTarget[static_cast<std::size_t>(level)];
  m.fire_power = g.firepower;
  m.rof = g.rof;
  m.repair_delay = g.repair_delay;
  return m;
}

}  // namespace qv7engine
