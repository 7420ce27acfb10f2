// Attack orders: setting a unit's target, the group orders against units and buildings,
// and what a unit can hurt or be fooled by.
#include <limits>

#include "engine/world/building_lookup.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// A spy disguises itself instead of attacking.
bool is_spy(const Unit& u) {
  // A filled type name means the type's flags decide; without one, only the unit's own type name
  // is left to go by.
  if (!u.tgt.tgt_type.name.empty()) return u.w7.type_w7.agent || u.w7.type_w7.infiltrate;
  return u.type_name == "SPY";
}

bool is_infantry_body(const Unit& u) { return !u.vehicle && !u.flier && !u.naval; }

// Holds exactly the unit's own cell again, on its deck layer when it stands on a deck.
void reregister_in_own_cell(World& w, int unit) {
  const Unit& u = w.units_[static_cast<std::size_t>(unit)];
  w.occ_.release_all_of(unit, -1, -1);
  const auto idx = static_cast<std::size_t>(unit);
  // The layer list grows only for a unit on a deck. A ground unit beyond its end needs no entry,
  // but an existing entry is reset to 0 so that no old deck layer lingers.
  if (u.on_deck != 0 && w.occ_.unit_layer.size() <= idx) w.occ_.unit_layer.resize(idx + 1, 0);
  if (idx < w.occ_.unit_layer.size()) w.occ_.unit_layer[idx] = u.on_deck != 0 ? 1 : 0;
  w.occ_.set(u.cell_x, u.cell_y, unit, -1);
}

}  // namespace

// A house may always order its own units, and house -1 may order anyone's. Otherwise both sides
// must be human: house 3 ordering for owner 5 needs houses_[5].human and bit 3 of human_mask_.
// Owner 0 is refused to every other house.
bool World::may_order_owner(int house, int owner) const {
  if (owner == house || house == -1) return true;
  if (owner < 1 || owner >= house_count() || !has_house_record(owner)) return false;
  if (!houses_[static_cast<std::size_t>(owner)].human) return false;
  // The range test comes first because a shift by a negative count or by 64 and more is undefined.
  return house >= 0 && house < 64 && ((human_mask_ >> house) & 1u) != 0;
}

// The owner and its allies see through a disguise. A house is fooled when the disguise shows
// itself, an ally or no house: a unit posing as house 4 fools house 4 and its allies, but not a
// house 6 that is not allied with 4.
bool World::disguise_fools(int house, const Unit& u) const {
  if (!u.disguised || house == u.house) return false;
  if (houses_configured_ && are_allied(house, u.house)) return false;
  // A unit that disguises itself when standing still passes for scenery with everyone.
  if (u.disguise_when_still) return true;
  const int d = u.disguise_house;
  return d == house || d < 0 || (houses_configured_ && are_allied(house, d));
}

// Once land speeds are armed their land codes alone decide, and water_passable_ is not consulted.
bool World::an_victim_naval_cell(int x, int y) const {
  if (!on_map(x, y)) return false;
  if (land_speed_armed_) {
    const int c = speed_land_at(x, y);
    return c == 2 || c == 6;
  }
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) +
                        static_cast<std::size_t>(x);
  return i < water_passable_.size() && water_passable_[i] != 0;
}

// Makes the attack the unit's only order by clearing guard, attack-move, boarding and unloading.
// Callers pass -1 for the kind of target they do not mean.
void World::commit_attack_target(int unit, int target_unit, int target_building) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.target_unit = target_unit;
  u.target_building = target_building;
  u.attack_ordered = true;
  u.tgt.area_guard = false;
  u.tgt.mission = kMissionNone;
  u.tgt.guard_chase = false;
  u.tgt.attack_move_cell.x = -1;
  u.tgt.attack_move_cell.y = -1;
  u.boarding = -1;
  u.unloading = false;
  // The path is dropped just below, so cells held elsewhere must be given up or they would stay
  // blocked. A flier outside flight state 0 is left out.
  if (!(u.flier && u.flight_state != 0)) reregister_in_own_cell(*this, unit);
  u.path.clear();
  u.path_step = 0;
}

