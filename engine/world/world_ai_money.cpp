// Computer houses' side decisions: repairing, selling under money pressure, making sure of a
// refinery and a harvester, and firing charged superweapons at scored targets. Scripted houses
// of a mission get the simpler repair decision here too.
#include <algorithm>

#include "engine/world/om.h"
#include "engine/world/repair_sell.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

constexpr double kAiSaleRate = 0.5;
// A sale is drawn against the house's tech level out of this many.
constexpr std::uint32_t kAiSaleDraw = 51;

// Gives null for a negative or too large type, so callers can pass a building's type unchecked but
// must test the result.
const BuildingTypeDef* ai_money_type(const std::vector<BuildingTypeDef>& types, int type) {
  return type >= 0 && static_cast<std::size_t>(type) < types.size() ? &types[static_cast<std::size_t>(type)] : nullptr;
}

bool ai_money_listed(const std::vector<std::int32_t>& list, std::int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

// Without these rules every building qualifies. With them the house needs enough IQ, and the
// building must be marked repairable or have been captured.
bool World::ai_may_repair(int house, const Building& b) const {
  if (!w7_rules_.enabled) return true;
  return house_iq(house) >= w7_rules_.iq_repair_sell && (b.ai_repairable || b.captured);
}

// Switches repair on under either rule set. Without the w7 rules the request goes through
// set_repair in the owner's name; with them the flag is set directly, and repair_sell_any_ has to
// be raised along with it.
bool World::ai_repair_on(int building) {
  if (!valid_building(building)) return false;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!b.alive || b.state != kBuildingComplete || b.repairing || b.selling ||
      b.strength >= b.max_strength)
    return false;
  if (!w7_rules_.enabled) return set_repair(building, b.house, 1);
  b.repairing = true;
  repair_sell_any_ = true;
  return true;
}

// The first building of the house, in index order, that may be repaired gets its repair.
bool World::ai_repair_first(int house) {
  for (std::size_t i = 0; i < buildings_.size(); ++i) {
    const Building& b = buildings_[i];
    if (!b.alive || b.house != house || b.state != kBuildingComplete || b.repairing || b.selling ||
        b.strength >= b.max_strength || !ai_may_repair(house, b))
      continue;
    // A refused repair does not end the search; the next damaged building is tried.
    if (ai_repair_on(static_cast<int>(i))) return true;
  }
  return false;
}

void World::ai_repair_decision(int house, HouseAiRec& rec, double dt) {
  rec.base.repair_timer += 15 * dt;
  if (rec.base.repair_timer < rec.config->mods.repair_delay * 900) return;
  if (ai_wallet(house) < rec.config->rules.credit_reserve) return;
  if (ai_repair_first(house)) rec.base.repair_timer = 0;
}

// Covers houses that have a repair delay but are neither human nor enabled computer houses; the
// latter are left to ai_repair_decision. A negative delay turns repair off for that house.
void World::step_ai_repair(double dt) {
  for (std::size_t i = 0; i < house_repair_delay_.size(); ++i) {
    const int house = static_cast<int>(i);
    if (houses_.empty() && i >= static_cast<std::size_t>(kDefaultHouseCount)) break;
    if (house_repair_delay_[i] < 0) continue;
    // The bound of 64 keeps the shift within the width of the mask; houses beyond it are judged by
    // the house list alone.
    if (i < 64 && ((human_mask_ >> i) & 1u) != 0) continue;
    if (i > 0 && i < houses_.size() && houses_[i].human) continue;
    if (ai_enabled(house)) continue;
    if (house_repair_clock_.size() <= i) house_repair_clock_.resize(i + 1, 0.0);
    house_repair_clock_[i] += 15 * dt;
    // Here the delay is already in clock units, with no factor of 900. The clock keeps running
    // while money is short, so repair starts as soon as the reserve is met.
    if (house_repair_clock_[i] < house_repair_delay_[i] || credits(house) < w7_rules_.credit_reserve) continue;
    if (ai_repair_first(house)) house_repair_clock_[i] = 0;
  }
}

