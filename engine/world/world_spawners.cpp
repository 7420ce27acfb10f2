// Carriers and rocket launchers: units made by type name, the carrier's frame (lost craft,
// target upkeep, the decision step every 10 frames, the slot counts) and its clean-up when it
// dies or lets its target go.
#include <algorithm>
#include <cstddef>

#include "engine/world/anim_seq.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Runs each carrier's frame in a fixed order: timers count down, lost craft free their slots,
// targets that are gone are dropped, a pending order is taken up, the decision step runs when due,
// and the slots are counted last so that this frame's launches are included. A target passes from
// spawn_order to spawn_next, and the decision step commits it to spawn_target. Slot state 0 is
// docked, 1 to 4 are craft that are out, 6 is reloading and 7 regenerating. Resetting the target
// returns the carrier to idle; losing the carrier also clears its slots.
constexpr int kTickFrames = 10;

// A living unit is still no target while its carrier index is set, so it is dropped once another
// unit takes it aboard.
bool unit_target_valid(const World& w, int t) {
  return w.valid_unit(t) && w.units_[static_cast<std::size_t>(t)].alive_not_dying() &&
         w.units_[static_cast<std::size_t>(t)].carrier < 0;
}

bool building_target_valid(const World& w, int b) {
  return w.valid_building(b) && w.buildings_[static_cast<std::size_t>(b)].alive &&
         w.buildings_[static_cast<std::size_t>(b)].state != kBuildingDestroyed;
}

void to_regen(AnUnit& a, std::size_t k) {
  a.spawn_slot_state[k] = 7;
  a.spawn_slot_timer[k] = std::max(0, a.an_type.spawn_regen_rate);
  a.spawn_slot_unit[k] = -1;
}

// Lost craft free their slot to regenerate; a docked one was removed quietly and is not lost.
void free_lost_slots(World& w, AnUnit& a) {
  for (std::size_t k = 0; k < a.spawn_slot_state.size(); ++k) {
    const int s = a.spawn_slot_state[k];
    const int c = a.spawn_slot_unit[k];
    if (s < 1 || s > 4 || !w.valid_unit(c)) continue;
    const Unit& craft = w.units_[static_cast<std::size_t>(c)];
    // Dying craft count as lost before they are gone. In state 1 even a quiet removal is a loss,
    // as a rocket on its launcher has not docked.
    const bool lost = (craft.alive && craft.death_clock >= 0) ||
                      (!craft.alive && (!craft.quiet_removed || s == 1));
    if (lost) to_regen(a, k);
  }
}

// Targets that went away are let go; a lost committed target ends the engagement unless a
// structure is waiting to be taken up.
void keep_targets(World& w, int carrier) {
  AnUnit& a = w.units_[static_cast<std::size_t>(carrier)].air_naval;
  if (a.spawn_next.first >= 0 && !unit_target_valid(w, a.spawn_next.first)) a.spawn_next.first = -1;
  if (a.spawn_next.second >= 0 && !building_target_valid(w, a.spawn_next.second))
    a.spawn_next.second = -1;
  bool dropped = false;
  if (a.spawn_target.first >= 0 && !unit_target_valid(w, a.spawn_target.first)) {
    a.spawn_target.first = -1;
    dropped = true;
  }
  if (a.spawn_target.second >= 0 && !building_target_valid(w, a.spawn_target.second)) {
    a.spawn_target.second = -1;
    dropped = true;
  }
  // Only a waiting building keeps the engagement; a unit waiting in spawn_next.first is cleared by
  // the reset as well.
  if (dropped && a.spawn_next.second < 0) w.an_spawn_reset_target(carrier);
}

void count_slots(const World& w, AnUnit& a) {
  a.spawns_docked = a.spawns_removed = a.spawns_out = 0;
  a.rockets_out = false;
  for (std::size_t k = 0; k < a.spawn_slot_state.size(); ++k) {
    // A regenerating slot is in none of the counts, so the three need not add up to the number of
    // slots.
    const int s = a.spawn_slot_state[k];
    if (s == 0) ++a.spawns_docked;
    if (s == 6) ++a.spawns_removed;
    if (s >= 1 && s <= 4) ++a.spawns_out;
    const int c = a.spawn_slot_unit[k];
    const bool live_rocket = s == 2 && w.valid_unit(c) &&
                             w.units_[static_cast<std::size_t>(c)].alive &&
                             w.units_[static_cast<std::size_t>(c)].air_naval.an_type.missile_spawn;
    if (s == 1 || live_rocket) a.rockets_out = true;
  }
}

}  // namespace

