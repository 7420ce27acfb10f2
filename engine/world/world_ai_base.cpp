// The computer houses' base building in the World: the base view the planning decisions see,
// where a building may go, the per-frame house step and the placing of finished buildings.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "engine/world/building_placement.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Frames between two base-defence checks of one house.
constexpr std::uint64_t kAiDefensePeriod = 105;
// Squared cells around the base centre in which an enemy unit is an intruder.
constexpr std::int64_t kAiIntruderRadius2 = 144;

bool ai_base_type_in(const std::vector<std::int32_t>& list, std::int32_t type) {
  return std::find(list.begin(), list.end(), type) != list.end();
}

bool ai_base_is_conyard(const AiHouseConfig& cfg, std::int32_t type) {
  return type >= 0 && static_cast<std::size_t>(type) < cfg.building_types.size() &&
         cfg.building_types[static_cast<std::size_t>(type)].construction_yard;
}

}  // namespace

bool World::ai_standing_own(const Building& b, int house) const {
  return b.alive && b.state != kBuildingDestroyed && b.house == house;
}

BaseView World::make_ai_base_view(int house, const HouseAiRec& rec) const {
  BaseView v;
  const AiHouseConfig& cfg = rec.config;
  bool yard = false;
  bool any_own = false;
  // The counts and the marks below are kept from call to call: each house asks every frame.
  thread_local std::vector<std::int32_t> rival;
  rival.assign(static_cast<std::size_t>(std::max(house_count(), 0)), 0);
  std::int64_t sx = 0;
  std::int64_t sy = 0;
  std::int64_t n = 0;
  // Whether a house's buildings stay out of the rival counts, asked once per house, not per
  // building.
  thread_local std::vector<std::uint8_t> ignored;
  ignored.assign(rival.size(), 0);
  v.buildings.reserve(buildings_.size());
  const bool own_combatant = !houses_configured_ || house_combatant(house);
  for (std::size_t o = 0; o < ignored.size(); ++o) {
    const int owner = static_cast<int>(o);
    ignored[o] = houses_configured_ && (!own_combatant || !house_combatant(owner) || are_allied(house, owner))
                     ? 1
                     : 0;
  }
  // The house's power is summed in the same pass, over the same structures as power_totals.
  PowerTotals power;
  const auto& types = cfg.building_types;
  for (const Building& b : buildings_) {
    if (b.house == house && b.type >= 0 && static_cast<std::size_t>(b.type) < types.size())
      add_power(power, b, types[static_cast<std::size_t>(b.type)]);
    if (!b.alive || b.state == kBuildingDestroyed) continue;
    if (b.house == house) {
      v.buildings.push_back(
          {b.type, b.cell_x, b.cell_y, b.width, b.height, b.state == kBuildingComplete});
      if (!yard && ai_base_is_conyard(cfg, b.type)) {
        yard = true;
        v.base_x = b.cell_x;
        v.base_y = b.cell_y;
      } else if (!yard && !any_own) {
        v.base_x = b.cell_x;
        v.base_y = b.cell_y;
      }
      any_own = true;
      continue;
    }
    const bool skip = b.house >= 0 && static_cast<std::size_t>(b.house) < ignored.size()
                          ? ignored[static_cast<std::size_t>(b.house)] != 0
                          : houses_configured_ && (!house_combatant(house) || !house_combatant(b.house) ||
                                                   are_allied(house, b.house));
    if (skip) continue;
    if (b.house >= 0) {
      if (static_cast<std::size_t>(b.house) >= rival.size())
        rival.resize(static_cast<std::size_t>(b.house) + 1, 0);
      v.rival_buildings = std::max(v.rival_buildings, ++rival[static_cast<std::size_t>(b.house)]);
    }
    if (rec.enemy_house == -1 || rec.enemy_house == b.house) {
      sx += b.cell_x;
      sy += b.cell_y;
      ++n;
    }
  }
  if (n > 0) {
    v.enemy_x = static_cast<std::int32_t>(sx / n);
    v.enemy_y = static_cast<std::int32_t>(sy / n);
  } else {
    v.enemy_x = grid_w_ / 2;
    v.enemy_y = grid_h_ / 2;
  }
  v.credits = ai_wallet(house);
  v.power_output = power.output;
  v.power_drain = power.drain;
  if (house >= 0 && house < house_count() && static_cast<std::size_t>(house) < blackout_frames_.size() &&
      blackout_frames_[static_cast<std::size_t>(house)] > 0)
    v.power_output = 0;
  live_units_.for_each(units_, [&](std::size_t i) {
    const Unit& u = units_[i];
    if (u.house == house && u.alive && u.harvester && u.carrier < 0) ++v.harvesters;
  });
  return v;
}

