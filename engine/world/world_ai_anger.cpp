// Anger and enemy choice of the computer houses: damage raises anger against the attacker by
// the credit value of the damage, a house without an enemy grows angry at the nearest rival
// base after a delay, and the enemy is the eligible house of highest positive anger.
#include <algorithm>

#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Frames between two looks for a rival base, shared with the base-defence check.
constexpr std::uint64_t kAiAngerPeriod = 105;

}  // namespace

void World::ai_damage_feed_cb(void* user, bool is_building, int victim, int house, int damage) {
  static_cast<World*>(user)->ai_note_damage(is_building, victim, house, damage);
}

void World::ai_note_damage(bool is_building, int victim, int house, int damage) {
  if (victim < 0) return;
  int owner = -1;
  double strength = 0;
  double value = 0;
  if (is_building) {
    if (!valid_building(victim)) return;
    const Building& b = buildings_[static_cast<std::size_t>(victim)];
    owner = b.house;
    const auto& types = building_types();
    if (b.type >= 0 && static_cast<std::size_t>(b.type) < types.size()) {
      strength = types[static_cast<std::size_t>(b.type)].strength;
      value = types[static_cast<std::size_t>(b.type)].cost;
    } else {
      strength = value = b.max_strength;
    }
  } else {
    if (!valid_unit(victim)) return;
    const Unit& u = units_[static_cast<std::size_t>(victim)];
    owner = u.house;
    strength = u.max_strength;
    value = u.max_strength;
    if (ai_enabled(owner)) {
      const HouseAiRec& rec = ai_houses_[static_cast<std::size_t>(owner)];
      const int type = ai_unit_type_of(rec, victim);
      if (type >= 0) value = rec.config->team.unit_types[static_cast<std::size_t>(type)].cost;
    }
  }
  if (!ai_enabled(owner)) return;
  const std::int64_t amount = om::ftol(damage / std::max(strength, 1.0) * value);
  if (amount != 0) ai_add_anger(owner, house, static_cast<int>(amount));
}

bool World::ai_in_match(int house) const {
  if (!victory_enabled_) return ai_house_alive(house);
  return !house_defeated(house);
}

void World::ai_add_anger(int house, int other, int amount) {
  if (!ai_enabled(house)) return;
  HouseAiRec& rec = ai_houses_[static_cast<std::size_t>(house)];
  const int n = house_count();
  if (rec.anger.size() < static_cast<std::size_t>(n)) rec.anger.resize(static_cast<std::size_t>(n), 0);
  if (other >= 0 && other < n) rec.anger[static_cast<std::size_t>(other)] += amount;
  int best = -1;
  int best_anger = 0;
  for (int i = 0; i < n && static_cast<std::size_t>(i) < rec.anger.size(); ++i) {
    const int v = rec.anger[static_cast<std::size_t>(i)];
    if (v <= best_anger || i == house) continue;
    if (houses_configured_ &&
        (!house_combatant(house) || !house_combatant(i) || are_allied(house, i) || i >= house_count()))
      continue;
    if (!ai_in_match(i)) continue;
    best = i;
    best_anger = v;
  }
  rec.enemy_house = best;
}

void World::ai_pick_enemy_house(int house, HouseAiRec& rec) {
  const int n = house_count();
  if (rec.anger.size() < static_cast<std::size_t>(n)) rec.anger.resize(static_cast<std::size_t>(n), 0);
  if (rec.ai_steps < kAiStepLimit) ++rec.ai_steps;
  if (rec.enemy_house < 0) {
    const std::int32_t delay = rec.config->hate_delays;
    if (delay < 0 || rec.ai_steps < delay || (repair_frame_ + static_cast<std::uint64_t>(house)) % kAiAngerPeriod != 0)
      return;
    int cx = 0;
    int cy = 0;
    if (!ai_base_centre(house, cx, cy)) return;
    int best = -1;
    std::int64_t best_d = 0;
    for (int i = 0; i < n; ++i) {
      if (i == house || !house_combatant(i) || !ai_in_match(i)) continue;
      int x = 0;
      int y = 0;
      if (!ai_base_centre(i, x, y)) continue;
      const std::int64_t dx = std::int64_t{x} - cx;
      const std::int64_t dy = std::int64_t{y} - cy;
      const std::int64_t d = dx * dx + dy * dy;
      if (best < 0 || d < best_d) {
        best = i;
        best_d = d;
      }
    }
    if (best < 0) return;
    ai_add_anger(house, best, 1);
    if (rec.enemy_house < 0) return;
  }
  const int e = rec.enemy_house;
  const bool keep = e < n && e >= 0 && ai_in_match(e) && e != house && (!houses_configured_ || is_enemy(house, e));
  if (keep) return;
  if (e >= 0 && static_cast<std::size_t>(e) < rec.anger.size())
    ai_add_anger(house, e, -rec.anger[static_cast<std::size_t>(e)]);
  rec.enemy_house = -1;
}

}  // namespace qv7engine
