#include "engine/commands/apply_command.h"

#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Missions a MEGAMISSION carries, numbered as the scenario files number them.
constexpr int kMissionAttack = 1;
constexpr int kMissionMove = 2;
constexpr int kMissionQMove = 3;
constexpr int kMissionGuard = 5;
constexpr int kMissionEnter = 7;
constexpr int kMissionCapture = 8;
constexpr int kMissionHarvest = 10;
constexpr int kMissionAreaGuard = 11;
constexpr int kMissionStop = 13;
constexpr int kMissionSabotage = 17;
constexpr int kMissionAttackMove = 29;

constexpr unsigned kFirstUnknownType = 65;

// Units of a player's order are released from scripted teams; the list keeps their order.
void record_player_order(World& w, const std::vector<std::int32_t>& units) {
  if (w.skirmish_session_) return;
  for (std::int32_t i : units)
    if (w.valid_unit(i) && w.units_[static_cast<std::size_t>(i)].alive) w.player_orders_.push_back(i);
}

void apply_ally(World& w, const Command& c, CommandHost* host) {
  if (c.value < 0 || c.value >= w.house_count() || c.value == c.house) return;
  if (!w.allies_allowed_ || !w.ally_change_allowed_) return;
  const AllyChange change = w.toggle_alliance(c.house, c.value);
  if (change != AllyChange::Nothing && host != nullptr) host->diplomacy(c.house, c.value, change);
}

// Valid building entries of whom, in order.
std::vector<std::int32_t> building_whom(const World& w, const Command& c) {
  std::vector<std::int32_t> ids;
  for (const Target& t : c.whom)
    if (t.kind == Target::kBuilding && w.valid_building(t.id)) ids.push_back(t.id);
  return ids;
}

// Engineers only. Defusing a bomb waits for the defuse order; until it exists an engineer
// sent onto a unit, or onto a building whose only task is a bomb, stays where it is.
void apply_capture(World& w, const Command& c, const std::vector<std::int32_t>& units) {
  if (c.tarcom.kind != Target::kBuilding || !w.valid_building(c.tarcom.id)) return;
  const int b = c.tarcom.id;
  const Building& building = w.buildings_[static_cast<std::size_t>(b)];
  if (!building.in_use || building.state == kBuildingDestroyed) return;
  for (std::int32_t i : units) {
    if (!w.valid_unit(i) || !w.may_order(c.house, i) || !w.unit_is_engineer(i)) continue;
    const int action = w.engineer_action(i, b);
    if (action != kEngineerNone && action != kEngineerDefuse) w.order_engineer_capture(i, b);
  }
}

void apply_sabotage(World& w, const Command& c, const std::vector<std::int32_t>& units,
                    CommandHost* host) {
  if (c.tarcom.kind != Target::kBuilding || !w.valid_building(c.tarcom.id)) return;
  const int b = c.tarcom.id;
  const Building& building = w.buildings_[static_cast<std::size_t>(b)];
  if (!building.in_use || building.state == kBuildingDestroyed) return;
  const OrderRules& rules = rules_of(host);
  const auto purpose = static_cast<World::InfiltratePurpose>(rules.purpose_of(building.type));
  for (std::int32_t i : units) {
    if (!w.valid_unit(i) || !w.may_order(c.house, i) || !w.unit_is_spy(i)) continue;
    if (w.spy_can_infiltrate(i, b))
      w.order_spy_infiltrate(i, b, purpose, rules.infiltrate_fraction, rules.infiltrate_frames);
  }
}

void apply_mega(World& w, const Command& c, const std::vector<std::int32_t>& units,
                CommandHost* host) {
  const int h = c.house;
  switch (c.mission) {
    case kMissionAttack:
      // Garrisoned buildings of the order fire from their occupants first.
      for (std::int32_t b : building_whom(w, c))
        w.garrison_attack(h, b, c.tarcom.is_unit() ? c.tarcom.id : -1,
                          c.tarcom.kind == Target::kBuilding ? c.tarcom.id : -1);
      if (c.tarcom.is_unit()) w.group_attack(h, units, c.tarcom.id);
      else if (c.tarcom.kind == Target::kBuilding) w.group_attack_building(h, units, c.tarcom.id);
      else if (c.tarcom.kind == Target::kCell)
        w.group_attack_cell(h, units, c.tarcom.cell_x(), c.tarcom.cell_y());
      break;
    case kMissionMove:
    case kMissionQMove:
      // Local commands skip the network screen, so an off-map cell is refused here.
      if (c.navcom.kind == Target::kCell && w.on_map(c.navcom.cell_x(), c.navcom.cell_y()))
        w.group_move(h, units, c.navcom.cell_x(), c.navcom.cell_y());
      break;
    case kMissionGuard:
    case kMissionAreaGuard: w.group_guard(h, units); break;
    case kMissionStop: w.group_stop(h, units); break;
    case kMissionAttackMove: {
      const Target* cell = c.navcom.kind == Target::kCell   ? &c.navcom
                           : c.tarcom.kind == Target::kCell ? &c.tarcom
                                                            : nullptr;
      if (cell && w.on_map(cell->cell_x(), cell->cell_y()))
        w.group_attack_move(h, units, cell->cell_x(), cell->cell_y());
      break;
    }
    case kMissionEnter:
      // A garrison or a depot is entered here, a transport of the house boards its units; a
      // refinery takes them once the economy orders exist.
      if (c.tarcom.kind == Target::kBuilding && w.valid_building(c.tarcom.id)) {
        if (w.depot_wants(h, units, c.tarcom.id)) w.group_depot(h, units, c.tarcom.id);
        else w.group_occupy(h, units, c.tarcom.id);
      } else if (c.tarcom.is_unit() && w.valid_unit(c.tarcom.id)) {
        w.group_enter_transport(h, units, c.tarcom.id);
      }
      break;
    case kMissionCapture: apply_capture(w, c, units); break;
    case kMissionSabotage: apply_sabotage(w, c, units, host); break;
    // Harvesting waits for the order of its subsystem; until then the mission does nothing.
    case kMissionHarvest:
    default: break;
  }
}