double World::ai_wallet(int house) const {
  if (house < 0 || static_cast<std::size_t>(house) >= econ_.size()) return 0;
  return econ_[static_cast<std::size_t>(house)].wallet;
}

bool World::ai_footprint_ok(int house, const AiHouseConfig& cfg, int type, int x, int y) const {
  const BuildingTypeDef& t = cfg.building_types[static_cast<std::size_t>(type)];
  const PlacementArea area{&passable_, grid_w_, grid_h_};
  if (!build_static_.empty()) {
    const BuildMask mask{&build_static_, &ore_, type == cfg.catalog.concrete_wall};
    if (!placement_check(x, y, t.foundation_w, t.foundation_h, house, t.adjacent, area, occ_, buildings_, true,
                         nullptr, &mask, nullptr)
             .ok)
      return false;
  }
  const int s = cfg.rules.base_spacing;
  return placement_check(x - s, y - s, t.foundation_w + 2 * s, t.foundation_h + 2 * s, house, t.adjacent, area,
                         occ_, buildings_, true, nullptr, nullptr, nullptr)
      .ok;
}

bool World::ai_cell_ok(int house, const HouseAiRec& rec, int type, int x, int y) const {
  if (type == rec.config->catalog.naval_yard) return ai_naval_spot_ok(house, rec, type, x, y);
  return ai_footprint_ok(house, rec.config, type, x, y);
}

bool World::ai_naval_spot_ok(int house, const HouseAiRec& rec, int type, int x, int y) const {
  if (water_passable_.empty() || type < 0 || static_cast<std::size_t>(type) >= rec.config->building_types.size())
    return false;
  const BuildingTypeDef& t = rec.config->building_types[static_cast<std::size_t>(type)];
  for (const Cellxy& c : foundation_cells(x, y, t.foundation_w, t.foundation_h)) {
    if (!on_map(c.x, c.y)) return false;
    const std::size_t i = occ_.cell_index(c.x, c.y);
    if (i >= water_passable_.size() || water_passable_[i] == 0 || building_at_cell(c.x, c.y) >= 0) return false;
    if (!ai_cell_unheld(c.x, c.y)) return false;
  }
  const int r = rec.config->catalog.naval_yard_adjacency;
  for (const Building& b : buildings_)
    if (ai_standing_own(b, house) && ai_base_is_conyard(rec.config, b.type) &&
        std::max(std::abs(b.cell_x - x), std::abs(b.cell_y - y)) <= r)
      return true;
  return false;
}

bool World::ai_cell_unheld(int x, int y) const { return occ_.inside(x, y) && occ_.at(x, y) < 0; }

Cellxy World::ai_naval_spot_scan(int house, const HouseAiRec& rec, int type) const {
  const Building* yard = nullptr;
  for (const Building& b : buildings_)
    if (ai_standing_own(b, house) && ai_base_is_conyard(rec.config, b.type)) {
      yard = &b;
      break;
    }
  const int r = rec.config->catalog.naval_yard_adjacency;
  if (yard == nullptr || yard->cell_x < 0 || r < 1) return {-1, -1};
  for (int i = 1; i <= r; ++i)
    for (int y = yard->cell_y - i; y <= yard->cell_y + i; ++y)
      for (int x = yard->cell_x - i; x <= yard->cell_x + i; ++x)
        if (std::max(std::abs(x - yard->cell_x), std::abs(y - yard->cell_y)) == i &&
            ai_naval_spot_ok(house, rec, type, x, y))
          return {x, y};
  return {-1, -1};
}

bool World::ai_has_conyard(int house, const AiHouseConfig& cfg) const {
  for (const Building& b : buildings_)
    if (ai_standing_own(b, house) && b.state == kBuildingComplete && ai_base_is_conyard(cfg, b.type)) return true;
  return false;
}

// Puts the house's credits into the six queues' wallet copies; back from queue 0 after.
void World::ai_spread_wallet(int house) {
  HouseEcon& e = econ_slot(house);
  for (ProductionState& q : e.queues.q) q.credits = e.wallet;
}

void World::ai_take_wallet(int house) {
  HouseEcon& e = econ_slot(house);
  e.wallet = e.queues.q[0].credits;
}

