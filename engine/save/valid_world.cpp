// The check of a freshly loaded World: every number the simulation will use as an index into
// its own tables must lie inside them, or the save is refused before anything runs on it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/save/save_access.h"

namespace qv7engine {

namespace {

// A unit that an ability has attached to something other than a unit.
constexpr std::int32_t kValidAttachedSpecialA = 0x3FFFFFFE;
constexpr std::int32_t kValidAttachedSpecialB = 0x3FFFFFFF;
constexpr std::uint32_t kValidMaxGrid = 512;
constexpr std::size_t kValidMaxHouses = 64;
constexpr std::int32_t kValidMaxFoundation = 8;

struct ValidCounts {
  std::int64_t units = 0;
  std::int64_t buildings = 0;
  std::int64_t types = 0;
  std::int64_t cells = 0;
};

bool valid_index(std::int32_t v, std::int64_t count) { return v == -1 || (v >= 0 && v < count); }
bool valid_house(std::int32_t v) { return static_cast<std::uint32_t>(v) < kValidMaxHouses; }
bool valid_bomb_house(std::int32_t v) { return v >= -1 && v < static_cast<std::int32_t>(kValidMaxHouses); }
bool valid_list(const std::vector<std::int32_t>& list, std::int64_t count) {
  for (std::int32_t v : list)
    if (!valid_index(v, count)) return false;
  return true;
}
// A per-cell grid is either not set up (empty) or one entry per cell.
template <class T>
bool valid_cell_grid(const std::vector<T>& grid, std::int64_t cells) {
  return grid.empty() || static_cast<std::int64_t>(grid.size()) == cells;
}

bool valid_cell_grids(const World& w, std::int64_t cells) {
  for (const std::vector<std::uint8_t>* grid :
       {&w.amphib_passable_, &w.beach_, &w.speed_land_, &w.ramp_, &w.build_static_,
        &w.wall_leak_, &w.crush_wall_, &w.wall_ov_type_, &w.wall_ov_stage_,
        &w.crush_grid_, &w.crush_leak_, &w.hbridge_, &w.deck_land_, &w.deck_amph_})
    if (!valid_cell_grid(*grid, cells)) return false;
  if (!valid_cell_grid(w.level_grid_, cells)) return false;
  for (const std::vector<std::vector<std::uint8_t>>* grids : {&w.explored_, &w.visible_})
    for (const std::vector<std::uint8_t>& grid : *grids)
      if (!valid_cell_grid(grid, cells)) return false;
  return true;
}

bool valid_occupancy(const Occupancy& o) {
  if (o.w < 0 || o.h < 0) return false;
  const std::int64_t n = static_cast<std::int64_t>(o.w) * o.h;
  if (static_cast<std::int64_t>(o.holder.size()) != n) return false;
  if (!o.spots.empty() && static_cast<std::int64_t>(o.spots.size()) != 3 * n) return false;
  if (!o.deck_holder.empty()) {
    if (static_cast<std::int64_t>(o.deck_holder.size()) != n) return false;
    if (o.deck_spots.size() != o.spots.size()) return false;
  } else if (!o.deck_spots.empty()) {
    return false;
  }
  return true;
}

// Null when the unit passes, else the reason.
const char* valid_unit_reason(const World& w, const Unit& u, const ValidCounts& c) {
  if (!valid_house(u.owner)) return "house";
  if (u.bound_to != kValidAttachedSpecialA && u.bound_to != kValidAttachedSpecialB &&
      !valid_index(u.bound_to, c.units))
    return "unit reference";
  for (std::int32_t v : {u.target_unit, u.transport, u.enter_transport, u.ability_fire_unit,
                         u.bomb_planter, u.ability_target_unit, u.w5.defuse_unit})
    if (!valid_index(v, c.units)) return "unit reference";
  for (std::int32_t v : {u.target_building, u.refinery, u.capture_target, u.infiltrate_target,
                         u.garrison, u.occupy_target, u.ability_fire_building,
                         u.ability_target_building, u.w5.assault_building, u.w5.defuse_building,
                         u.w5.strike_building})
    if (!valid_index(v, c.buildings)) return "building reference";
  if (!valid_bomb_house(u.bomb_owner)) return "bomb house";
  if (!valid_list(u.cargo, c.units)) return "cargo list";
  const AnUnit& a = u.an;
  for (std::int32_t v : {a.spawner_owner, a.target_unit, a.spawn_request_unit,
                         a.spawn_target_unit, a.next_target_unit})
    if (!valid_index(v, c.units)) return "air/naval reference";
  for (std::int32_t v : {a.pad, a.target_building, a.spawn_request_building,
                         a.spawn_target_building, a.next_target_building})
    if (!valid_index(v, c.buildings)) return "air/naval reference";
  if (!valid_list(a.slot_unit, c.units)) return "spawn node";
  if (a.slot_state.size() != a.slot_unit.size() || a.slot_timer.size() != a.slot_unit.size())
    return "spawn node";
  for (const Cellxy& step : u.path)
    if (w.grid_w_ > 0 && w.grid_h_ > 0 &&
        (step.x < 0 || step.x >= w.grid_w_ || step.y < 0 || step.y >= w.grid_h_))
      return "path";
  return nullptr;
}

const char* valid_building_reason(const World& w, const Building& b, const ValidCounts& c) {
  if (!valid_house(b.owner)) return "house";
  if (b.type < -1 || (c.types > 0 && b.type >= c.types)) return "type";
  if (b.width < 1 || b.width > kValidMaxFoundation || b.height < 1 ||
      b.height > kValidMaxFoundation)
    return "foundation";
  if (w.grid_w_ != 0 && w.grid_h_ != 0 &&
      (b.x < 0 || b.x >= w.grid_w_ || b.y < 0 || b.y >= w.grid_h_))
    return "cell";
  for (std::int32_t v : {b.c4_planter, b.bomb_planter, b.target_unit, b.target_unit2,
                         b.garrison_target_unit})
    if (!valid_index(v, c.units)) return "unit reference";
  for (std::int32_t v : {b.combat_ref, b.garrison_target_building})
    if (!valid_index(v, c.buildings)) return "building reference";
  if (!valid_bomb_house(b.bomb_house)) return "bomb house";
  if (!valid_list(b.occupants, c.units)) return "occupant list";
  return nullptr;
}

// The links the computer players and the projectiles follow; null when all hold.
const char* valid_links_reason(const World& w, const ValidCounts& c) {
  for (const Projectile& p : w.projectiles_)
    if (!valid_index(p.target_unit, c.units) || !valid_index(p.target_building, c.buildings))
      return "projectile target";
  for (const HouseAiRec& rec : w.ai_houses_) {
    for (const PlannedNode& node : rec.base.nodes)
      if (!valid_index(node.building, c.buildings)) return "base plan";
    for (const TeamInstance& team : rec.teams)
      if (!valid_list(team.members, c.units)) return "team member";
  }
  return nullptr;
}

bool valid_fail(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

}  // namespace

bool SaveAccess::valid_world(const World& w, std::string* why) {
  if (static_cast<std::uint32_t>(w.grid_w_) > kValidMaxGrid ||
      static_cast<std::uint32_t>(w.grid_h_) > kValidMaxGrid)
    return valid_fail(why, "grid size");
  ValidCounts c;
  c.cells = static_cast<std::int64_t>(w.grid_w_) * w.grid_h_;
  if (!valid_cell_grid(w.passable_, c.cells)) return valid_fail(why, "passable grid");
  if (!valid_cell_grid(w.water_passable_, c.cells)) return valid_fail(why, "water grid");
  if (w.houses_.size() > kValidMaxHouses) return valid_fail(why, "house table");
  if (!valid_occupancy(w.occ_)) return valid_fail(why, "occupancy grid");
  // The other per-cell grids the steps index by cell (a World without a grid indexes none).
  if (c.cells > 0 && !valid_cell_grids(w, c.cells)) return valid_fail(why, "cell grid");
  c.units = static_cast<std::int64_t>(w.units_.size());
  c.buildings = static_cast<std::int64_t>(w.buildings_.size());
  c.types = static_cast<std::int64_t>(!w.types_.empty() ? w.types_.size() : w.lookup_types_.size());
  for (std::size_t i = 0; i < w.units_.size(); ++i)
    if (const char* reason = valid_unit_reason(w, w.units_[i], c))
      return valid_fail(why, "unit " + std::to_string(i) + " " + reason);
  for (std::size_t i = 0; i < w.buildings_.size(); ++i)
    if (const char* reason = valid_building_reason(w, w.buildings_[i], c))
      return valid_fail(why, "building " + std::to_string(i) + " " + reason);
  if (const char* reason = valid_links_reason(w, c)) return valid_fail(why, reason);
  return true;
}

}  // namespace qv7engine