void World::group_attack(int house, const std::vector<std::int32_t>& units, int target) {
  if (!unit_alive_not_dying(target)) return;
  const Unit& t = units_[static_cast<std::size_t>(target)];
  // Without the w7 rules, a target the house could order itself is not attacked.
  if (!w7_rules_.enabled && may_order_owner(house, t.house)) return;
  for (std::int32_t i : units) {
    if (i == target || !may_order(house, i) || !unit_alive_not_dying(i)) continue;
    Unit& u = units_[static_cast<std::size_t>(i)];
    if (is_spy(u)) {
      // A spy can copy only infantry; for any other target it skips the order and keeps what it
      // was doing.
      if (!is_infantry_body(t)) continue;
      u.disguised = true;
      // Copying a unit that is itself disguised takes over the disguise it shows, not its real
      // type and house. A disguise worn only when still is not passed on.
      const bool relay = t.disguised && !t.disguise_when_still;
      u.disguise_name = relay ? t.disguise_name : t.type_name;
      u.disguise_house = relay ? t.disguise_house : t.house;
      capture_any_ = true;
      continue;
    }
    u.attack_cell_x = -1;
    u.attack_cell_y = -1;
    commit_attack_target(i, target, -1);
  }
}

void World::group_attack_building(int house, const std::vector<std::int32_t>& units,
                                  int building) {
  if (!valid_building(building)) return;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!building_standing(b)) return;
  if (!w7_rules_.enabled && may_order_owner(house, b.house)) return;
  const auto& types = building_types();
  const bool occupiable = b.type >= 0 && static_cast<std::size_t>(b.type) < types.size() &&
                          types[static_cast<std::size_t>(b.type)].can_be_occupied;
  for (std::int32_t i : units) {
    if (!may_order(house, i) || !unit_alive_not_dying(i)) continue;
    Unit& u = units_[static_cast<std::size_t>(i)];
    // Friendship is judged from the unit's own house, not from the house giving the order.
    const bool friendly =
        b.house == u.house || (houses_configured_ && allied_with(u.house, b.house));
    if (occupiable && u.w5.profile.occupies_on_attack && friendly) {
      int best_x = -1, best_y = -1;
      long long best_d = std::numeric_limits<long long>::max();
      // The scan covers the foundation and one cell around it. A 2 by 2 building at (10, 10) gives
      // 9 to 12 on both axes, 16 cells, of which the covered test removes at least its own four.
      for (int y = b.cell_y - 1; y <= b.cell_y + b.height; ++y) {
        for (int x = b.cell_x - 1; x <= b.cell_x + b.width; ++x) {
          if (!on_map(x, y)) continue;
          const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) +
                                static_cast<std::size_t>(x);
          if (c >= passable_.size() || passable_[c] == 0) continue;
          bool covered = false;
          for (const Building& o : buildings_)
            if (building_standing(o) && x >= o.cell_x && x < o.cell_x + o.width && y >= o.cell_y &&
                y < o.cell_y + o.height)
              covered = true;
          if (covered) continue;
          const long long dx = x - u.cell_x, dy = y - u.cell_y;
          // Squared distances are enough for comparing. On a tie the cell scanned first wins, so
          // the upper row and then the left column are preferred.
          if (dx * dx + dy * dy < best_d) {
            best_d = dx * dx + dy * dy;
            best_x = x;
            best_y = y;
          }
        }
      }
      // With no free cell beside the building the unit keeps its earlier orders.
      if (best_x < 0) continue;
      u.attack_ordered = false;
      u.target_unit = -1;
      u.target_building = -1;
      order_unit_move(i, best_x, best_y);
      continue;
    }
    u.attack_cell_x = -1;
    u.attack_cell_y = -1;
    commit_attack_target(i, -1, building);
  }
}

// Being able to hurt a building means having a usable weapon slot, 0 or 1, or failing that C4 or
// an Ivan bomb as the primary special.
bool World::unit_can_damage_building(int unit, int building) const {
  if (!valid_unit(unit) || !valid_building(building)) return false;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  // The middle cell stands for the whole building: a 3 by 2 foundation at (10, 10) is tested at
  // (11, 11).
  const bool on_water = an_victim_naval_cell(b.cell_x + b.width / 2, b.cell_y + b.height / 2);
  const int slot = unit_weapon_for_building(u, b.armor, b.bomb_frame >= 0, on_water);
  if (slot == 0 || slot == 1) return true;
  return u.ability.c4 || u.ability.primary_special == WeaponSpecial::IvanBomb;
}

}  // namespace qv7engine