// Sells at most one badly damaged building per call. Construction yards are exempt, and a refused
// sale lets the search go on.
void World::ai_sell_damaged(int house, HouseAiRec& rec) {
  const AiHouseConfig& cfg = rec.config;
  for (std::size_t i = 0; i < buildings_.size(); ++i) {
    const Building& b = buildings_[i];
    if (!b.alive || b.house != house || b.state != kBuildingComplete || b.selling ||
        b.max_strength <= 0)
      continue;
    // The cast makes this a fraction instead of an integer division, and the check above has
    // already ruled out a zero maximum.
    if (static_cast<double>(b.strength) / b.max_strength >= cfg.rules.condition_red) continue;
    const BuildingTypeDef* t = ai_money_type(cfg.building_types, b.type);
    if (t != nullptr && t->construction_yard) continue;
    // A number is drawn for each candidate, so the order of the checks above affects the later
    // random sequence. The remainder runs from 0 to 50: house level 10 sells in about 10 of 51
    // draws, level 0 never.
    const std::uint32_t r = ai_rand(rec.base.rng);
    if (static_cast<std::int64_t>(r % kAiSaleDraw) < cfg.team.house_level &&
        begin_sell(static_cast<int>(i), house, false))
      return;
  }
}

// Secures the missing half of the refinery and harvester pair, the refinery first. If its price is
// out of reach, the goal is recorded and buildings are sold until the expected money exceeds it.
// While a goal is set, ai_produce_for_teams holds back all units but harvesters.
void World::ai_raise_money(int house, HouseAiRec& rec) {
  const AiHouseConfig& cfg = rec.config;
  AiBaseState& base = rec.base;
  int refineries = 0;
  for (const Building& b : buildings_)
    if (b.alive && b.house == house && b.state == kBuildingComplete &&
        ai_money_listed(refinery_types_, b.type))
      ++refineries;
  int harvesters = 0;
  for (const Unit& u : units_)
    if (u.alive_not_dying() && u.house == house && u.harvester) ++harvesters;
  if (refineries > 0 && harvesters > 0) {
    base.money_building = -1;
    base.money_unit = -1;
    return;
  }
  std::int32_t building = -1;
  std::int32_t unit = -1;
  if (refineries == 0) {
    if (harvesters > 0 && !units_.empty()) base.money_unit = -1;
    // A catalog without a refinery falls back to the war factory as the thing to pay for.
    building = cfg.catalog.refinery >= 0 ? cfg.catalog.refinery : cfg.catalog.war_factory;
    if (ai_money_type(cfg.building_types, building) == nullptr) return;
  } else {
    base.money_building = -1;
    const auto& roster = cfg.team.unit_types;
    for (std::size_t k = 0; k < roster.size() && unit < 0; ++k)
      if (roster[k].harvester) unit = static_cast<std::int32_t>(k);
    if (unit < 0) return;
  }
  const HouseEcon& e = econ_slot(house);
  // Nothing is sold for an item already in its queue. Queue 0 holds buildings and queue 3 the
  // units that are not infantry.
  if (building >= 0 && e.queues[0].item == building) return;
  if (unit >= 0 && e.queues[3].item == unit) return;
  const double cost = building >= 0 ? cfg.building_types[static_cast<std::size_t>(building)].cost
                                    : cfg.team.unit_types[static_cast<std::size_t>(unit)].cost;
  const double price = cost * cfg.mods.cost_mult;
  const double credits = ai_wallet(house);
  // Sales are considered only when the price is above the wallet. If it is affordable, a goal set
  // earlier stays until both a refinery and a harvester exist, or until one of the branches above
  // clears it.
  if (!(price > 0 && price > credits)) return;
  if (building >= 0)
    base.money_building = building;
  else
    base.money_unit = unit;
  const auto& types = building_types();
  auto refund_of = [&](const Building& b) {
    const BuildingTypeDef* t = ai_money_type(types, b.type);
    return t == nullptr ? 0 : sell_refund(t->cost, t->soylent, kAiSaleRate, true, 1.0, 1.0);
  };
  // Refunds from sales still under way are counted first, so repeated calls do not sell more than
  // needed. With a price of 2000, credits of 500 and 800 on its way, 1300 falls short; another 800
  // makes 2100 and stops the selling.
  double coming = 0;
  for (const Building& b : buildings_)
    if (b.alive && b.house == house && b.selling && !building_sold(b)) coming += refund_of(b);
  if (credits + coming > price) return;
  // Walks the plan from its end, so later nodes are sold before earlier ones. Testing before the
  // decrement lets the unsigned index stop at zero. Buildings without a node are not touched.
  for (std::size_t n = base.nodes.size(); n-- > 0;) {
    const std::int32_t bi = base.nodes[n].building;
    if (!valid_building(bi)) continue;
    const Building& b = buildings_[static_cast<std::size_t>(bi)];
    if (!b.alive || b.house != house || b.state != kBuildingComplete || b.selling) continue;
    const BuildingTypeDef* t = ai_money_type(cfg.building_types, b.type);
    // Selling the yard or a refinery would defeat the purpose, so neither is offered.
    if ((t != nullptr && t->construction_yard) || ai_money_listed(refinery_types_, b.type)) continue;
    if (!begin_sell(bi, house, false)) continue;
    coming += refund_of(b);
    if (credits + coming > price) return;
  }
}

