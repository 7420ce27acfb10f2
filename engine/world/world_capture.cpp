// Engineers and spies: who they are, what they may do at a building, their orders, and the
// frame step that walks them up to the building and lets them act once they stand next to it.
#include <algorithm>

#include "engine/world/abilities.h"
#include "engine/world/building_lookup.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {


// The foundation itself counts as inside too: for a 2 by 2 building at (10, 10), x and y may each
// run from 9 to 12.
bool in_ring(const Building& b, const Cellxy& c) {
  return c.x >= b.cell_x - 1 && c.x <= b.cell_x + b.width && c.y >= b.cell_y - 1 &&
         c.y <= b.cell_y + b.height;
}

// A specialist's order replaces whatever it was doing, and sends it next to the building.
void send_specialist(World& w, int unit, int building) {
  Unit& u = w.units_[static_cast<std::size_t>(unit)];
  // step_capture returns at once while this flag is down, so an order that did not raise it might
  // never be carried out.
  w.capture_any_ = true;
  u.target_unit = -1;
  u.target_building = -1;
  u.attack_ordered = false;
  u.boarding = -1;
  u.unloading = false;
  Cellxy goal;
  // When no goal is found the unit gets no move here, but its order stands; step_capture then
  // tries walk_on and gives up if that fails too.
  if (engineer_approach_goal(w.buildings_[static_cast<std::size_t>(building)], u.cell_x, u.cell_y,
                             w.passable_, w.grid_w_, w.grid_h_, w.occ_, goal))
    w.order_unit_move(unit, goal.x, goal.y);
}

// Sent on from where it stands: true when the unit is on its way to a cell next to the building.
bool walk_on(World& w, int unit, const Building& b) {
  const Unit& u = w.units_[static_cast<std::size_t>(unit)];
  Cellxy goal;
  // The approach goal may lie short of the building. Only a goal in the ring counts, since from
  // anywhere else the unit could not act.
  if (!engineer_approach_goal(b, u.cell_x, u.cell_y, w.passable_, w.grid_w_, w.grid_h_, w.occ_,
                              goal) ||
      !in_ring(b, goal))
    return false;
  w.order_unit_move(unit, goal.x, goal.y);
  const Unit& moved = w.units_[static_cast<std::size_t>(unit)];
  if (moved.flier || moved.ability.teleporter) return true;
  // A path that is empty or ends elsewhere means the goal was not reached by the search, so the
  // caller must not wait for an arrival. Fliers and teleporters are taken at their word above,
  // without a path.
  return !moved.path.empty() && moved.path.back() == goal;
}

}  // namespace

bool World::unit_is_engineer(int unit) const {
  if (!valid_unit(unit)) return false;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  // An empty type name leaves only the unit's own type name to compare; otherwise the type's flag
  // decides.
  return u.tgt.tgt_type.name.empty() ? u.type_name == "ENGINEER" : u.w7.type_w7.engineer;
}

bool World::unit_is_spy(int unit) const {
  if (!valid_unit(unit)) return false;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  return u.tgt.tgt_type.name.empty() ? u.type_name == "SPY"
                                     : (u.w7.type_w7.agent || u.w7.type_w7.infiltrate);
}

// Changes nothing and only picks the action, so step_capture can ask again on arrival, when the
// building may have changed hands or been damaged. The order of the tests matters: a bomb on a
// friendly building comes before everything else, and a repair hut is never repaired or captured
// as a building.
int World::engineer_action(int unit, int building) const {
  if (!unit_alive_not_dying(unit) || !unit_is_engineer(unit) || !valid_building(building))
    return kEngineerNone;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!building_standing(b)) return kEngineerNone;
  const int house = units_[static_cast<std::size_t>(unit)].house;
  const bool friendly = b.house == house || (houses_configured_ && are_allied(house, b.house));
  const BuildingTypeDef* t = building_type_of(*this, b);
  const bool damaged = b.strength < b.max_strength;
  if (b.bomb_frame >= 0 && friendly) return kEngineerDefuse;
  if (t != nullptr && t->bridge_repair_hut)
    return bridge_needs_repair_near(building) ? kEngineerBridge : kEngineerNone;
  // A neutral building that can be occupied is repaired first if damaged, even when it is not
  // friendly. Intact and not friendly, it goes on to the capture tests below.
  if (t != nullptr && t->can_be_occupied && b.house == neutral_house()) {
    if (damaged) return kEngineerRepair;
    if (friendly) return kEngineerNone;
  } else if (friendly) {
    return damaged ? kEngineerRepair : kEngineerNone;
  }
  // A building without a type definition passes as capturable.
  if (t != nullptr && !t->capturable) return kEngineerNone;
  return b.selling ? kEngineerNone : kEngineerCapture;
}