void World::step_ai_houses(double dt) {
  for (std::size_t k = 0; k < ai_houses_.size(); ++k) {
    if (!ai_houses_[k].enabled) continue;
    ai_step_house(static_cast<int>(k), dt);
  }
}

void World::ai_step_house(int house, double dt) {
  const std::size_t k = static_cast<std::size_t>(house);
  const auto& types = ai_houses_[k].config->building_types;
  econ_slot(house);
  HouseAiRec& rec = ai_houses_[k];
  const AiHouseConfig& cfg = rec.config;
  AiBaseState& base = rec.base;

  if (base.nodes.empty()) {
    const BaseView view = make_ai_base_view(house, rec);
    base.nodes = build_base_plan(view, cfg.catalog, types, cfg.rules, cfg.mods, &base.rng);
    std::int32_t top = -1;
    for (const PlannedNode& n : base.nodes) top = std::max(top, n.id);
    base.next_node_id = top + 1;
    for (std::size_t b = 0; b < buildings_.size(); ++b) {
      const Building& s = buildings_[b];
      if (!ai_standing_own(s, house) || s.type < 0) continue;
      for (PlannedNode& n : base.nodes)
        if (n.type == s.type && n.building == -1) {
          n.building = static_cast<std::int32_t>(b);
          n.x = s.cell_x;
          n.y = s.cell_y;
          n.rebuild = false;
          break;
        }
    }
  }

  if (house < house_count() && k < house_credits_.size()) {
    econ_slot(house).wallet += house_credits_[k];
    house_credits_[k] = 0;
  }
  ai_pick_enemy_house(house, rec);
  if ((repair_frame_ + k) % kAiDefensePeriod == 0) ai_defend_base(house, rec);
  ai_repair_decision(house, rec, dt);

  for (PlannedNode& n : base.nodes) {
    if (n.building < 0) continue;
    if (!valid_building(n.building) || !ai_standing_own(buildings_[static_cast<std::size_t>(n.building)], house)) {
      n.building = -1;
      n.rebuild = true;
    }
  }
  for (PlannedNode& n : base.nodes) {
    if (!n.rebuild || n.type < 0) continue;
    for (std::size_t b = 0; b < buildings_.size(); ++b) {
      const Building& s = buildings_[b];
      if (!ai_standing_own(s, house) || s.type != n.type) continue;
      const auto bi = static_cast<std::int32_t>(b);
      if (std::any_of(base.nodes.begin(), base.nodes.end(), [&](const PlannedNode& m) { return m.building == bi; }))
        continue;
      n.building = bi;
      n.x = s.cell_x;
      n.y = s.cell_y;
      n.rebuild = false;
      break;
    }
  }

  const bool yard = ai_has_conyard(house, cfg);
  if (!yard) {
    HouseEcon& e = econ_slot(house);
    for (int c = 0; c < 2; ++c) {
      ProductionState& q = e.queues[c];
      if (!q.busy()) continue;
      const double wallet = cancel(q);
      for (ProductionState& other : e.queues.q) other.credits = wallet;
      e.wallet = wallet;
    }
    base.queue_node = {-1, -1};
  }

  ai_tick_production(house, rec, dt);
  ai_place_ready(house, rec, 0);
  ai_place_ready(house, rec, 1);

  if (base.think_timer + dt < base.think_interval) {
    base.think_timer += dt;
    return;
  }
  base.think_timer = 0;
  base.think_interval = std::max(60 * cfg.mods.build_delay, ((ai_rand(base.rng) % 7) + 106) / 15.0);
  if (ai_wallet(house) < cfg.rules.credit_reserve) ai_sell_damaged(house, rec);
  if (cfg.team.enabled) ai_raise_money(house, rec);
  if (cfg.fire_superweapons) ai_try_fire_superweapon(house, rec);
  if (yard) ai_start_next_building(house, rec);
}

