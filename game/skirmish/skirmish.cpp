/*
 * Supplies the default match set-up and turns a set-up into the houses of a World. A slot's index
 * is also its house number, so the order of the slots matters. All houses are set first, then the
 * match switches, then credits and computer players for the combatant slots, and last the
 * alliances, which need the whole slot list.
 */
#include "game/skirmish/skirmish.h"

#include <cstddef>

#include "assets/rules.h"
#include "engine/world/world.h"

namespace qv7engine {

SkirmishConfig default_skirmish_config(const qv7assets::Rules& rules) {
  SkirmishConfig cfg;
  cfg.credits = static_cast<double>(rules.mp_money());
  cfg.slots = {
      SkirmishSlot{0, 0, "Americans", 0, true, false, 1},
      SkirmishSlot{1, 1, "Russians", 1, true, true, 1},
      SkirmishSlot{3, 2, "Civilian", 2, false, false, 1},
  };
  return cfg;
}

void configure_skirmish_houses(World& world, const SkirmishConfig& cfg) {
  const int n = static_cast<int>(cfg.slots.size());
  for (int i = 0; i < n; ++i) {
    const SkirmishSlot& s = cfg.slots[static_cast<std::size_t>(i)];
    world.set_house(i, HouseRec{s.side, s.color, s.country, s.team, s.combatant, false});
  }
  world.enable_shroud(cfg.shroud);
  world.ally_reveal_ = true;
  world.enable_victory(true, cfg.short_game);
  for (int i = 0; i < n; ++i) {
    const SkirmishSlot& s = cfg.slots[static_cast<std::size_t>(i)];
    if (!s.combatant) continue;
    if (i < world.house_count()) {
      const std::size_t h = static_cast<std::size_t>(i);
      // The credits list can be shorter than the house list, so it grows to reach this house;
      // entries added on the way start at 0.
      if (world.house_credits_.size() < h + 1) world.house_credits_.resize(h + 1, 0.0);
      world.house_credits_[h] = cfg.credits;
    }
    if (s.computer) {
      AiHouseConfig ai;
      ai.difficulty = s.difficulty;
      world.enable_ai_house(i, ai);
    }
  }
  apply_computer_alliance(world, cfg);
}

void apply_computer_alliance(World& world, const SkirmishConfig& cfg) {
  if (cfg.slots.empty()) return;
  bool human = false;
  bool teams = false;
  for (const SkirmishSlot& s : cfg.slots) {
    if (!s.combatant) continue;
    human = human || !s.computer;
    teams = teams || s.team >= 0;
  }
  // One combatant with team 0 or higher is enough to stop here, as in the default set-up. With
  // teams -1 for a human in slot 0 and computers in slots 1 and 2, houses 1 and 2 become allies.
  if (!human || teams) return;
  const int n = static_cast<int>(cfg.slots.size());
  for (int i = 0; i < n; ++i) {
    const SkirmishSlot& a = cfg.slots[static_cast<std::size_t>(i)];
    if (!a.combatant || !a.computer) continue;
    for (int j = i + 1; j < n; ++j) {
      const SkirmishSlot& b = cfg.slots[static_cast<std::size_t>(j)];
      if (b.combatant && b.computer) world.set_pair_alliance(i, j, true);
    }
  }
}

}  // namespace qv7engine
