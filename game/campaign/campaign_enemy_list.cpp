/*
 * Answers which enemy unit or structure is nearest to a cell, from target lists kept per house. A
 * house's lists are built by one walk over the World at its first query and reused until clear(),
 * so refresh_unit() has to follow an order that changes a unit in between. The same two
 * campaign_hunts functions decide what the walk lists, and the one for units also decides what a
 * refresh keeps, so a refreshed list matches a new walk.
 */
#include "game/campaign/campaign_enemy_list.h"

#include <algorithm>

namespace qv7engine {

namespace {

std::int64_t campaign_enemy_distance2(int ax, int ay, int bx, int by) {
  // The squared distance is enough for comparing, and 64 bits hold squares that would overflow an
  // int.
  const std::int64_t dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy;
}

}  // namespace

bool campaign_hunts_unit(const World& world, int house, const Unit& u) {
  return u.alive && u.death_clock < 0 && world.is_enemy(house, u.house) &&
         world.legal_threat_unit(house, u) && !world.disguise_fools(house, u);
}

bool campaign_hunts_building(const World& world, int house, const Building& b) {
  return b.alive && b.state != kBuildingDestroyed && world.is_enemy(house, b.house) &&
         world.legal_threat_building(house, b);
}

CampaignEnemyList::Targets& CampaignEnemyList::targets_of(const World& world, int house) {
  const auto found = houses_.find(house);
  if (found != houses_.end()) return found->second;
  Targets& t = houses_[house];
  // Walking by index leaves the entries sorted by index, which the tie rule in nearest() and the
  // binary search in refresh_unit() depend on.
  for (std::size_t i = 0; i < world.units_.size(); ++i) {
    const Unit& u = world.units_[i];
    if (campaign_hunts_unit(world, house, u)) t.units.push_back({static_cast<std::int32_t>(i), u.cell_x, u.cell_y});
  }
  for (std::size_t i = 0; i < world.buildings_.size(); ++i) {
    const Building& b = world.buildings_[i];
    if (campaign_hunts_building(world, house, b))
      t.buildings.push_back({static_cast<std::int32_t>(i), b.cell_x, b.cell_y});
  }
  return t;
}

int CampaignEnemyList::nearest(const World& world, int house, int x, int y, bool& is_building) {
  const Targets& t = targets_of(world, house);
  is_building = false;
  int best = -1;
  std::int64_t best_d = 0;
  // Strictly nearer only, units before structures: the lowest index wins a tie, as in the walk.
  for (const Entry& e : t.units) {
    const std::int64_t d = campaign_enemy_distance2(e.x, e.y, x, y);
    if (best == -1 || d < best_d) {
      best = e.index;
      best_d = d;
    }
  }
  for (const Entry& e : t.buildings) {
    const std::int64_t d = campaign_enemy_distance2(e.x, e.y, x, y);
    if (best == -1 || d < best_d) {
      best = e.index;
      best_d = d;
      is_building = true;
    }
  }
  return best;
}

void CampaignEnemyList::refresh_unit(const World& world, int unit) {
  if (unit < 0 || static_cast<std::size_t>(unit) >= world.units_.size()) return;
  const Unit& u = world.units_[static_cast<std::size_t>(unit)];
  for (auto& [house, t] : houses_) {
    const auto at = std::lower_bound(t.units.begin(), t.units.end(), unit,
                                     [](const Entry& e, int index) { return e.index < index; });
    const bool listed = at != t.units.end() && at->index == unit;
    const bool hunted = campaign_hunts_unit(world, house, u);
    if (hunted && listed) {
      at->x = u.cell_x;
      at->y = u.cell_y;
    } else if (hunted) {
      // Inserting at the lower bound keeps the order by index: unit 5 goes between 3 and 8.
      t.units.insert(at, {unit, u.cell_x, u.cell_y});
    } else if (listed) {
      t.units.erase(at);
    }
  }
}

}  // namespace qv7engine