void World::ai_tick_production(int house, HouseAiRec& rec, double dt) {
  const AiHouseConfig& cfg = rec.config;
  PowerTotals power = power_totals(buildings_, cfg.building_types, house);
  if (house >= 0 && static_cast<std::size_t>(house) < blackout_frames_.size() &&
      blackout_frames_[static_cast<std::size_t>(house)] > 0)
    power.output = 0;
  const double speed = build_speed_multiplier(power, cfg.low_power_penalty);
  std::array<double, 4> f = {1.0, 1.0, 1.0, 1.0};
  const double m = cfg.multiple_factory;
  if (m > 0 && m < 1) {
    int c = 0;
    int b = 0;
    int w = 0;
    for (const Building& s : buildings_) {
      if (!ai_standing_own(s, house) || s.state != kBuildingComplete) continue;
      if (ai_base_is_conyard(cfg, s.type)) ++c;
      if (ai_base_type_in(cfg.team.infantry_factories, s.type)) ++b;
      if (ai_base_type_in(cfg.team.vehicle_factories, s.type)) ++w;
    }
    if (c > 1) f[0] = f[1] = om::ipow(1 / m, c - 1);
    if (b > 1) f[2] = om::ipow(1 / m, b - 1);
    if (w > 1) f[3] = om::ipow(1 / m, w - 1);
  }
  ai_spread_wallet(house);
  econ_slot(house).queues.tick(dt, speed, f[0], f[1], f[2], f[3], cfg.building_types);
  ai_take_wallet(house);
}

void World::ai_defend_base(int house, const HouseAiRec& rec) {
  const BaseView view = make_ai_base_view(house, rec);
  std::vector<std::int32_t> intruders;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    if (!u.alive_not_dying() || u.carrier >= 0 || u.flier || u.house == house) continue;
    if (houses_configured_ && !is_enemy(house, u.house)) continue;
    const std::int64_t dx = std::int64_t{u.cell_x} - view.base_x;
    const std::int64_t dy = std::int64_t{u.cell_y} - view.base_y;
    if (dx * dx + dy * dy <= kAiIntruderRadius2) intruders.push_back(static_cast<std::int32_t>(i));
  }
  if (intruders.empty()) return;
  for (const IdleUnitView& idle : ai_idle_units(house, rec)) {
    const Unit& u = units_[static_cast<std::size_t>(idle.unit)];
    if (u.damage <= 0 || u.deploys_into >= 0 || unit_is_engineer(idle.unit) || unit_is_spy(idle.unit)) continue;
    std::int32_t best = -1;
    std::int64_t best_d = 0;
    for (std::int32_t t : intruders) {
      const Unit& v = units_[static_cast<std::size_t>(t)];
      const std::int64_t dx = std::int64_t{v.cell_x} - u.cell_x;
      const std::int64_t dy = std::int64_t{v.cell_y} - u.cell_y;
      const std::int64_t d = dx * dx + dy * dy;
      if (best < 0 || d < best_d) {
        best = t;
        best_d = d;
      }
    }
    ai_order_attack(idle.unit, best);
  }
}

void World::ai_start_next_building(int house, HouseAiRec& rec) {
  const AiHouseConfig& cfg = rec.config;
  AiBaseState& base = rec.base;
  const BaseView view = make_ai_base_view(house, rec);
  const BuildChoice choice = next_build(base, view, cfg.catalog, cfg.building_types, cfg.rules, cfg.mods);
  std::size_t index = 0;
  if (base.money_building >= 0) {
    auto it = std::find_if(base.nodes.begin(), base.nodes.end(), [&](const PlannedNode& n) {
      return n.type == base.money_building &&
             !(valid_building(n.building) && ai_standing_own(buildings_[static_cast<std::size_t>(n.building)], house));
    });
    if (it == base.nodes.end()) {
      PlannedNode n;
      n.id = base.next_node_id++;
      n.type = base.money_building;
      base.nodes.push_back(n);
      it = base.nodes.end() - 1;
    }
    index = static_cast<std::size_t>(it - base.nodes.begin());
  } else {
    if (choice.type < 0 || choice.index < 0) return;
    index = static_cast<std::size_t>(choice.index);
  }
  if (index >= base.nodes.size()) return;
  const std::int32_t type = base.nodes[index].type;
  if (type < 0 || static_cast<std::size_t>(type) >= cfg.building_types.size()) return;
  const int cat = ai_base_type_in(cfg.catalog.base_defenses, type) ? 1 : 0;
  ProductionState& q = econ_slot(house).queues[cat];
  if (q.busy() || base.queue_node[static_cast<std::size_t>(cat)] != -1) return;
  if (!can_start(q, type, cfg.building_types, buildings_, house, cfg.prerequisite_groups, true)) return;

  PlannedNode& node = base.nodes[index];
  if (!node.rebuild && node.x == 0 && node.y == 0) {
    Cellxy cell{-1, -1};
    if (type == cfg.catalog.concrete_wall) cell = ai_wall_cell(house, rec, type);
    if (cell.x < 0) {
      cell = find_build_location(view, cat == 1,
                                 [&](std::int32_t x, std::int32_t y) { return ai_cell_ok(house, rec, type, x, y); });
    }
    if (cell.x < 0 && type == cfg.catalog.naval_yard) {
      cell = ai_naval_spot_scan(house, rec, type);
      if (cell.x < 0) {
        node.type = -1;
        return;
      }
    }
    if (cell.x < 0) return;
    node.x = cell.x;
    node.y = cell.y;
  }

  const BuildingTypeDef& t = cfg.building_types[static_cast<std::size_t>(type)];
  const double p = t.own_cost >= 1 ? t.own_cost : t.cost;
  const std::int64_t raw = om::ftol(p * cfg.mods.cost_mult);
  const int price = static_cast<int>(std::clamp<std::int64_t>(raw, 1, std::numeric_limits<int>::max()));
  ai_spread_wallet(house);
  ProductionState& qs = econ_slot(house).queues[cat];
  start(qs, t.cost, price, cfg.build_speed * cfg.mods.time_mult, 1.0);
  qs.item = type;
  ai_take_wallet(house);
  base.queue_node[static_cast<std::size_t>(cat)] = node.id;
}

