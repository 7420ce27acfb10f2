/*
 * Carries out player commands on the world. A network command enters through apply_net_command,
 * which stamps it with its sender, validates it and passes it to apply_command; that function
 * picks the handler by command type. Unit orders become group or single-unit calls on the world,
 * while placement and production go to the host and have no effect without one. Handlers drop
 * targets and units they cannot use and report nothing back, so an order may quietly do nothing.
 */
#include "engine/commands/apply_command.h"

#include "engine/world/mission.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// The first type value refused: 64 still reaches the switch, 65 does not.
constexpr unsigned kFirstUnknownType = 65;

// Units of a player's order are released from scripted teams; the list keeps their order.
void record_player_order(World& w, const std::vector<std::int32_t>& units) {
  // Nothing is recorded in a skirmish session. Otherwise dead units and invalid ids are left out,
  // and a unit named twice is listed twice.
  if (w.skirmish_session_) return;
  for (std::int32_t i : units)
    if (w.valid_unit(i) && w.units_[static_cast<std::size_t>(i)].alive) w.player_orders_.push_back(i);
}

// A house cannot ally with itself, and both world switches must permit the change. The host hears
// of it only when the toggle reports that something changed.
void apply_ally(World& w, const Command& c, CommandHost* host) {
  if (c.value < 0 || c.value >= w.house_count() || c.value == c.house) return;
  if (!w.allies_allowed_ || !w.ally_change_allowed_) return;
  const AllyChange change = w.toggle_alliance(c.house, c.value);
  if (change != AllyChange::Nothing && host != nullptr) host->diplomacy(c.house, c.value, change);
}

// Valid building entries of whom, in order.
std::vector<std::int32_t> building_whom(const World& w, const Command& c) {
  // Entries are checked for a valid id only, not for owner or life, so a caller that cares must
  // test those itself, as apply_deploy does with the owner.
  std::vector<std::int32_t> ids;
  for (const Target& t : c.whom)
    if (t.kind == Target::kBuilding && w.valid_building(t.id)) ids.push_back(t.id);
  return ids;
}

// Engineers only: onto a unit they defuse its bomb; onto a building they capture, repair or
// defuse, as the building calls for.
void apply_capture(World& w, const Command& c, const std::vector<std::int32_t>& units) {
  const bool onto_unit = c.tarcom.is_unit() && w.valid_unit(c.tarcom.id);
  const bool onto_building = c.tarcom.kind == Target::kBuilding && w.valid_building(c.tarcom.id);
  if (!onto_unit && !onto_building) return;
  // Holds a building index only when `onto_building` is set; for a unit target the loop moves on
  // before using it.
  const int b = c.tarcom.id;
  if (onto_building) {
    const Building& building = w.buildings_[static_cast<std::size_t>(b)];
    if (!building.alive || building.state == kBuildingDestroyed) return;
  }
  for (std::int32_t i : units) {
    // The index check must come first, since the two tests after it take the index as given. Units
    // that fail are skipped and the rest still get the order.
    if (!w.valid_unit(i) || !w.may_order(c.house, i) || !w.unit_is_engineer(i)) continue;
    if (onto_unit) {
      w.order_defuse(i, c.tarcom.id, -1);
      continue;
    }
    // Asked anew for each engineer, because the answer depends on the unit as well as the
    // building. In order_defuse the target that does not apply is passed as -1.
    const int action = w.engineer_action(i, b);
    if (action == kEngineerDefuse) w.order_defuse(i, -1, b);
    else if (action != kEngineerNone) w.order_engineer_capture(i, b);
  }
}

