// Carriers and rocket launchers: units made by type name, the carrier's frame (lost craft,
// target upkeep, the decision step every 10 frames, the slot counts) and its clean-up when it
// dies or lets its target go.
#include <algorithm>
#include <cstddef>

#include "engine/world/anim_seq.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

constexpr int kTickFrames = 10;

bool unit_target_valid(const World& w, int t) {
  return w.valid_unit(t) && w.units_[static_cast<std::size_t>(t)].alive_not_dying() &&
         w.units_[static_cast<std::size_t>(t)].transport < 0;
}

bool building_target_valid(const World& w, int b) {
  return w.valid_building(b) && w.buildings_[static_cast<std::size_t>(b)].in_use &&
         w.buildings_[static_cast<std::size_t>(b)].state != kBuildingDestroyed;
}

void to_regen(AnUnit& a, std::size_t k) {
  a.slot_state[k] = 7;
  a.slot_timer[k] = std::max(0, a.type.spawn_regen_rate);
  a.slot_unit[k] = -1;
}

// Lost craft free their slot to regenerate; a docked one was removed quietly and is not lost.
void free_lost_slots(World& w, AnUnit& a) {
  for (std::size_t k = 0; k < a.slot_state.size(); ++k) {
    const int s = a.slot_state[k];
    const int c = a.slot_unit[k];
    if (s < 1 || s > 4 || !w.valid_unit(c)) continue;
    const Unit& craft = w.units_[static_cast<std::size_t>(c)];
    const bool lost = (craft.alive && craft.dying_clock >= 0) ||
                      (!craft.alive && (!craft.quiet_removed || s == 1));
    if (lost) to_regen(a, k);
  }
}

// Targets that went away are let go; a lost committed target ends the engagement unless a
// structure is waiting to be taken up.
void keep_targets(World& w, int carrier) {
  AnUnit& a = w.units_[static_cast<std::size_t>(carrier)].an;
  if (a.next_target_unit >= 0 && !unit_target_valid(w, a.next_target_unit))
    a.next_target_unit = -1;
  if (a.next_target_building >= 0 && !building_target_valid(w, a.next_target_building))
    a.next_target_building = -1;
  bool dropped = false;
  if (a.spawn_target_unit >= 0 && !unit_target_valid(w, a.spawn_target_unit)) {
    a.spawn_target_unit = -1;
    dropped = true;
  }
  if (a.spawn_target_building >= 0 && !building_target_valid(w, a.spawn_target_building)) {
    a.spawn_target_building = -1;
    dropped = true;
  }
  if (dropped && a.next_target_building < 0) w.an_spawn_reset_target(carrier);
}

void count_slots(const World& w, AnUnit& a) {
  a.spawn_ready = a.spawn_pending = a.spawn_out = 0;
  a.launch_hold = false;
  for (std::size_t k = 0; k < a.slot_state.size(); ++k) {
    const int s = a.slot_state[k];
    if (s == 0) ++a.spawn_ready;
    if (s == 6) ++a.spawn_pending;
    if (s >= 1 && s <= 4) ++a.spawn_out;
    const int c = a.slot_unit[k];
    const bool live_rocket = s == 2 && w.valid_unit(c) &&
                             w.units_[static_cast<std::size_t>(c)].alive &&
                             w.units_[static_cast<std::size_t>(c)].an.type.missile_spawn;
    if (s == 1 || live_rocket) a.launch_hold = true;
  }
}

}  // namespace