Cellxy World::ai_wall_cell(int house, const HouseAiRec& rec, int wall) const {
  const AiHouseConfig& cfg = rec.config;
  const BuildingTypeDef& t = cfg.building_types[static_cast<std::size_t>(wall)];
  const PlacementArea area{&passable_, grid_w_, grid_h_};
  const BuildMask mask{&build_static_, &ore_, true};
  for (const Building& b : buildings_) {
    if (!ai_standing_own(b, house) || !ai_base_type_in(cfg.catalog.base_defenses, b.type)) continue;
    for (int y = b.cell_y - 1; y <= b.cell_y + b.height; ++y)
      for (int x = b.cell_x - 1; x <= b.cell_x + b.width; ++x) {
        const bool ring = y == b.cell_y - 1 || y == b.cell_y + b.height || x == b.cell_x - 1 ||
                          x == b.cell_x + b.width;
        if (!ring) continue;
        if (placement_check(x, y, t.foundation_w, t.foundation_h, house, t.adjacent, area, occ_, buildings_, true,
                            nullptr, build_static_.empty() ? nullptr : &mask, nullptr)
                .ok)
          return {x, y};
      }
  }
  return {-1, -1};
}

bool World::ai_place_ready(int house, HouseAiRec& rec, int cat) {
  ProductionState& q = econ_slot(house).queues[cat];
  if (!q.ready) return false;
  AiBaseState& base = rec.base;
  const AiHouseConfig& cfg = rec.config;
  const std::int32_t id = base.queue_node[static_cast<std::size_t>(cat)];
  if (id >= 0) {
    const auto it = std::find_if(base.nodes.begin(), base.nodes.end(), [&](const PlannedNode& n) { return n.id == id; });
    if (it != base.nodes.end() && it->type >= 0 && static_cast<std::size_t>(it->type) < cfg.building_types.size()) {
      const std::int32_t type = it->type;
      const bool naval = type == cfg.catalog.naval_yard;
      const bool good = naval ? ai_naval_spot_ok(house, rec, type, it->x, it->y)
                              : ai_footprint_ok(house, cfg, type, it->x, it->y);
      if (!good) {
        const BaseView view = make_ai_base_view(house, rec);
        const Cellxy cell = find_build_location(view, ai_base_type_in(cfg.catalog.base_defenses, type),
                                                [&](std::int32_t x, std::int32_t y) {
                                                  return ai_cell_ok(house, rec, type, x, y);
                                                });
        if (cell.x < 0) return false;
        it->x = cell.x;
        it->y = cell.y;
      }
      const BuildingTypeDef& t = cfg.building_types[static_cast<std::size_t>(type)];
      const double buildup = static_cast<std::size_t>(type) < cfg.buildup_durations.size()
                                 ? cfg.buildup_durations[static_cast<std::size_t>(type)]
                                 : 0.0;
      const int b = add_building(type, it->x, it->y, t.foundation_w, t.foundation_h, house, t.strength, t.armor,
                                 buildup, false, t.sight, t.spy_sat);
      if (b >= 0) {
        buildings_[static_cast<std::size_t>(b)].ai_repairable = true;
        if (naval && !water_passable_.empty()) block_water_footprint(it->x, it->y, t.foundation_w, t.foundation_h);
      }
      it->building = b;
      it->rebuild = false;
    }
  }
  placed(econ_slot(house).queues[cat]);
  base.queue_node[static_cast<std::size_t>(cat)] = -1;
  return true;
}

}  // namespace qv7engine