// Returns 1 for a weapon that is charged and powered, 2 for one still charging but close enough to
// ready, and 0 otherwise. A charged weapon without enough power gives 0, not 2.
int World::ai_team_sw_state(int house, const HouseAiRec& rec, SuperweaponType type) const {
  const std::vector<SuperweaponType> held = sw_types(house);
  if (std::find(held.begin(), held.end(), type) == held.end()) return 0;
  if (sw_ready(house, type)) {
    PowerTotals p = power_totals(buildings_, building_types(), house);
    // A blackout counts as no output, so the weapon then passes only if the house drains no power.
    if (static_cast<std::size_t>(house) < blackout_frames_.size() && blackout_frames_[static_cast<std::size_t>(house)] > 0)
      p.output = 0;
    return p.output >= p.drain ? 1 : 0;
  }
  // Both sides are what remains to be charged. With a rule value of 0.75 and a charge of 0.8,
  // about 0.25 is allowed and 0.2 is left, so the answer is 2.
  const float threshold = 1.0f - static_cast<float>(rec.config->rules.minor_super_ready);
  const float left = 1.0f - static_cast<float>(sw_charge_fraction(house, type));
  return threshold >= left ? 2 : 0;
}

// The order of the tests decides when several fit: a type that is both a factory of kind 2 and a
// power source gets the war factory value. An unknown type gets the value for other buildings.
int World::ai_sw_score_building(const HouseAiRec& rec, const Building& b) const {
  const AiRules& r = rec.config->rules;
  const BuildingTypeDef* t = ai_money_type(building_types(), b.type);
  if (t == nullptr) return r.sw_value_other_building;
  if (t->construction_yard) return r.sw_value_con_yard;
  if (t->factory_kind == 2) return r.sw_value_war_factory;
  if (t->power > 0) return r.sw_value_power;
  const auto& roles = rec.config->team.building_roles;
  if (static_cast<std::size_t>(b.type) < roles.size() && (roles[static_cast<std::size_t>(b.type)] & kAiRoleBaseDefense))
    return r.sw_value_base_defense;
  if (t->name == "GATECH" || t->name == "NATECH" || t->name == "YATECH") return r.sw_value_tech_center;
  return r.sw_value_other_building;
}

// Special cases come before the general ones: a vehicle that deploys into a construction yard must
// be caught before the vehicle test, or it would score as an ordinary unit. A flier's 1 is the
// lowest score that can still be chosen.
int World::ai_sw_score_unit(const HouseAiRec& rec, int unit) const {
  const AiRules& r = rec.config->rules;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  if (u.flier) return 1;
  if (u.harvester) return r.sw_value_harvester;
  const auto& types = building_types();
  if (u.deploys_into >= 0 && static_cast<std::size_t>(u.deploys_into) < types.size() &&
      types[static_cast<std::size_t>(u.deploys_into)].construction_yard)
    return r.sw_value_mcv;
  if (u.vehicle) return !u.cargo.empty() ? r.sw_value_apc : r.sw_value_other_unit;
  if (unit_is_engineer(unit)) return r.sw_value_engineer;
  if (unit_is_spy(unit) || u.type_name == "THIEF") return r.sw_value_thief;
  return r.sw_value_other_unit;
}

// Quarries 1 and 2 admit every building, and the other listed ones need the matching role bit. A
// type without a role entry has no roles and passes only 1 and 2. Any other number admits none.
bool World::ai_quarry_admits_building(const HouseAiRec& rec, int quarry, const Building& b) const {
  const auto& roles = rec.config->team.building_roles;
  const std::uint8_t role =
      b.type >= 0 && static_cast<std::size_t>(b.type) < roles.size() ? roles[static_cast<std::size_t>(b.type)] : 0;
  switch (quarry) {
    case 1:
    case 2: return true;
    case 6: return (role & kAiRoleFactory) != 0;
    case 7: return (role & kAiRoleBaseDefense) != 0;
    case 9: return (role & kAiRolePower) != 0;
    case 11: return (role & kAiRoleNeedsEngineer) != 0;
    default: return false;
  }
}

// Quarry 1 is the only one admitting both units and buildings; 3, 4, 5 and 8 find units alone.
bool World::ai_quarry_admits_unit(int quarry, const Unit& u) const {
  switch (quarry) {
    case 1:
    case 8: return true;
    case 3:
      return u.harvester;
    case 4:
      return !u.vehicle && !u.harvester;
    case 5:
      return u.vehicle;
    default: return false;
  }
}