int World::an_spawn(const std::string& type, int house, int x, int y) {
  const auto it = an_.types.find(type);
  if (it == an_.types.end()) return -1;
  x = std::clamp(x, 0, std::max(0, grid_w_ - 1));
  y = std::clamp(y, 0, std::max(0, grid_h_ - 1));
  // Adding claims the cell over whoever holds it (a launching carrier); a flier gives it
  // back at once, so the holder gets it back too.
  const std::size_t c = occ_.inside(x, y) ? occ_.cell_index(x, y) : 0;
  const bool inside = occ_.inside(x, y) && c < occ_.holder.size();
  const std::int32_t held = inside ? occ_.holder[c] : Occupancy::kEmpty;
  const bool deck = inside && c < occ_.deck_holder.size();
  const std::int32_t held_deck = deck ? occ_.deck_holder[c] : Occupancy::kEmpty;
  add_combat_unit(x, y, house, it->second);
  const int i = static_cast<int>(units_.size()) - 1;
  if (units_.back().flies) {
    occ_.release_all_of(i, -1, -1);
    if (inside && occ_.holder[c] == Occupancy::kEmpty) occ_.holder[c] = held;
    if (deck && c < occ_.deck_holder.size() && occ_.deck_holder[c] == Occupancy::kEmpty)
      occ_.deck_holder[c] = held_deck;
  }
  if (anims_.find(units_.back().type_name) == anims_.end())
    set_anim(units_.back().type_name, default_anim());
  an_.active = true;
  return i;
}

void World::an_step_spawners(double) {
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const int self = static_cast<int>(i);
    {
      Unit& u = units_[i];
      if (u.an.type.spawner_kind < 0 || u.an.slot_state.empty()) continue;
      if (!u.alive_not_dying()) {
        u.an.spawn_request_unit = u.an.spawn_request_building = -1;
        an_spawn_owner_lost(self);
        continue;
      }
      if (u.transport >= 0) {
        u.an.spawn_request_unit = u.an.spawn_request_building = -1;
        continue;
      }
      AnUnit& a = u.an;
      if (a.launch_delay > 0) --a.launch_delay;
      for (std::int32_t& t : a.slot_timer)
        if (t > 0) --t;
      free_lost_slots(*this, a);
    }
    keep_targets(*this, self);
    {
      AnUnit& a = units_[i].an;
      const int ru = a.spawn_request_unit, rb = a.spawn_request_building;
      a.spawn_request_unit = a.spawn_request_building = -1;
      if ((ru >= 0 || rb >= 0) && (ru != a.spawn_target_unit || rb != a.spawn_target_building)) {
        a.next_target_unit = ru;
        a.next_target_building = rb;
      }
      const int before = a.spawn_tick;
      a.spawn_tick = before - 1;
      if (before <= 0 || a.spawn_tick <= 0) {
        a.spawn_tick = kTickFrames;
        an_spawn_tick(self);
      }
    }
    count_slots(*this, units_[i].an);
  }
}

void World::an_spawn_owner_lost(int carrier) {
  if (!valid_unit(carrier)) return;
  std::vector<int> crash;
  {
    AnUnit& a = units_[static_cast<std::size_t>(carrier)].an;
    for (std::size_t k = 0; k < a.slot_state.size(); ++k) {
      const int s = a.slot_state[k];
      const int c = a.slot_unit[k];
      if (s < 1 || s > 5 || !unit_alive_not_dying(c)) continue;
      Unit& craft = units_[static_cast<std::size_t>(c)];
      if (s == 1) {
        // Still on the launcher: it goes without a blast.
        craft.alive = false;
        craft.dying_clock = 1;
        craft.quiet_removed = true;
        craft.an.rocket_outcome = 1;
      } else if (!craft.an.type.missile_spawn) {
        crash.push_back(c);
      }
    }
    a.slot_state.clear();
    a.slot_timer.clear();
    a.slot_unit.clear();
    a.launch_hold = false;
    a.spawn_pending = a.spawn_ready = a.spawn_out = 0;
    a.next_target_building = -1;
    a.target_mode = 0;
    a.spawn_target_unit = a.spawn_target_building = -1;
    a.next_target_unit = -1;
  }
  for (const int c : crash) an_crash_alive(c);
}

void World::an_spawn_reset_target(int carrier) {
  if (!valid_unit(carrier)) return;
  AnUnit& a = units_[static_cast<std::size_t>(carrier)].an;
  for (std::size_t k = 0; k < a.slot_state.size(); ++k) {
    const int c = a.slot_unit[k];
    if (a.slot_state[k] == 2 && valid_unit(c) &&
        units_[static_cast<std::size_t>(c)].an.type.missile_spawn)
      to_regen(a, k);
  }
  a.target_mode = 0;
  a.spawn_target_unit = a.spawn_target_building = -1;
  a.next_target_unit = a.next_target_building = -1;
}

}  // namespace qv7engine
