// Who may enter an occupiable structure, the walk-in and instant entry, who owns a garrisoned
// structure, and the fire orders a player gives to a garrison.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/world/building_lookup.h"
#include "engine/world/group_move.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {
// A garrisoned unit holds this in its transport field so that every test for a free unit fails.
constexpr std::int32_t kInsideGarrison = 1073741823;

// The structure tests shared by the entry checks: standing, not being sold, occupiable.
bool occupiable_now(const World& w, const Building& b) {
  if (!b.alive || b.state != kBuildingComplete || b.selling) return false;
  const BuildingTypeDef* t = building_type_of(w, b);
  return t != nullptr && t->can_be_occupied;
}

// An unknown type has room for nobody, which makes the callers' less-than tests refuse entry.
int capacity_of(const World& w, const Building& b) {
  const BuildingTypeDef* t = building_type_of(w, b);
  return t != nullptr ? t->max_occupants : 0;
}
}  // namespace

// The first house that is not a combatant, or -1 if every house is one. sync_garrison_owner gives
// emptied structures to it.
int World::neutral_house() const {
  const int n = house_count();
  for (int h = 0; h < n; ++h)
    if (!house_combatant(h)) return h;
  return -1;
}

// True when the remaining share of strength is at or below the red threshold; at a threshold of
// 0.25, 100 of 400 is red. A maximum below 1 is never red, which also avoids dividing by zero.
bool World::garrison_red(const Building& b) const {
  return b.max_strength >= 1 &&
         land_rules_.condition_red >=
             static_cast<double>(b.strength) / static_cast<double>(b.max_strength);
}

// The full entry test for one unit: a living occupier on foot, and a standing occupiable structure
// that is not red and has room. The orders and the instant campaign entry both go through it.
bool World::can_occupy(int unit, int building) const {
  if (!valid_unit(unit) || !valid_building(building)) return false;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!u.alive_not_dying() || !u.occupier || u.vehicle) return false;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!occupiable_now(*this, b)) return false;
  // The unit's own house and non-combatant houses need no further permission.
  if (b.house != u.house && house_combatant(b.house)) {
    // Another side's structure opens only when that side is passive.
    const bool passive = b.house >= 0 &&
                         static_cast<std::size_t>(b.house) < passive_houses_.size() &&
                         passive_houses_[static_cast<std::size_t>(b.house)] != 0;
    if (!passive) return false;
  }
  if (garrison_red(b)) return false;
  // Less-than rather than not-equal: a structure that already holds more than its capacity
  // (its type changed under it) must not keep taking units.
  return static_cast<std::int64_t>(b.occupants.size()) < capacity_of(*this, b);
}

// Tests the structure alone, with no regard to who would enter or who owns it.
bool World::campaign_can_occupy(int building) const {
  if (!valid_building(building)) return false;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!occupiable_now(*this, b) || garrison_red(b)) return false;
  return static_cast<std::int64_t>(b.occupants.size()) < capacity_of(*this, b);
}

// Starts the walk to the structure but does not put the unit inside. It drops the unit's other
// targets so that they don't compete with the entry, then sends it to a free cell near the closest
// part of the foundation.
void World::order_occupy(int unit, int building) {
  if (!can_occupy(unit, building)) return;
  garrison_any_ = true;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.occupy_target = building;
  u.target_unit = -1;
  u.target_building = -1;
  u.boarding = -1;
  u.capture_target = -1;
  u.enter_target = -1;
  u.attack_cell_x = -1;
  u.attack_ordered = false;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  const std::vector<Cellxy> cells = foundation_cells(b.cell_x, b.cell_y, b.width, b.height);
  int best = -1;
  int best_d = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Distance counts a diagonal step as one: 3 across and 1 down is 3. On a tie the earlier
    // foundation cell stays.
    const int d = std::max(std::abs(cells[i].x - u.cell_x), std::abs(cells[i].y - u.cell_y));
    if (best < 0 || d < best_d) {
      best = static_cast<int>(i);
      best_d = d;
    }
  }
  // Next to the structure already: the depth step puts the unit in.
  if (best < 0 || best_d < 2) return;
  // Up to eight free cells are tried in turn, until a move order leaves the unit with path steps
  // still to walk. If none does, occupy_target stays set all the same.
  const std::vector<Cellxy> spots = nearest_free_cells(cells[static_cast<std::size_t>(best)], 8,
                                                       passable_, grid_w_, grid_h_, occ_);
  for (const Cellxy& c : spots) {
    order_unit_move(unit, c.x, c.y);
    const Unit& moved = units_[static_cast<std::size_t>(unit)];
    if (!moved.path.empty() && moved.path_step < static_cast<std::int64_t>(moved.path.size()))
      break;
  }
}

namespace {
// The units of a group order that would be sent in, in list order, until the structure is full.
std::vector<int> occupy_picks(const World& w, int house, const std::vector<int>& units,
                              int building) {
  std::vector<int> picks;
  if (!w.valid_building(building) || units.empty()) return picks;
  const Building& b = w.buildings_[static_cast<std::size_t>(building)];
  const std::int64_t cap = capacity_of(w, b);
  const auto inside = static_cast<std::int64_t>(b.occupants.size());
  for (int u : units) {
    // can_occupy sees only the units already inside, so the picks are added here. With capacity 5
    // and 3 inside, the list stops after two.
    if (static_cast<std::int64_t>(picks.size()) + inside >= cap) break;
    if (!w.valid_unit(u)) continue;
    const Unit& unit = w.units_[static_cast<std::size_t>(u)];
    if (unit.house != house || unit.carrier >= 0) continue;
    if (!w.can_occupy(u, building)) continue;
    picks.push_back(u);
  }
  return picks;
}
}  // namespace