// Scores the target house's buildings and units and keeps all cells sharing the top score. Scores
// of 10, 30 and 30 leave two cells, one of which is drawn at random. Scores of zero or less are
// never kept. On false, out is unchanged.
bool World::ai_sw_pick_target(int house, HouseAiRec& rec, int target, int quarry, Cellxy& out) {
  std::vector<Cellxy> best_cells;
  int best = 0;
  auto offer = [&](int value, Cellxy c) {
    if (value > best) {
      best = value;
      best_cells.assign(1, c);
    } else if (value > 0 && value == best) {
      best_cells.push_back(c);
    }
  };
  for (const Building& b : buildings_) {
    if (!b.alive || b.state == kBuildingDestroyed || b.house != target || building_is_wall(b))
      continue;
    // Aims at the middle of the footprint, rounded down: a building 3 wide at x 10 gives 11.
    const Cellxy c{b.cell_x + b.width / 2, b.cell_y + b.height / 2};
    if (!cell_in_playfield(c.x, c.y) || !ai_quarry_admits_building(rec, quarry, b)) continue;
    offer(ai_sw_score_building(rec, b), c);
  }
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    // Carried units and fliers in the air are passed over; a flier on the ground can be hit.
    if (!u.alive_not_dying() || u.house != target || u.carrier >= 0 || (u.flier && u.altitude > 0))
      continue;
    if (!cell_in_playfield(u.cell_x, u.cell_y) || !ai_quarry_admits_unit(quarry, u)) continue;
    // The limit of 31 keeps the shift inside the 32 bits read from the mask.
    const bool hidden =
        u.disguised && house >= 0 && house <= 31 && ((u.visible_mask >> house) & 1u) == 0;
    // A disguised unit this house cannot see through gets a random score instead of its real one.
    // With a best of 30 so far the draw runs from 0 to 40, so it can win, tie or lose.
    const int value = hidden ? static_cast<int>(ai_rand(rec.base.rng) % static_cast<std::uint32_t>(best + 11))
                             : ai_sw_score_unit(rec, static_cast<int>(i));
    offer(value, {u.cell_x, u.cell_y});
  }
  // This must come before the draw, whose remainder would otherwise divide by zero.
  if (best_cells.empty()) return false;
  out = best_cells[ai_rand(rec.base.rng) % best_cells.size()];
  return true;
}

// Tries each charged weapon the house holds. A house without a quarry entry uses 1, and a negative
// enemy number means it has no enemy.
void World::ai_try_fire_superweapon(int house, HouseAiRec& rec) {
  const int q = static_cast<std::size_t>(house) < sw_quarry_.size() ? sw_quarry_[static_cast<std::size_t>(house)] : 1;
  const int e = rec.enemy_house;
  for (SuperweaponType type : sw_types(house)) {
    if (static_cast<int>(type) > 12 || !sw_ready(house, type)) continue;
    Cellxy at{-1, -1};
    switch (type) {
      case SuperweaponType::ParaDrop:
      case SuperweaponType::AmerParaDrop:
      case SuperweaponType::SpyPlane:
      case SuperweaponType::PsychicReveal: {
        // With an enemy and a quarry other than 1, a scored target is required; if none is found
        // the weapon waits and does not fall back to the base centre.
        if (e >= 0 && q != 1) {
          if (ai_sw_pick_target(house, rec, e, q, at)) fire_superweapon_at(house, type, at.x, at.y, -1, -1);
          break;
        }
        int cx = 0;
        int cy = 0;
        if (!ai_base_centre(e >= 0 ? e : house, cx, cy)) break;
        // Aims two cells beyond the centre of the enemy's base, or of its own without an enemy,
        // held to the last cell: on a grid 100 wide, a centre at 99 stays 99.
        fire_superweapon_at(house, type, std::min(grid_w_ - 1, cx + 2), std::min(grid_h_ - 1, cy + 2), -1, -1);
        break;
      }
      case SuperweaponType::Nuke:
      case SuperweaponType::LightningStorm: {
        if (e < 0) break;
        // Only one storm at a time: an unfinished strike of kind 2, whoever launched it, holds
        // this one back.
        if (type == SuperweaponType::LightningStorm &&
            std::any_of(an_.strikes.begin(), an_.strikes.end(), [](const SwStrike& s) { return s.kind == 2 && !s.done; }))
          break;
        if (ai_sw_pick_target(house, rec, e, q, at)) fire_superweapon_at(house, type, at.x, at.y, -1, -1);
        break;
      }
      default: break;
    }
  }
}

}  // namespace qv7engine
