// Service depots: vehicles sent to a depot of their house are repaired one at a time, step by
// paid step, and rid of any parasite clinging to them.
#include <algorithm>
#include <cstdlib>

#include "engine/world/abilities.h"
#include "engine/world/building_lookup.h"
#include "engine/world/repair_sell.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

bool repair_type(const World& w, const Building& b) {
  const BuildingTypeDef* t = building_type_of(w, b);
  return t != nullptr && t->unit_repair;
}

// A ground vehicle of the depot's owner that is hurt or carries a parasite. A dying unit is
// past repair.
bool service_candidate(const Unit& u, const Building& d) {
  return u.alive_not_dying() && u.carrier < 0 && u.house == d.house && u.vehicle && !u.flier &&
         !u.naval && (u.strength < u.max_strength || u.parasite >= 0);
}

// Cells between a coordinate and a span of the footprint, 0 inside it.
int span_gap(int v, int lo, int size) {
  if (v < lo) return lo - v;
  const int hi = lo + size - 1;
  return v > hi ? v - hi : 0;
}

}  // namespace

bool World::depot_wants(int house, const std::vector<std::int32_t>& units, int depot) const {
  if (!valid_building(depot)) return false;
  const Building& d = buildings_[static_cast<std::size_t>(depot)];
  if (!d.alive || d.state == kBuildingDestroyed || !repair_type(*this, d)) return false;
  if (!may_order_owner(house, d.house)) return false;
  return std::any_of(units.begin(), units.end(), [&](std::int32_t i) {
    return valid_unit(i) && service_candidate(units_[static_cast<std::size_t>(i)], d);
  });
}

int World::group_depot(int house, const std::vector<std::int32_t>& units, int depot) {
  if (!depot_wants(house, units, depot)) return 0;
  int sent = 0;
  for (std::int32_t i : units) {
    if (!valid_unit(i)) continue;
    const Building& d = buildings_[static_cast<std::size_t>(depot)];
    if (!service_candidate(units_[static_cast<std::size_t>(i)], d)) continue;
    order_stop(i);
    Unit& u = units_[static_cast<std::size_t>(i)];
    u.w7.depot = depot;
    Cellxy goal;
    if (engineer_approach_goal(d, u.cell_x, u.cell_y, passable_, grid_w_, grid_h_, occ_, goal))
      order_unit_move(i, goal.x, goal.y);
    ++sent;
  }
  return sent;
}

int World::depot_client(int depot) const {
  if (!valid_building(depot)) return -1;
  const Building& d = buildings_[static_cast<std::size_t>(depot)];
  if (!d.alive || d.state != kBuildingComplete || !repair_type(*this, d)) return -1;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    if (!service_candidate(u, d) || ability_moving(u)) continue;
    const int gap =
        std::max(span_gap(u.cell_x, d.cell_x, d.width), span_gap(u.cell_y, d.cell_y, d.height));
    if (gap < 2) return static_cast<int>(i);
  }
  return -1;
}

bool World::depot_servicing(int house) const {
  return std::any_of(buildings_.begin(), buildings_.end(), [house](const Building& b) {
    return b.house == house && b.service_client >= 0;
  });
}

void World::step_service_depots() {
  const std::uint64_t f = repair_frame_;
  const std::int64_t interval = repair_interval_frames(repair_rules_.unit_repair_rate);
  // The repair and sell step counts this frame later; the first service step is due now.
  const std::int64_t due = f == 0 ? 0 : static_cast<std::int64_t>(f - 1);
  for (std::size_t di = 0; di < buildings_.size(); ++di) {
    const int c = depot_client(static_cast<int>(di));
    Building& d = buildings_[di];
    if (c < 0) {
      d.service_client = -1;
      d.next_service_frame = -1;
      continue;
    }
    if (c != d.service_client || d.next_service_frame < 0) {
      d.service_client = c;
      d.next_service_frame = due;
    } else if (due < d.next_service_frame) {
      continue;
    }
    if (d.house < 0 || d.house >= house_count()) continue;
    Unit& u = units_[static_cast<std::size_t>(c)];
    const std::int32_t cost =
        repair_step_cost(u.tgt.tgt_type.cost > 0 ? u.tgt.tgt_type.cost : u.max_strength,
                         u.max_strength, repair_rules_.repair_step, repair_rules_.repair_percent);
    const double account = credits(d.house);
    if (account < cost) continue;  // short money: the client waits for the next frame
    d.next_service_frame = due + interval;
    set_wallet(d.house, account - cost);
    u.strength = static_cast<std::int32_t>(std::min<std::int64_t>(
        u.max_strength, std::int64_t{u.strength} + repair_rules_.repair_step));
    if (u.parasite >= 0) parasite_exit(c, true);
    const Unit& served = units_[static_cast<std::size_t>(c)];
    if (served.strength >= served.max_strength && served.parasite < 0)
      units_[static_cast<std::size_t>(c)].w7.depot = -1;
  }
}

}  // namespace qv7engine
