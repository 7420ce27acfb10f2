// The check of a freshly loaded World: every number the simulation will use as an index into
// its own tables must lie inside them, or the save is refused before anything runs on it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/save/save_access.h"
#include "engine/world/inf_anim.h"

namespace qv7engine {

namespace {

// A unit's carrier while it waits in or drops from a paradrop, and while it garrisons a
// building: numbers past the unit table that stand for no unit.
constexpr std::int32_t kLoadedCarrierParadrop = 0x3FFFFFFE;
constexpr std::int32_t kLoadedCarrierGarrison = 0x3FFFFFFF;
// At most 512 by 512, so the cell count never exceeds 262144.
constexpr std::uint32_t kLoadedMaxGrid = 512;
constexpr std::size_t kLoadedMaxHouses = 64;
constexpr std::int32_t kLoadedMaxFoundation = 8;
// A wall-overlay cell is one byte holding a 1-based kind, so 255 is the highest kind it can name.
constexpr std::size_t kLoadedMaxWallKinds = 255;

// Table sizes that the checks below compare against, held as signed 64-bit so that 32-bit indices,
// negative ones included, compare without wrapping. A `types` of 0 means there is no type table to
// check against.
struct LoadedCounts {
  std::int64_t units = 0;
  std::int64_t buildings = 0;
  std::int64_t types = 0;
  std::int64_t cells = 0;
};

// -1 stands for no reference and passes. With a count of 5, -1 to 4 pass while -2 and 5 fail; with
// an empty table just -1 passes.
bool loaded_index(std::int32_t v, std::int64_t count) { return v == -1 || (v >= 0 && v < count); }
// The cast turns a negative number into a huge one, so a single comparison refuses both ends.
// Unlike loaded_index it refuses -1: a unit or building must have a house.
bool loaded_house(std::int32_t v) { return static_cast<std::uint32_t>(v) < kLoadedMaxHouses; }
// Here -1 is allowed, for a bomb that belongs to no house.
bool loaded_bomb_house(std::int32_t v) { return v >= -1 && v < static_cast<std::int32_t>(kLoadedMaxHouses); }
// An empty list passes, and so do entries of -1.
bool loaded_list(const std::vector<std::int32_t>& list, std::int64_t count) {
  for (std::int32_t v : list)
    if (!loaded_index(v, count)) return false;
  return true;
}
// A per-cell grid is either not set up (empty) or one entry per cell.
template <class T>
bool loaded_cell_grid(const std::vector<T>& grid, std::int64_t cells) {
  return grid.empty() || static_cast<std::int64_t>(grid.size()) == cells;
}

// Called when the World has cells. The one-byte grids share a loop, level_grid_ has a different
// element type, and explored_ and visible_ are lists of grids whose inner grids are tested one by
// one.
bool loaded_cell_grids(const World& w, std::int64_t cells) {
  for (const std::vector<std::uint8_t>* grid :
       {&w.amphib_passable_, &w.beach_, &w.speed_land_, &w.ramp_, &w.build_static_,
        &w.wall_leak_, &w.crush_wall_, &w.wall_ov_type_, &w.wall_ov_stage_,
        &w.crush_grid_, &w.crush_leak_, &w.hbridge_, &w.deck_land_, &w.deck_amph_})
    if (!loaded_cell_grid(*grid, cells)) return false;
  if (!loaded_cell_grid(w.level_grid_, cells)) return false;
  for (const std::vector<std::vector<std::uint8_t>>* grids : {&w.explored_, &w.visible_})
    for (const std::vector<std::uint8_t>& grid : *grids)
      if (!loaded_cell_grid(grid, cells)) return false;
  return true;
}

bool loaded_on_grid(const World& w, std::int32_t x, std::int32_t y) {
  return x >= 0 && x < w.grid_w_ && y >= 0 && y < w.grid_h_;
}

// The sizes that belong together: one holder and three spots per cell, with the deck arrays
// following the same pattern. For 10 by 8 that is 80 holders, 0 or 240 spots and 0 or 80 deck
// holders; with a deck, deck_spots matches spots in size, and without one it must be empty.
bool loaded_occupancy(const Occupancy& o) {
  if (o.w < 0 || o.h < 0) return false;
  // Widened before multiplying, because w and h come from the save and have no upper bound here.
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
const char* loaded_unit_reason(const World& w, const Unit& u, const LoadedCounts& c) {
  if (!loaded_house(u.house)) return "house";
  if (u.carrier != kLoadedCarrierParadrop && u.carrier != kLoadedCarrierGarrison &&
      !loaded_index(u.carrier, c.units))
    return "unit reference";
  // Unit and building references are checked in separate lists because each kind has its own
  // table: with 50 units and 10 buildings, 30 is a valid unit and an invalid building.
  for (std::int32_t v : {u.target_unit, u.parasite, u.boarding, u.ability_unit, u.bomber,
                         u.warp_unit, u.w5.defuse_unit, u.w5.repair_target, u.w5.strike_caller,
                         u.w7.eraser, u.w7.controller, u.w7.psionic_target})
    if (!loaded_index(v, c.units)) return "unit reference";
  for (std::int32_t v :
       {u.target_building, u.refinery, u.capture_target, u.enter_target, u.garrisoned,
        u.occupy_target, u.ability_building, u.warp_building, u.w5.charge_building,
        u.w5.defuse_building, u.w5.strike_target, u.w7.depot})
    if (!loaded_index(v, c.buildings)) return "building reference";
  if (!loaded_bomb_house(u.bomb_house)) return "bomb house";
  if (!loaded_list(u.cargo, c.units)) return "cargo list";
  if (!loaded_list(u.w7.controlled, c.units)) return "controlled list";
  // The sequence indexes the infantry tables directly.
  if (u.anim.seq < -1 || u.anim.seq >= kInfSequenceCount) return "infantry sequence";
  const AnUnit& a = u.air_naval;
  // In the spawn pairs the first number refers to a unit and the second to a building, so each
  // pair is split between this loop and the next.
  for (std::int32_t v :
       {a.spawner, a.target_unit, a.spawn_order.first, a.spawn_target.first, a.spawn_next.first})
    if (!loaded_index(v, c.units)) return "air/naval reference";
  for (std::int32_t v : {a.home_pad, a.target_building, a.spawn_order.second, a.spawn_target.second,
                         a.spawn_next.second})
    if (!loaded_index(v, c.buildings)) return "air/naval reference";
  if (!loaded_list(a.spawn_slot_unit, c.units)) return "spawn node";
  // The three spawn vectors describe slot i at position i, so a shorter one would be read past its
  // end.
  if (a.spawn_slot_state.size() != a.spawn_slot_unit.size() ||
      a.spawn_slot_timer.size() != a.spawn_slot_unit.size())
    return "spawn node";
  // A World without a grid has no bounds to compare with, so the cell and path tests are skipped.
  if (w.grid_w_ > 0 && w.grid_h_ > 0) {
    // A unit on the ground stands on a cell of the map; aircraft may pass beyond its edge.
    if (u.alive && !u.flier && !loaded_on_grid(w, u.cell_x, u.cell_y)) return "cell";
    // Path steps are tested for dead and flying units as well, unlike the unit's own cell.
    for (const Cellxy& step : u.path)
      if (!loaded_on_grid(w, step.x, step.y)) return "path";
  }
  return nullptr;
}

// Works like loaded_unit_reason: null when the building passes, else the name of the first failing
// check, which valid_world puts after the building's number.
const char* loaded_building_reason(const World& w, const Building& b, const LoadedCounts& c) {
  if (!loaded_house(b.house)) return "house";
  // -1 passes as no type. The upper bound applies when a type table exists: with 40 types, 39
  // passes and 40 fails.
  if (b.type < -1 || (c.types > 0 && b.type >= c.types)) return "type";
  // A foundation has at least one cell each way, so zero is refused along with negative sizes.
  if (b.width < 1 || b.width > kLoadedMaxFoundation || b.height < 1 ||
      b.height > kLoadedMaxFoundation)
    return "foundation";
  if (w.grid_w_ != 0 && w.grid_h_ != 0 && !loaded_on_grid(w, b.cell_x, b.cell_y)) return "cell";
  for (std::int32_t v : {b.c4_planter, b.bomb_planter, b.target_unit, b.garrison_target_unit,
                         b.killer, b.service_client})
    if (!loaded_index(v, c.units)) return "unit reference";
  for (std::int32_t v : {b.target_building, b.garrison_target_building})
    if (!loaded_index(v, c.buildings)) return "building reference";
  if (!loaded_bomb_house(b.bomb_house)) return "bomb house";
  if (!loaded_list(b.occupants, c.units)) return "occupant list";
  if (!loaded_list(b.chargers, c.units)) return "charger list";
  return nullptr;
}

// A computer player's configuration indexes its own tables: its building table, its roster
// and the lists of its AI data; the difficulty picks entries of three-entry tables. Null when
// every index holds.
const char* loaded_ai_config_reason(const AiHouseConfig& cfg) {
  if (cfg.difficulty < 0 || cfg.difficulty > 2) return "difficulty";
  // The limits here are the sizes of the configuration's own tables and not those of the World, so
  // the counts from valid_world play no part.
  const auto buildings = static_cast<std::int64_t>(cfg.building_types.size());
  const auto units = static_cast<std::int64_t>(cfg.team.unit_types.size());
  const AiCatalog& cat = cfg.catalog;
  // -1 passes, for a building the catalog does not name.
  for (std::int32_t v : {cat.const_yard, cat.power_plant, cat.refinery, cat.barracks, cat.war_factory,
                         cat.radar, cat.concrete_wall, cat.tech_center, cat.naval_yard})
    if (!loaded_index(v, buildings)) return "building index";
  const AiTeamConfig& t = cfg.team;
  for (const std::vector<std::int32_t>* list :
       {&cat.base_defenses, &cat.superweapon_buildings, &t.infantry_factories, &t.vehicle_factories,
        &t.naval_factories, &t.aimd_building_types})
    if (!loaded_list(*list, buildings)) return "building index";
  const AimdData& aimd = t.aimd;
  // Members index the roster, whereas the lists above index the building table.
  for (const TaskForce& force : aimd.task_forces)
    for (const TaskForceMember& m : force.members)
      if (!loaded_index(m.unit_type, units)) return "unit index";
  const auto forces = static_cast<std::int64_t>(aimd.task_forces.size());
  const auto scripts = static_cast<std::int64_t>(aimd.script_types.size());
  // A kept team type always names a task force and a script.
  for (const TeamType& team : aimd.team_types) {
    if (team.task_force < 0 || team.task_force >= forces) return "task force index";
    if (team.script < 0 || team.script >= scripts) return "script index";
  }
  const auto teams = static_cast<std::int64_t>(aimd.team_types.size());
  // The first team is required, while the second may be -1 for none.
  for (const AITriggerType& trigger : aimd.ai_trigger_types) {
    if (trigger.team1 < 0 || trigger.team1 >= teams || !loaded_index(trigger.team2, teams))
      return "team type index";
    // The kind decides which table object_type points into: 1 means the roster, 2 the building
    // table. For other kinds the number is not tested.
    if (trigger.object_kind == 1 && !loaded_index(trigger.object_type, units)) return "unit index";
    if (trigger.object_kind == 2 && !loaded_index(trigger.object_type, buildings))
      return "building index";
  }
  return nullptr;
}

// The links the computer players and the projectiles follow; null when all hold.
const char* loaded_links_reason(const World& w, const LoadedCounts& c) {
  for (const Projectile& p : w.projectiles_)
    if (!loaded_index(p.target_unit, c.units) || !loaded_index(p.target_building, c.buildings))
      return "projectile target";
  for (const HouseAiRec& rec : w.ai_houses_) {
    // The configuration goes first because the tests below take their limits from its tables.
    if (const char* reason = loaded_ai_config_reason(rec.config)) return reason;
    const auto ai_types = static_cast<std::int64_t>(rec.config->building_types.size());
    // A planned node mixes two tables: `building` refers to a building of the World, `type` to an
    // entry of this player's own building table.
    for (const PlannedNode& node : rec.base.nodes)
      if (!loaded_index(node.building, c.buildings) || !loaded_index(node.type, ai_types))
        return "base plan";
    const auto team_types = static_cast<std::int64_t>(rec.config->team.aimd.team_types.size());
    // Members are units of the World, while the team's type counts within this player's team
    // types.
    for (const TeamInstance& team : rec.teams)
      if (!loaded_list(team.members, c.units) || !loaded_index(team.type, team_types))
        return "team member";
  }
  return nullptr;
}

// Returns false, so a check can record its reason and leave in one statement; a null `why` drops
// the text.
bool loaded_fail(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

}  // namespace

bool SaveAccess::valid_world(const World& w, std::string* why) {
  // The casts refuse negative sizes as well. This comes first because the cell count, and the grid
  // checks built on it, rely on sizes in range.
  if (static_cast<std::uint32_t>(w.grid_w_) > kLoadedMaxGrid ||
      static_cast<std::uint32_t>(w.grid_h_) > kLoadedMaxGrid)
    return loaded_fail(why, "grid size");
  LoadedCounts c;
  c.cells = static_cast<std::int64_t>(w.grid_w_) * w.grid_h_;
  // With no cells, this and the water grid must be empty.
  if (!loaded_cell_grid(w.passable_, c.cells)) return loaded_fail(why, "passable grid");
  if (!loaded_cell_grid(w.water_passable_, c.cells)) return loaded_fail(why, "water grid");
  if (w.houses_.size() > kLoadedMaxHouses) return loaded_fail(why, "house table");
  if (!loaded_occupancy(w.occ_)) return loaded_fail(why, "occupancy grid");
  // The other per-cell grids the steps index by cell (a World without a grid indexes none).
  if (c.cells > 0 && !loaded_cell_grids(w, c.cells)) return loaded_fail(why, "cell grid");
  // Each wall-overlay cell holds 0 or the 1-based index of its kind.
  if (w.wall_ov_types_.size() > kLoadedMaxWallKinds) return loaded_fail(why, "wall overlay kinds");
  // With three kinds, a cell may hold 0 to 3, and 4 is refused.
  for (std::uint8_t kind : w.wall_ov_type_)
    if (kind > w.wall_ov_types_.size()) return loaded_fail(why, "wall overlay grid");
  // Filled in before the loops below, which compare with these counts; left at zero they would
  // refuse nearly any reference.
  c.units = static_cast<std::int64_t>(w.units_.size());
  c.buildings = static_cast<std::int64_t>(w.buildings_.size());
  // lookup_types_ supplies the count when types_ is empty; if both are empty the count is 0 and
  // buildings get no upper type limit.
  c.types = static_cast<std::int64_t>(!w.types_.empty() ? w.types_.size() : w.lookup_types_.size());
  // The first failure ends the check, with a reason such as "unit 12 cargo list".
  for (std::size_t i = 0; i < w.units_.size(); ++i)
    if (const char* reason = loaded_unit_reason(w, w.units_[i], c))
      return loaded_fail(why, "unit " + std::to_string(i) + " " + reason);
  for (std::size_t i = 0; i < w.buildings_.size(); ++i)
    if (const char* reason = loaded_building_reason(w, w.buildings_[i], c))
      return loaded_fail(why, "building " + std::to_string(i) + " " + reason);
  if (const char* reason = loaded_links_reason(w, c)) return loaded_fail(why, reason);
  return true;
}

}  // namespace qv7engine
