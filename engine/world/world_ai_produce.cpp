// Unit production of the computer houses: what their forming and gathering teams lack and their
// standing demand, weighed against the money held back for the next building, with a
// construction vehicle and harvesters first when the house needs them.
#include <algorithm>
#include <limits>

#include "engine/world/factory.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

bool ai_produce_listed(const std::vector<std::int32_t>& list, std::int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// True for any unit with a deploy target; the target is not checked to be a construction yard.
bool ai_produce_deploys(const UnitTypeDef& u) { return !u.combat.deploys_into.empty(); }

}  // namespace

// Orders roster entry k if its queue is free, an active factory is owned, and the slowdown and
// prerequisite checks pass. On false nothing has been started and the wallet is untouched.
bool World::ai_start_unit(int house, HouseAiRec& rec, int k) {
  const AiHouseConfig& cfg = rec.config;
  const AiTeamConfig& tc = cfg.team;
  if (k < 0 || static_cast<std::size_t>(k) >= tc.unit_types.size()) return false;
  const UnitTypeDef& def = tc.unit_types[static_cast<std::size_t>(k)];
  const int cat = def.kind == kUnitKindInfantry ? 2 : 3;
  const std::vector<std::int32_t>& factories = cat == 2 ? tc.infantry_factories : tc.vehicle_factories;
  if (econ_slot(house).queues[cat].busy() || !ai_owns_active(house, factories)) return false;
  // Harvesters skip the slowdown check, so spare units cannot hold up the income.
  if (!def.harvester) {
    // Team membership as one mark per unit: looking each unit up in every team is quadratic.
    std::vector<std::uint8_t> member(units_.size(), 0);
    for (const TeamInstance& t : rec.teams)
      for (std::int32_t m : t.members)
        if (valid_unit(m)) member[static_cast<std::size_t>(m)] = 1;
    // A spare is a living unit of the same type that belongs to no team of this house.
    bool spare = false;
    for (std::size_t i = 0; i < units_.size() && !spare; ++i)
      spare = units_[i].house == house && member[i] == 0 && units_[i].alive_not_dying() &&
              ai_unit_type_of(rec, static_cast<int>(i)) == k;
    if (build_slowdown_blocks(tc.team_rules, spare)) return false;
  }
  if (!can_start_unit(econ_slot(house).queues[cat], k, tc.unit_types, buildings_, cfg.building_types, house,
                      cfg.prerequisite_groups, true))
    return false;
  const std::int64_t raw = om::ftol(def.cost * cfg.mods.cost_mult);
  // The price is kept between 1 and the largest int, so a free unit still costs 1 and a huge
  // product does not wrap.
  const int price = static_cast<int>(std::clamp<std::int64_t>(raw, 1, std::numeric_limits<int>::max()));
  // Queues carry their own credits, so the wallet is spread to them before the start and taken
  // back from them afterwards. Swapping these steps would start production on old figures.
  ai_spread_wallet(house);
  ProductionState& q = econ_slot(house).queues[cat];
  start(q, def.cost, price, cfg.build_speed * cfg.mods.time_mult, 1.0);
  q.item = k;
  ai_take_wallet(house);
  return true;
}