// Shares its selection with group_occupy, so the number shown beforehand matches what the order
// would send from the same state.
int World::group_occupy_count(int house, const std::vector<int>& units, int building) const {
  return static_cast<int>(occupy_picks(*this, house, units, building).size());
}

// The picks are settled before the first order goes out. The result counts units ordered in, not
// units that have arrived.
int World::group_occupy(int house, const std::vector<int>& units, int building) {
  const std::vector<int> picks = occupy_picks(*this, house, units, building);
  for (int u : picks) order_occupy(u, building);
  return static_cast<int>(picks.size());
}

// Moves the unit inside at once. Only the two indices are checked here, so a caller must have
// tested room and permission, as campaign_occupy_now does with can_occupy.
void World::occupy_now(int unit, int building) {
  if (!valid_unit(unit) || !valid_building(building)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  // The unit leaves the occupancy grid before it is marked as inside, otherwise its cell would
  // stay blocked. The grid test covers a unit standing outside the grid.
  if (occ_.inside(u.cell_x, u.cell_y)) occ_.remove_from_cell(unit, u.cell_x, u.cell_y);
  occ_.release_all_of(unit, -1, -1);
  u.path.clear();
  u.path_step = 0;
  u.target_unit = -1;
  u.target_building = -1;
  u.occupy_target = -1;
  // This value is no real transport index; the structure that holds the unit is kept in
  // garrisoned.
  u.carrier = kInsideGarrison;
  u.garrisoned = building;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  b.occupants.push_back(unit);
  // Statistics only: how often the computer players man a structure.
  if (ai_enabled(u.house)) ++w5_.counter(kW5AiGarrisons);
  garrison_events_.push_back(GarrisonEvent{0, building, u.house});
  if (track_entered_) entered_events_.push_back(EnteredEvent{3, unit, building, u.house, false});
  // Kind 0 is reported for each entry, kind 1 only for the first occupant, so the size has to be
  // read after the push.
  if (b.occupants.size() == 1) garrison_events_.push_back(GarrisonEvent{1, building, u.house});
  // Comes after the push because the owner is derived from the occupant list.
  sync_garrison_owner(building);
}

bool World::campaign_occupy_now(int unit, int building) {
  if (!can_occupy(unit, building)) return false;
  garrison_any_ = true;
  occupy_now(unit, building);
  return true;
}

// Brings the owner in line with the occupants. An empty structure falls to the neutral house, and
// a neutral one with occupants goes to the house of the first. A structure held by any other house
// keeps its owner while occupied. Without a neutral house nothing changes.
void World::sync_garrison_owner(int building) {
  if (!valid_building(building)) return;
  const int n = neutral_house();
  if (n < 0) return;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  if (b.occupants.empty()) {
    if (b.house == n) return;
    // Recorded before the owner is overwritten, so the event names the house that lost the
    // structure.
    garrison_events_.push_back(GarrisonEvent{2, building, b.house});
    b.house = n;
    b.garrison_target_unit = -1;
  } else if (b.house == n) {
    const int first = b.occupants.front();
    if (valid_unit(first)) b.house = units_[static_cast<std::size_t>(first)].house;
  }
}

// Sets what the garrison should fire at, if the house may command the structure and its type lets
// occupants fire. Range is not tested here.
bool World::garrison_attack(int house, int building, int unit, int target_building) {
  if (!valid_building(building)) return false;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  const BuildingTypeDef* t = building_type_of(*this, b);
  if (t == nullptr || !t->can_be_occupied || !t->can_occupy_fire) return false;
  if (b.occupants.empty() || !b.alive) return false;
  if (!can_command(house, b.house)) return false;
  // A valid unit index takes precedence: if that unit is refused, the building target is not
  // tried. An invalid index falls through to the building.
  if (valid_unit(unit)) {
    const Unit& target = units_[static_cast<std::size_t>(unit)];
    if (!target.alive_not_dying() || target.carrier >= 0 || are_allied(target.house, b.house))
      return false;
    // Setting one target clears the other, so a successful order leaves just one.
    b.garrison_target_unit = unit;
    b.garrison_target_building = -1;
    return true;
  }
  if (!valid_building(target_building) || target_building == building) return false;
  const Building& k = buildings_[static_cast<std::size_t>(target_building)];
  if (!k.alive || k.state == kBuildingDestroyed || are_allied(k.house, b.house)) return false;
  b.garrison_target_unit = -1;
  b.garrison_target_building = target_building;
  return true;
}

bool World::garrison_firing(int building) const {
  if (!valid_building(building)) return false;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  const BuildingTypeDef* t = building_type_of(*this, b);
  return t != nullptr && t->can_be_occupied && t->can_occupy_fire && !b.occupants.empty();
}

// Half the shorter side, rounded down, is added to the weapon range: a 3 by 5 structure adds 1.
// The index is not checked, so it must be valid.
double World::garrison_range(int building) const {
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  return static_cast<double>(std::min(b.width, b.height) / 2 + depth_rules_.occupy_weapon_range);
}

std::vector<World::GarrisonEvent> World::take_garrison_events() {
  std::vector<GarrisonEvent> out;
  // The swap empties the queue while handing it over, so each event is delivered once.
  out.swap(garrison_events_);
  return out;
}

}  // namespace qv7engine
