// Taking units out without a death: the erase of a temporal weapon, and the parasite that has
// to leave a host that is gone.
#include "engine/world/abilities.h"
#include "engine/world/world.h"

namespace qv7engine {

void World::ability_event(AbilityEventKind kind, int first, int second, int value, int value2,
                          bool on_building) {
  ability_events_.push_back(
      AbilityEvent{static_cast<std::int32_t>(kind), first, second, value, value2, on_building});
}

std::vector<AbilityEvent> World::take_ability_events() {
  std::vector<AbilityEvent> out;
  out.swap(ability_events_);
  return out;
}

void World::ability_set_down(int unit, int x, int y, int layer) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.cell_x = x;
  u.cell_y = y;
  u.pos_x = x;
  u.pos_y = y;
  u.height = cell_level(x, y);
  u.on_deck = layer == 1 ? 1 : 0;
  if (occ_.unit_layer.size() <= static_cast<std::size_t>(unit))
    occ_.unit_layer.resize(static_cast<std::size_t>(unit) + 1, 0);
  occ_.unit_layer[static_cast<std::size_t>(unit)] = static_cast<std::uint8_t>(layer == 1);
  occ_.set(x, y, unit, layer == 1 ? 1 : 0);
}

bool World::parasite_leave(int parasite, int host, int x, int y, int layer, bool set_destination) {
  if (!valid_unit(parasite)) return false;
  int out_layer = 0;
  const Cellxy exit = nearest_exit_from_host(units_[static_cast<std::size_t>(parasite)], x, y,
                                             layer, &out_layer);
  Unit& p = units_[static_cast<std::size_t>(parasite)];
  p.carrier = -1;
  if (exit.x < 0) {
    p.alive = false;
    p.strength = 0;
    ability_event(AbilityEventKind::ParasiteLost, parasite, host, 0, 0, false);
    return false;
  }
  ability_set_down(parasite, exit.x, exit.y, out_layer);
  if (set_destination) {
    p.anchor_x = exit.x;
    p.anchor_y = exit.y;
  }
  ability_event(AbilityEventKind::ParasiteExit, parasite, host, exit.x, exit.y, false);
  return true;
}

void World::ability_erase_unit(int unit) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.ability_death_done = true;
  u.bomb_frame = -1;
  const int parasite = u.parasite;
  if (valid_unit(parasite)) {
    u.parasite = -1;
    parasite_leave(parasite, unit, u.cell_x, u.cell_y, u.on_deck != 0 ? 1 : 0, false);
  }
  u.alive = false;
  u.strength = 0;
  u.death_clock = -1.0;
  u.warp_remaining = 0;
  u.frozen = false;
  occ_.release_all_of(unit, -1, -1);
  u.path.clear();
  u.path_step = 0;
}

}  // namespace qv7engine