int World::an_spawn(const std::string& type, int house, int x, int y) {
  // Looked up before the unit is added: type may refer to a string inside units_, as in
  // an_spawn_launch, and adding can move that storage.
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
  if (units_.back().flier) {
    occ_.release_all_of(i, -1, -1);
    // Restored only if the release left the cell empty; a ground unit keeps the claim it has just
    // made.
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
      if (u.air_naval.an_type.spawner_kind < 0 || u.air_naval.spawn_slot_state.empty()) continue;
      if (!u.alive_not_dying()) {
        u.air_naval.spawn_order.first = u.air_naval.spawn_order.second = -1;
        an_spawn_owner_lost(self);
        continue;
      }
      // While the carrier is itself carried, its orders are discarded and its timers, slots and
      // decision step stand still.
      if (u.carrier >= 0) {
        u.air_naval.spawn_order.first = u.air_naval.spawn_order.second = -1;
        continue;
      }
      AnUnit& a = u.air_naval;
      if (a.launch_delay > 0) --a.launch_delay;
      for (std::int32_t& t : a.spawn_slot_timer)
        if (t > 0) --t;
      free_lost_slots(*this, a);
    }
    keep_targets(*this, self);
    {
      AnUnit& a = units_[i].air_naval;
      const int ru = a.spawn_order.first, rb = a.spawn_order.second;
      a.spawn_order.first = a.spawn_order.second = -1;
      // Repeating an order for the committed target changes nothing; a different one waits in
      // spawn_next until a decision step commits it.
      if ((ru >= 0 || rb >= 0) && (ru != a.spawn_target.first || rb != a.spawn_target.second)) {
        a.spawn_next.first = ru;
        a.spawn_next.second = rb;
      }
      const int before = a.spawn_tick;
      a.spawn_tick = before - 1;
      // A counter at 10 reaches 0 on the tenth frame and runs the step; one already at 0 or below
      // runs it at once.
      if (before <= 0 || a.spawn_tick <= 0) {
        a.spawn_tick = kTickFrames;
        an_spawn_tick(self);
      }
    }
    count_slots(*this, units_[i].air_naval);
  }
}

void World::an_spawn_owner_lost(int carrier) {
  if (!valid_unit(carrier)) return;
  // Crashes are collected here and run only after the slots are cleared, so the reference a is out
  // of use if a crash changes units_.
  std::vector<int> crash;
  {
    AnUnit& a = units_[static_cast<std::size_t>(carrier)].air_naval;
    for (std::size_t k = 0; k < a.spawn_slot_state.size(); ++k) {
      const int s = a.spawn_slot_state[k];
      const int c = a.spawn_slot_unit[k];
      // Craft already dying are left alone, and so are rockets past state 1, which match neither
      // branch below.
      if (s < 1 || s > 5 || !unit_alive_not_dying(c)) continue;
      Unit& craft = units_[static_cast<std::size_t>(c)];
      if (s == 1) {
        // Still on the launcher: it goes without a blast.
        craft.alive = false;
        craft.death_clock = 1;
        craft.quiet_removed = true;
        craft.air_naval.rocket_state = 1;
      } else if (!craft.air_naval.an_type.missile_spawn) {
        crash.push_back(c);
      }
    }
    // Empty slot lists make later frames skip this carrier, so the clean-up is not repeated.
    a.spawn_slot_state.clear();
    a.spawn_slot_timer.clear();
    a.spawn_slot_unit.clear();
    a.rockets_out = false;
    a.spawns_removed = a.spawns_docked = a.spawns_out = 0;
    a.spawn_next.second = -1;
    a.spawn_mode = 0;
    a.spawn_target.first = a.spawn_target.second = -1;
    a.spawn_next.first = -1;
  }
  for (const int c : crash) an_crash_alive(c);
}

void World::an_spawn_reset_target(int carrier) {
  if (!valid_unit(carrier)) return;
  AnUnit& a = units_[static_cast<std::size_t>(carrier)].air_naval;
  for (std::size_t k = 0; k < a.spawn_slot_state.size(); ++k) {
    const int c = a.spawn_slot_unit[k];
    // Rockets waiting for the group are given up and their slots regenerate. Aircraft in state 2
    // stay linked, and the next decision step sends them home if no new target has come.
    if (a.spawn_slot_state[k] == 2 && valid_unit(c) &&
        units_[static_cast<std::size_t>(c)].air_naval.an_type.missile_spawn)
      to_regen(a, k);
  }
  a.spawn_mode = 0;
  a.spawn_target.first = a.spawn_target.second = -1;
  a.spawn_next.first = a.spawn_next.second = -1;
}

}  // namespace qv7engine