void apply_sabotage(World& w, const Command& c, const std::vector<std::int32_t>& units,
                    CommandHost* host) {
  if (c.tarcom.kind != Target::kBuilding || !w.valid_building(c.tarcom.id)) return;
  const int b = c.tarcom.id;
  const Building& building = w.buildings_[static_cast<std::size_t>(b)];
  if (!building.alive || building.state == kBuildingDestroyed) return;
  // The purpose depends only on the building's type, so it is worked out once for all the spies;
  // whether a spy can get in is asked for each one.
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
  // Missions without a case here fall to the default and change nothing.
  switch (c.mission) {
    case kMissionAttack:
      // Garrisoned buildings of the order fire from their occupants first.
      for (std::int32_t b : building_whom(w, c))
        w.garrison_attack(h, b, c.tarcom.is_unit() ? c.tarcom.id : -1,
                          c.tarcom.kind == Target::kBuilding ? c.tarcom.id : -1);
      // After the garrisons, the units attack by kind of target. A cell target gives the garrison
      // calls -1 for both ids; only the group orders take a cell position.
      if (c.tarcom.is_unit()) w.group_attack(h, units, c.tarcom.id);
      else if (c.tarcom.kind == Target::kBuilding) w.group_attack_building(h, units, c.tarcom.id);
      else if (c.tarcom.kind == Target::kCell)
        w.group_attack_cell(h, units, c.tarcom.cell_x(), c.tarcom.cell_y());
      break;
    case kMissionMove:
    // Both move missions end in the same group_move call, so they behave alike from here on.
    case kMissionQMove:
      // Local commands skip the network screen, so an off-map cell is refused here.
      if (c.navcom.kind == Target::kCell && w.on_map(c.navcom.cell_x(), c.navcom.cell_y()))
        w.group_move(h, units, c.navcom.cell_x(), c.navcom.cell_y());
      break;
    case kMissionGuard:
    case kMissionAreaGuard: w.group_guard(h, units); break;
    case kMissionStop: w.group_stop(h, units); break;
    case kMissionAttackMove: {
      // The cell may come in either target field; navcom wins when both hold one. With no cell in
      // either, the pointer stays null and the order is dropped.
      const Target* cell = c.navcom.kind == Target::kCell   ? &c.navcom
                           : c.tarcom.kind == Target::kCell ? &c.tarcom
                                                            : nullptr;
      if (cell && w.on_map(cell->cell_x(), cell->cell_y()))
        w.group_attack_move(h, units, cell->cell_x(), cell->cell_y());
      break;
    }
    case kMissionEnter:
      if (c.tarcom.kind == Target::kBuilding && w.valid_building(c.tarcom.id)) {
        // The order of these tests decides what entering means: a living refinery of the same
        // house takes the units back, then a depot that wants them is tried, and anything else is
        // treated as a building to occupy. A refinery of another house therefore falls through to
        // the later tests.
        const Building& b = w.buildings_[static_cast<std::size_t>(c.tarcom.id)];
        if (b.alive && b.house == h && rules_of(host).is_refinery(b.type))
          w.group_return(h, units);
        else if (w.depot_wants(h, units, c.tarcom.id)) w.group_depot(h, units, c.tarcom.id);
        else w.group_occupy(h, units, c.tarcom.id);
      } else if (c.tarcom.is_unit() && w.valid_unit(c.tarcom.id)) {
        w.group_enter_transport(h, units, c.tarcom.id);
      }
      break;
    case kMissionCapture: apply_capture(w, c, units); break;
    case kMissionSabotage: apply_sabotage(w, c, units, host); break;
    case kMissionHarvest:
      if (c.tarcom.kind == Target::kCell) w.group_harvest(h, units, c.tarcom.cell_x(), c.tarcom.cell_y());
      break;
    default: break;
  }
}

void apply_deploy(World& w, const Command& c, const std::vector<std::int32_t>& units) {
  for (std::int32_t b : building_whom(w, c)) {
    const Building& building = w.buildings_[static_cast<std::size_t>(b)];
    // Only buildings of the commanding house that hold occupants are emptied; other entries are
    // passed over.
    if (building.house == c.house && !building.occupants.empty()) w.unload_occupants(b, false);
  }
  // Transports with passengers unload; everything else deploys.
  w.group_unload(c.house, units);
  for (std::int32_t i : units) {
    if (!w.valid_unit(i) || !w.may_order(c.house, i)) continue;
    const Unit& u = w.units_[static_cast<std::size_t>(i)];
    // A unit still carrying passengers was covered by the unload above and must not get a deploy
    // order on top of it.
    if (u.passengers > 0 && !u.cargo.empty()) continue;
    w.order_deploy(i);
  }
}

// The first whom entry when it names a valid building, else -1.
int first_building(const World& w, const Command& c) {
  if (c.whom.empty() || c.whom.front().kind != Target::kBuilding) return -1;
  return w.valid_building(c.whom.front().id) ? c.whom.front().id : -1;
}

