// Defeat of houses and the end of the match.
#include "engine/world/world.h"

namespace qv7engine {

void World::enable_victory(bool on, bool short_game) {
  victory_enabled_ = on;
  short_game_ = short_game;
  if (!on) return;
  house_defeated_.assign(static_cast<std::size_t>(house_count()), 0);
  game_over_ = false;
  winning_team_ = -1;
  victory_defeats_seen_ = 0;
}

bool World::house_defeated(int h) const {
  return h >= 0 && static_cast<std::size_t>(h) < house_defeated_.size() &&
         house_defeated_[static_cast<std::size_t>(h)] != 0;
}

bool World::building_insignificant(const Building& b) const {
  const auto& types = building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return false;
  const BuildingTypeDef& t = types[static_cast<std::size_t>(b.type)];
  return t.wall || t.insignificant;
}

bool World::building_is_wall(const Building& b) const {
  const auto& types = building_types();
  return b.type >= 0 && static_cast<std::size_t>(b.type) < types.size() &&
         types[static_cast<std::size_t>(b.type)].wall;
}

void World::step_victory() {
  if (!victory_enabled_) return;
  const int n = house_count();
  house_defeated_.resize(static_cast<std::size_t>(n), 0);
  std::vector<int> structures(static_cast<std::size_t>(n), 0);
  std::vector<int> units(static_cast<std::size_t>(n), 0);
  std::vector<int> yard_deployers(static_cast<std::size_t>(n), 0);
  for (const Building& b : buildings_) {
    if (!b.alive || b.state == kBuildingDestroyed || b.house < 0 || b.house >= n) continue;
    if (building_insignificant(b)) continue;
    ++structures[static_cast<std::size_t>(b.house)];
  }
  const auto& types = building_types();
  for (const Unit& u : units_) {
    if (!u.alive_not_dying() || u.house < 0 || u.house >= n) continue;
    ++units[static_cast<std::size_t>(u.house)];
    if (u.deploys_into >= 0 && static_cast<std::size_t>(u.deploys_into) < types.size() &&
        types[static_cast<std::size_t>(u.deploys_into)].construction_yard)
      ++yard_deployers[static_cast<std::size_t>(u.house)];
  }
  for (int h = 0; h < n; ++h) {
    const auto k = static_cast<std::size_t>(h);
    if (!house_combatant(h) || house_defeated_[k] != 0) continue;
    const bool out = short_game_ ? structures[k] == 0 && yard_deployers[k] == 0
                                 : structures[k] == 0 && units[k] == 0;
    if (out) house_defeated_[k] = 1;
  }
  victory_end_check();
}

void World::victory_end_check() {
  const int n = house_count();
  int defeated = 0;
  for (int h = 0; h < n && static_cast<std::size_t>(h) < house_defeated_.size(); ++h)
    if (house_combatant(h) && house_defeated_[static_cast<std::size_t>(h)] != 0) ++defeated;
  if (game_over_ || victory_defeats_seen_ >= defeated) return;
  victory_defeats_seen_ = defeated;

  auto alive = [&](int h) { return house_combatant(h) && !house_defeated(h) && !house_passive(h); };
  auto human = [&](int h) {
    return h < 64 && (human_mask_ & (std::uint64_t{1} << h)) != 0 && !ai_enabled(h);
  };
  bool human_present = false;
  int humans_alive = 0;
  int alive_count = 0;
  int first_alive = -1;
  for (int h = 0; h < n; ++h) {
    if (house_combatant(h) && human(h)) human_present = true;
    if (!alive(h)) continue;
    ++alive_count;
    if (first_alive < 0) first_alive = h;
    if (human(h)) ++humans_alive;
  }
  bool hostile = false;
  for (int h = 0; h < n && !hostile; ++h) {
    if (!alive(h)) continue;
    for (int k = 0; k < n && !hostile; ++k) {
      if (k == h || !alive(k)) continue;
      if (!houses_configured_) {
        hostile = true;
      } else if (!allied_with(h, k) || !allied_with(k, h)) {
        hostile = true;
      }
    }
  }
  const bool over = alive_count == 1 || !hostile || (human_present && humans_alive == 0);
  if (!over) return;
  game_over_ = true;
  winning_team_ = first_alive >= 0 ? house_team(first_alive) : -1;
}

}  // namespace qv7engine