// Works in four steps: money to hold back for a key building, units wanted per roster entry, the
// best affordable infantry and vehicle, and then the orders. A needed construction vehicle
// replaces the vehicle choice, and harvesters go ahead of other vehicles.
void World::ai_produce_for_teams(int house, HouseAiRec& rec, const BaseView& view) {
  const AiHouseConfig& cfg = rec.config;
  const AiTeamConfig& tc = cfg.team;
  const auto& roster = tc.unit_types;
  const double credits = ai_wallet(house);
  const bool yard = ai_has_conyard(house, cfg);

  double reserve = 0;
  {
    // The choice is asked of a copy, which it may change; the copy is kept from call to call so
    // that its plan is copied into the room it already has.
    thread_local AiBaseState copy;
    copy = rec.base;
    const BuildChoice c = next_build(copy, view, cfg.catalog, cfg.building_types, cfg.rules, cfg.mods);
    // If nothing can be chosen now, the type the plan is waiting for is used, so money is saved
    // for it too.
    const std::int32_t t = c.type >= 0 ? c.type : c.waiting_type;
    const AiCatalog& cat = cfg.catalog;
    const bool key = t >= 0 && (t == cat.power_plant || t == cat.refinery || t == cat.barracks ||
                                t == cat.war_factory || t == cat.radar);
    // Money is held back only for these key types, and only while a yard stands and the building
    // queue is idle.
    if (key && yard && static_cast<std::size_t>(t) < cfg.building_types.size() && !econ_slot(house).queues[0].busy())
      reserve = cfg.building_types[static_cast<std::size_t>(t)].cost * cfg.mods.cost_mult;
  }

  // Indexed like the roster; team needs and standing demand add up in the same entry.
  std::vector<std::int64_t> need(roster.size(), 0);
  for (const TeamInstance& t : rec.teams) {
    if (t.state != kTeamForming && t.state != kTeamGathering) continue;
    // A type outside the team's task force is needed by none: its count is at most 0.
    const std::vector<TaskForceMember>* force = ai_team_force(t, tc.aimd);
    if (force == nullptr) continue;
    for (std::size_t j = 0; j < force->size(); ++j) {
      const std::int32_t k = (*force)[j].unit_type;
      if (k < 0 || static_cast<std::size_t>(k) >= roster.size()) continue;
      bool first = true;  // a type listed twice in the force counts once
      for (std::size_t i = 0; i < j && first; ++i) first = (*force)[i].unit_type != k;
      // The floor of 0 keeps an overfull team from cancelling another's need: a lack of 3 and a
      // surplus of 1 give 3, not 2.
      if (first) need[static_cast<std::size_t>(k)] += std::max(0, ai_team_need(t, tc.aimd, k));
    }
  }
  const auto h = static_cast<std::size_t>(house);
  if (h < ai_demand_ids_.size() && h < ai_demand_counts_.size()) {
    const auto& ids = ai_demand_ids_[h];
    const auto& counts = ai_demand_counts_[h];
    // Demand is matched by name. The shorter of the two lists sets the limit, and a name not in
    // the roster adds nothing.
    for (std::size_t j = 0; j < ids.size() && j < counts.size(); ++j)
      for (std::size_t k = 0; k < roster.size(); ++k)
        if (roster[k].name == ids[j]) {
          need[k] += counts[j];
          break;
        }
  }

  int infantry = -1;
  int vehicle = -1;
  for (std::size_t k = 0; k < roster.size(); ++k) {
    if (need[k] <= 0) continue;
    const UnitTypeDef& u = roster[k];
    const bool inf = u.kind == kUnitKindInfantry;
    // Infantry above its own reserve skips the price check below, including the money held for a
    // building.
    const bool rich = inf && credits > tc.team_rules.infantry_reserve;
    // A vehicle at 700 with a credit reserve of 300 and 800 held for a building needs at least
    // 1800 in the wallet.
    if (!rich && u.cost * cfg.mods.cost_mult + tc.team_rules.credit_reserve + reserve > credits) continue;
    const std::vector<std::int32_t>& factories = inf ? tc.infantry_factories : tc.vehicle_factories;
    if (!ai_owns_active(house, factories)) continue;
    if (!can_start_unit(econ_slot(house).queues[inf ? 2 : 3], static_cast<int>(k), roster, buildings_,
                        cfg.building_types, house, cfg.prerequisite_groups, true))
      continue;
    int& choice = inf ? infantry : vehicle;
    // The greatest need wins; on a tie the earlier roster entry stays.
    if (choice < 0 || need[k] > need[static_cast<std::size_t>(choice)]) choice = static_cast<int>(k);
  }

  // A unit that deploys into a yard counts only when the house has none standing.
  bool has_yard = yard;
  if (!has_yard) {
    live_units_.for_each(units_, [&](std::size_t i) {
      const Unit& u = units_[i];
      if (u.house == house && u.alive_not_dying() && u.deploys_into >= 0) has_yard = true;
    });
  }
  const int producing = econ_slot(house).queues[3].item;
  // The range check is needed because the queue's item can be negative or lie outside the roster.
  const bool yard_coming = producing >= 0 && static_cast<std::size_t>(producing) < roster.size() &&
                           ai_produce_deploys(roster[static_cast<std::size_t>(producing)]);
  // Without a yard, a unit able to become one, or one in production, this overrides the team's
  // vehicle even if no team asked for it. The money held for a building is not counted here.
  if (!has_yard && !yard_coming && ai_owns_active(house, tc.vehicle_factories)) {
    for (std::size_t k = 0; k < roster.size(); ++k) {
      if (!ai_produce_deploys(roster[k])) continue;
      // Too little money for the first deploying type ends the search, whereas one that cannot be
      // started lets the next be tried.
      if (roster[k].cost * cfg.mods.cost_mult + tc.team_rules.credit_reserve > credits) break;
      if (can_start_unit(econ_slot(house).queues[3], static_cast<int>(k), roster, buildings_, cfg.building_types,
                         house, cfg.prerequisite_groups, true)) {
        vehicle = static_cast<int>(k);
        break;
      }
    }
  }

  // Returns true when a harvester was chosen, even if ai_start_unit then refuses it, so no other
  // vehicle is ordered in that call.
  auto harvester_rule = [&]() {
    int refineries = 0;
    for (const Building& b : buildings_)
      if (b.alive && b.house == house && b.state == kBuildingComplete &&
          ai_produce_listed(refinery_types_, b.type))
        ++refineries;
    int harvesters = 0;
    live_units_.for_each(units_, [&](std::size_t i) {
      const Unit& u = units_[i];
      if (u.house == house && u.alive_not_dying() && u.harvester) ++harvesters;
    });
    // At two per refinery, one refinery with one harvester asks for another. Without a refinery
    // the target is 0 and none is ordered. The wide product avoids overflow.
    if (static_cast<std::int64_t>(harvesters) >= std::int64_t{tc.harvesters_per_refinery} * refineries) return false;
    for (std::size_t k = 0; k < roster.size(); ++k) {
      const UnitTypeDef& u = roster[k];
      // The wallet is read afresh because an infantry order may have been placed since credits was
      // taken.
      if (!u.harvester || u.cost * cfg.mods.cost_mult + tc.team_rules.credit_reserve > ai_wallet(house)) continue;
      if (!prerequisites_met(u.prerequisites, buildings_, cfg.building_types, house, cfg.prerequisite_groups)) continue;
      ai_start_unit(house, rec, static_cast<int>(k));
      return true;
    }
    return false;
  };

  // Ordinary production runs only while ai_raise_money has set no goal.
  if (rec.base.money_building == -1 && rec.base.money_unit == -1) {
    // Infantry and vehicles use separate queues, so one call can start one of each.
    if (infantry >= 0) ai_start_unit(house, rec, infantry);
    if (tc.harvesters_per_refinery <= 0) {
      if (vehicle >= 0) ai_start_unit(house, rec, vehicle);
      return;
    }
    // A construction vehicle goes before harvesters, since both need the same queue.
    if (vehicle >= 0 && ai_produce_deploys(roster[static_cast<std::size_t>(vehicle)])) {
      ai_start_unit(house, rec, vehicle);
      return;
    }
    if (!harvester_rule() && vehicle >= 0) ai_start_unit(house, rec, vehicle);
    return;
  }
  // With a goal set, harvesters are still allowed, as they bring the house its income.
  if (tc.harvesters_per_refinery > 0) harvester_rule();
}

}  // namespace qv7engine