// The first whom entry when it names a valid building the command's house owns, else -1.
int own_building(const World& w, const Command& c) {
  const int b = first_building(w, c);
  if (b < 0) return -1;
  const Building& building = w.buildings_[static_cast<std::size_t>(b)];
  return building.alive && building.house == c.house ? b : -1;
}

void apply_destruct(World& w, const Command& c, CommandHost* host) {
  const int h = c.house;
  // The range check comes first because the house number is used as an index further on. Giving up
  // also needs victory rules in force and a house not yet defeated.
  if (h < 0 || h >= w.house_count() || !w.victory_enabled_ || w.house_defeated(h)) return;
  const auto hi = static_cast<std::size_t>(h);
  // The outcome list may be shorter than the number of houses, so its size is checked before
  // reading. A non-zero entry means the outcome is already set and resigning is refused.
  if (hi < w.house_outcome_.size() && w.house_outcome_[hi] != 0) return;
  w.resign_house(h);
  if (host != nullptr) host->destructed(h);
}

// Only raises a request flag on the unit's animation state. Vehicles, dead units and units whose
// death clock has started (zero or more) are left out.
void apply_all_cheer(World& w, int house) {
  for (Unit& u : w.units_)
    if (u.alive && u.death_clock < 0 && u.house == house && !u.vehicle) u.anim.cheer_request = true;
}

}  // namespace

void apply_command(World& w, const Command& c, CommandHost* host) {
  // The cast to unsigned lets one comparison cover both ends, since a negative value would turn
  // into a very large one.
  if (static_cast<unsigned>(c.type) >= kFirstUnknownType) return;
  const int h = c.house;
  switch (c.type) {
    case EventType::Ally: apply_ally(w, c, host); break;
    case EventType::MegaMission: {
      const std::vector<std::int32_t> units = unit_whom(c);
      // The order is recorded before it is applied, so the units noted are those alive when it
      // arrived, not those left afterwards.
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
      // The host is optional, so each call to it is guarded; without a host these commands are
      // accepted and have no effect.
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
    case EventType::PowerOn:
    case EventType::PowerOff:
      if (const int b = own_building(w, c); b >= 0)
        w.set_building_power(b, c.type == EventType::PowerOn ? 1 : 0);
      break;
    case EventType::Primary:
      if (const int b = own_building(w, c); b >= 0)
        w.set_primary(b, rules_of(host).primary_group(w.buildings_[static_cast<std::size_t>(b)].type));
      break;
    case EventType::Archive:
      if (const int b = own_building(w, c); b >= 0 && c.tarcom.kind == Target::kCell)
        w.set_rally(b, c.tarcom.cell_x(), c.tarcom.cell_y());
      break;
    case EventType::Repair:
      if (const int b = first_building(w, c); b >= 0) w.set_repair(b, h, -1);
      break;
    case EventType::Sell:
      if (const int b = first_building(w, c); b >= 0) w.begin_sell(b, h, false);
      break;
    case EventType::SellCell:
      // Here the building is found by its cell, not through the whom list; an empty cell gives a
      // negative index and nothing is sold.
      if (const int b = w.building_at_cell(c.cells[0], c.cells[1]); b >= 0) w.begin_sell(b, h, false);
      break;
    case EventType::Destruct: apply_destruct(w, c, host); break;
    case EventType::SpecialPlace:
      w.fire_superweapon_at(h, static_cast<SuperweaponType>(c.value), c.cells[0], c.cells[1], c.cells[2],
                            c.cells[3]);
      break;
    default: break;
  }
}

bool apply_net_command(World& w, Command c, int sender, CommandHost* host) {
  // The house is stored in eight signed bits, so a larger sender would wrap: 200 would become -56.
  if (sender < 0 || sender > 127) return false;
  // The sender replaces whatever house the command claims, and does so before validation, so the
  // checks judge the house that really sent it. The command is taken by value, leaving the
  // caller's copy unchanged.
  c.house = static_cast<std::int8_t>(sender);
  if (!valid_net_command(w, c)) return false;
  const std::int32_t local = w.local_house_;
  // While the command runs, the sender stands in as the local house, so world code that consults
  // it acts for the sender. The old value must be put back on every path, so an early return added
  // between the two assignments would leave the wrong house in place.
  w.local_house_ = c.house;
  apply_command(w, c, host);
  w.local_house_ = local;
  // True means the command passed validation and was handed on, not that it changed anything.
  return true;
}

}  // namespace qv7engine