void apply_deploy(World& w, const Command& c, const std::vector<std::int32_t>& units) {
  for (std::int32_t b : building_whom(w, c)) {
    const Building& building = w.buildings_[static_cast<std::size_t>(b)];
    if (building.owner == c.house && !building.occupants.empty()) w.unload_occupants(b, false);
  }
  // Transports with passengers unload; everything else deploys.
  w.group_unload(c.house, units);
  for (std::int32_t i : units) {
    if (!w.valid_unit(i) || !w.may_order(c.house, i)) continue;
    const Unit& u = w.units_[static_cast<std::size_t>(i)];
    if (u.passengers > 0 && !u.cargo.empty()) continue;
    w.order_deploy(i);
  }
}

void apply_all_cheer(World& w, int house) {
  for (Unit& u : w.units_)
    if (u.alive && u.dying_clock < 0 && u.owner == house && !u.is_vehicle) u.inf_anim.cheer = true;
}

}  // namespace

void apply_command(World& w, const Command& c, CommandHost* host) {
  if (static_cast<unsigned>(c.type) >= kFirstUnknownType) return;
  const int h = c.house;
  switch (c.type) {
    case EventType::Ally: apply_ally(w, c, host); break;
    case EventType::MegaMission: {
      const std::vector<std::int32_t> units = unit_whom(c);
      record_player_order(w, units);
      apply_mega(w, c, units, host);
      break;
    }
    case EventType::Idle: {
      const std::vector<std::int32_t> units = unit_whom(c);
      record_player_order(w, units);
      w.group_stop(h, units);
      break;
    }
    case EventType::Scatter: {
      const std::vector<std::int32_t> units = unit_whom(c);
      record_player_order(w, units);
      w.group_scatter(h, units);
      break;
    }
    case EventType::Deploy: apply_deploy(w, c, unit_whom(c)); break;
    case EventType::Place:
      if (host != nullptr) host->place(h, c.rtti, c.index, c.cells[0], c.cells[1]);
      break;
    case EventType::Produce:
      if (host != nullptr) host->produce(h, c.rtti, c.index, c.flag != 0);
      break;
    case EventType::Suspend:
      if (host != nullptr) host->suspend(h, c.rtti, c.index, c.flag != 0);
      break;
    case EventType::Abandon:
      if (host != nullptr) host->abandon(h, c.rtti, c.index, c.flag != 0);
      break;
    case EventType::AbandonAll:
      if (host != nullptr) host->abandon_all(h, c.rtti, c.index, c.flag != 0);
      break;
    case EventType::SelectNotify:
      if (host != nullptr) host->selection_notify(h, c.ids);
      break;
    case EventType::AllCheer: apply_all_cheer(w, h); break;
    // Power, primary, rally, repair and sale of buildings, resigning and superweapons wait for
    // the economy, special-weapon and victory operations; until then they do nothing.
    case EventType::PowerOn:
    case EventType::PowerOff:
    case EventType::Primary:
    case EventType::Archive:
    case EventType::Repair:
    case EventType::Sell:
    case EventType::SellCell:
    case EventType::Destruct:
    case EventType::SpecialPlace:
    default: break;
  }
}

bool apply_net_command(World& w, Command c, int sender, CommandHost* host) {
  if (sender < 0 || sender > 127) return false;
  c.house = static_cast<std::int8_t>(sender);
  if (!valid_net_command(w, c)) return false;
  const std::int32_t local = w.local_house_;
  w.local_house_ = c.house;
  apply_command(w, c, host);
  w.local_house_ = local;
  return true;
}

}  // namespace qv7engine