bool World::spy_can_infiltrate(int unit, int building) const {
  if (!valid_unit(unit) || !valid_building(building)) return false;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!building_standing(b)) return false;
  const int house = units_[static_cast<std::size_t>(unit)].house;
  if (b.house == house || (houses_configured_ && are_allied(house, b.house))) return false;
  const BuildingTypeDef* t = building_type_of(*this, b);
  // As with capture, a missing type definition does not forbid entry.
  return t == nullptr || t->spyable;
}

void World::order_engineer_capture(int unit, int building) {
  if (!unit_alive_not_dying(unit) || !valid_building(building)) return;
  if (!building_standing(buildings_[static_cast<std::size_t>(building)])) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  // The two targets exclude each other: step_capture treats any unit with a capture_target as an
  // engineer, so each order clears the other's field.
  u.enter_target = -1;
  u.capture_target = building;
  send_specialist(*this, unit, building);
}

void World::order_spy_infiltrate(int unit, int building, InfiltratePurpose purpose, double value,
                                 int param) {
  if (!unit_alive_not_dying(unit) || !valid_building(building)) return;
  if (!building_standing(buildings_[static_cast<std::size_t>(building)])) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.capture_target = -1;
  u.enter_target = building;
  // Purpose, value and param are stored on the unit because they are used only once it arrives,
  // when step_capture hands them to infiltrate_building.
  u.infiltrate_purpose = static_cast<std::int32_t>(purpose);
  u.steal_fraction = value;
  u.blackout_frames = param;
  send_specialist(*this, unit, building);
}

void World::abandon_unreachable_entry(int unit) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.capture_target = -1;
  u.enter_target = -1;
  u.boarding = -1;
  if (ai_enabled(u.house))
    for (TeamInstance& team : ai_houses_[static_cast<std::size_t>(u.house)].teams)
      for (std::size_t k = team.members.size(); k-- > 0;)
        if (team.members[k] == unit) {
          team.members.erase(team.members.begin() + static_cast<std::ptrdiff_t>(k));
          // The type list runs parallel to the members, so the same index must go from both; it
          // may be shorter, hence the test.
          if (k < team.member_types.size())
            team.member_types.erase(team.member_types.begin() + static_cast<std::ptrdiff_t>(k));
        }
  order_guard(unit);
}

void World::step_capture(double) {
  if (!capture_any_) return;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    if (u.capture_target < 0 && u.enter_target < 0) continue;
    const int unit = static_cast<int>(i);
    const bool engineer = u.capture_target >= 0;
    // A reference, so clearing target below clears whichever of the two fields holds the order.
    std::int32_t& target = engineer ? u.capture_target : u.enter_target;
    // The index is copied because target is set to -1 before the building is named in the event.
    const int building = target;
    // The order lapses when the unit is dying or carried, or when the building no longer stands.
    if (!u.alive_not_dying() || u.carrier >= 0 || !valid_building(building) ||
        !building_standing(buildings_[static_cast<std::size_t>(building)])) {
      target = -1;
      continue;
    }
    const Building& b = buildings_[static_cast<std::size_t>(building)];
    // Chebyshev distance counts a diagonal neighbour as 1, so corner cells will do. Farther off, a
    // moving unit is left alone, and one that has stopped is sent on or gives up.
    if (foundation_chebyshev(b, u.cell_x, u.cell_y) > 1) {
      if (!ability_moving(u) && !walk_on(*this, unit, b)) abandon_unreachable_entry(unit);
      continue;
    }
    const int house = u.house;
    int kind = -1;
    if (!engineer) {
      const bool entered =
          infiltrate_building(building, house, static_cast<InfiltratePurpose>(u.infiltrate_purpose),
                              u.steal_fraction, u.blackout_frames);
      target = -1;
      if (entered) kind = kEnteredInfiltrated;
    } else {
      switch (engineer_action(unit, building)) {
        case kEngineerBridge:
          // A repair that changed no cell leaves kind at -1, and the engineer is not used up.
          if (repair_bridge_near(building) != 0) kind = kEnteredBridge;
          break;
        case kEngineerCapture: {
          const BuildingTypeDef* t = building_type_of(*this, b);
          if (capture_building(building, house, t != nullptr ? t->produce_cash_startup : 0))
            kind = kEnteredCaptured;
          break;
        }
        case kEngineerRepair:
          if (repair_building(building, house)) kind = kEnteredRepaired;
          break;
        default: break;
      }
      // The order ends here whether or not the action worked, so a failed attempt is not repeated
      // on the next frame.
      units_[i].capture_target = -1;
    }
    // Only a successful entry costs the unit; after a failure it stays in the world without its
    // order.
    if (kind < 0) continue;
    if (track_entered_) entered_events_.push_back(EnteredEvent{kind, unit, building, house, true});
    consume_unit(unit);
  }
}

}  // namespace qv7engine
