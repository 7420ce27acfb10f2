// What each house owns, as a play script counts it: the slot facts and superweapon state per
// house, its units by play id, the ore and income figures, the first selected unit, its losses,
// its buildings by type, and the building the player selected.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/building_lookup.h"
#include "engine/world/world.h"
#include "game/probe/play_id_cache.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// A garrisoned unit holds this in its carrier field: held, but not by a unit of the table.
constexpr std::int32_t kHousesProbeOutsideHolder = 0x3FFFFFFF;

std::string houses_probe_key(const char* family, int house) {
  return std::string(family) + "(" + std::to_string(house) + ")";
}

std::string houses_probe_key(const char* family, int house, const std::string& arg) {
  return std::string(family) + "(" + std::to_string(house) + "," + arg + ")";
}

std::string houses_probe_key(const char* family, const std::string& arg) {
  return std::string(family) + "(" + arg + ")";
}

// A per-house entry the World may not hold: 0 then.
template <typename T>
double houses_probe_entry(const std::vector<T>& table, int house) {
  if (house < 0 || static_cast<std::size_t>(house) >= table.size()) return 0;
  return static_cast<double>(table[static_cast<std::size_t>(house)]);
}

const char* houses_probe_side(int side) {
  switch (side) {
    case 0: return "ALLIED";
    case 1: return "SOVIET";
    case 2: return "DREM";
    default: return "NEUTRAL";
  }
}

const char* houses_probe_difficulty(AiDifficulty d) {
  if (d == 0) return "Easy";
  if (d == 1) return "Medium";
  return "Brutal";
}

const char* houses_probe_harvest_state(int state) {
  static const char* const kNames[] = {"None",        "SeekOre",  "MoveToOre", "Harvesting",
                                       "ReturnToRef", "WaitDock", "Unloading"};
  if (state < 0 || state >= static_cast<int>(std::size(kNames))) return "?";
  return kNames[state];
}

bool houses_probe_moving(const Unit& u) {
  return !u.path.empty() && u.path_step >= 0 && u.path_step < static_cast<std::int64_t>(u.path.size());
}

// The rules id of a building's type, or its index in decimal when the index is not a type.
std::string houses_probe_type_id(const World& w, const Building& b) {
  const BuildingTypeDef* t = building_type_of(w, b);
  return t != nullptr ? t->name : std::to_string(b.type);
}

// Left the World without being killed: deployed into a structure, docked, flown off the map.
bool houses_probe_consumed(const Unit& u) { return u.quiet_removed || u.remove_pending; }

}  // namespace

void GameScene::probe_houses(qv7play::Probe& probe) const {
  const World& w = world_;
  const int houses = w.house_count();
  const std::vector<Unit>& units = w.units();
  const std::vector<Building>& buildings = w.buildings();
  const Selection& selection = input_.selection_;
  auto& nums = probe.nums;
  auto& texts = probe.texts;

  // Per house: slot facts, superweapon, and the counts the passes below fill.
  for (int h = 0; h < houses; ++h) {
    nums[houses_probe_key("house_credits", h)] = houses_probe_entry(w.house_credits_, h);
    nums[houses_probe_key("defeated", h)] = w.house_defeated(h) ? 1 : 0;
    nums[houses_probe_key("blackout", h)] = houses_probe_entry(w.blackout_frames_, h);
    nums[houses_probe_key("team", h)] = w.house_team(h);
    texts[houses_probe_key("side", h)] = houses_probe_side(w.house_side(h));
    nums[houses_probe_key("house_color", h)] = w.house_color(h);
    if (static_cast<std::size_t>(h) < config_.slots.size()) {
      const SkirmishSlot& slot = config_.slots[static_cast<std::size_t>(h)];
      texts[houses_probe_key("country", h)] = slot.country;
      nums[houses_probe_key("combatant", h)] = slot.combatant ? 1 : 0;
    }
    const bool computer = w.ai_enabled(h);
    texts[houses_probe_key("ai", h)] =
        computer ? houses_probe_difficulty(w.ai_houses_[static_cast<std::size_t>(h)].config->difficulty) : "Human";
    nums[houses_probe_key("sw", h)] = w.sw_state(h) != nullptr ? 1 : 0;
    nums[houses_probe_key("sw_ready", h)] = w.sw_ready(h) ? 1 : 0;
    nums[houses_probe_key("units", h)] = 0;
    nums[houses_probe_key("buildings", h)] = 0;
    nums[houses_probe_key("carried", h)] = 0;
  }

  // Per unit. The first unit of a key supplies its values; the keys taken are remembered here
  // rather than read back from the probe, which may still hold an earlier call's values. A key
  // is looked up in the probe once a call: its slot is kept (a map's entries stay put) and
  // counted into as each unit comes, so keys appear, and sums add up, as one lookup a unit would.
  struct HouseSlots {
    double* units = nullptr;
    double* carried = nullptr;
    double* moving = nullptr;
    double* harvesters = nullptr;
    double* harv_bales = nullptr;
    std::map<int, double*> harv;
    double* buildings = nullptr;
    double* bad_place = nullptr;
  };
  struct IdSlots {
    double* units = nullptr;
    double* free = nullptr;
  };
  struct TypeSlots {
    double* buildings = nullptr;
    double* built = nullptr;
  };
  const auto slot = [&nums](double*& kept, auto key) -> double& {
    if (kept == nullptr) kept = &nums[key()];
    return *kept;
  };
  std::map<int, HouseSlots> house_slots;
  std::map<std::pair<int, std::string>, IdSlots> id_slots;
  std::map<std::string, double*> selected_slots;
  std::set<std::string> weapon_firsts;
  PlayIdCache ids(*this);
  int selected = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!u.alive_not_dying()) continue;
    const int h = u.house;
    const std::string& id = ids.of(u);
    HouseSlots& hs = house_slots[h];
    auto [group, first] = id_slots.try_emplace(std::make_pair(h, id));
    IdSlots& is = group->second;
    slot(hs.units, [&] { return houses_probe_key("units", h); }) += 1;
    slot(is.units, [&] { return houses_probe_key("units", h, id); }) += 1;
    if (u.carrier >= 0 && u.carrier != kHousesProbeOutsideHolder)
      slot(hs.carried, [&] { return houses_probe_key("carried", h); }) += 1;
    if (u.carrier < 0) slot(is.free, [&] { return houses_probe_key("free", h, id); }) += 1;
    if (houses_probe_moving(u)) slot(hs.moving, [&] { return houses_probe_key("moving", h); }) += 1;
    if (first) {
      nums[houses_probe_key("uhp", h, id)] = u.strength;
      nums[houses_probe_key("urank", h, id)] = u.rank;
      nums[houses_probe_key("udisguised", h, id)] = u.disguised ? 1 : 0;
      nums[houses_probe_key("urof", h, id)] = u.rof;
    }
    if (weapon_firsts.insert(id).second) {
      nums[houses_probe_key("weapon_damage", id)] = u.damage;
      nums[houses_probe_key("weapon_range", id)] = u.range;
      nums[houses_probe_key("weapon_rof", id)] = u.rof;
    }
    if (selection.selected(static_cast<int>(i))) {
      slot(selected_slots[id], [&] { return houses_probe_key("selected_type", id); }) += 1;
      ++selected;
    }
    if (u.harvester) {
      slot(hs.harvesters, [&] { return houses_probe_key("harvesters", h); }) += 1;
      slot(hs.harv[u.harvest_state], [&] { return houses_probe_key("harv", h, houses_probe_harvest_state(u.harvest_state)); }) += 1;
      slot(hs.harv_bales, [&] { return houses_probe_key("harv_bales", h); }) += u.ore_bales + u.gem_bales;
    }
  }
  nums["selected"] = selected;

  // Ore and income.
  const OreField& ore = w.ore_;
  int ore_cells = 0;
  for (int y = 0; y < ore.h(); ++y)
    for (int x = 0; x < ore.w(); ++x) ore_cells += ore.has_ore(x, y) ? 1 : 0;
  nums["ore_cells"] = ore_cells;
  nums["ore_mines"] = static_cast<double>(ore.mines_.size());
  double spawned = 0;
  for (const OreMine& m : ore.mines_) spawned += m.spawned;
  nums["mine_spawned"] = spawned;
  for (int h = 0; h < houses; ++h) {
    if (w.ai_enabled(h)) nums[houses_probe_key("ai_credits", h)] = w.ai_credits(h);
    nums[houses_probe_key("income", h)] = houses_probe_entry(w.harvest_income_, h);
  }

  // The first selected unit, of any owner.
  const Unit* first = nullptr;
  for (std::size_t i = 0; i < units.size() && first == nullptr; ++i)
    if (selection.selected(static_cast<int>(i)) && units[i].alive_not_dying()) first = &units[i];
  if (first != nullptr) {
    const Unit& u = *first;
    nums["sel_cx"] = std::floor(u.pos_x + 0.5);
    nums["sel_cy"] = std::floor(u.pos_y + 0.5);
    nums["sel_moving"] = houses_probe_moving(u) ? 1 : 0;
    nums["sel_occupier"] = u.occupier ? 1 : 0;
    nums["sel_occupy_target"] = u.occupy_target;
    // One number for the cell: its index in the map's rows.
    nums["sel_attack_cell"] = w.on_map(u.attack_cell_x, u.attack_cell_y)
                                  ? static_cast<double>(u.attack_cell_y) * w.grid_w_ + u.attack_cell_x
                                  : -1.0;
    nums["sel_target"] = u.target_unit;
    nums["sel_rof_cool"] = u.rearm;
    nums["sel_turret"] = u.turret_facing;
    nums["sel_body"] = u.body_facing;
    nums["sel_damage"] = u.damage;
    // Whether its shots hurt walls and bridges: the Wall flag of the weapon it fires now.
    const bool wall = u.weapon_slot == 1 ? u.secondary.wall : u.primary_bridges;
    nums["sel_wall"] = wall ? 1 : 0;
  } else {
    for (const char* key : {"sel_cx", "sel_cy", "sel_occupy_target", "sel_attack_cell", "sel_target",
                            "sel_rof_cool", "sel_turret", "sel_body", "sel_damage", "sel_wall"})
      nums[key] = -1;
    nums["sel_moving"] = 0;
    nums["sel_occupier"] = 0;
  }

  // Losses.
  for (int h = 0; h < houses; ++h) {
    int units_lost = 0;
    for (const Unit& u : units)
      if (u.house == h && !u.alive_not_dying() && !u.vet.no_kill_credit && !houses_probe_consumed(u)) ++units_lost;
    nums[houses_probe_key("units_lost", h)] = units_lost;
    double hp_lost = 0;
    int buildings_lost = 0;
    for (const Building& b : buildings) {
      if (b.house != h) continue;
      if (building_standing(b))
        hp_lost += static_cast<double>(b.max_strength) - b.strength;
      else
        ++buildings_lost;
    }
    nums[houses_probe_key("hp_lost", h)] = hp_lost;
    nums[houses_probe_key("buildings_lost", h)] = buildings_lost;
  }

  // Per building, into slots as the units' counts go.
  std::map<std::pair<int, std::string>, TypeSlots> type_slots;
  const std::vector<std::uint8_t>& buildable = w.build_static_;
  const std::size_t map_cells = static_cast<std::size_t>(std::max(0, w.grid_w_)) *
                                static_cast<std::size_t>(std::max(0, w.grid_h_));
  // A grid that does not cover the map is not the World's grid of this map.
  const bool has_grid = map_cells > 0 && buildable.size() >= map_cells;
  for (const Building& b : buildings) {
    if (!building_standing(b)) continue;
    const int h = b.house;
    const std::string type = houses_probe_type_id(w, b);
    HouseSlots& hs = house_slots[h];
    TypeSlots& ts = type_slots[std::make_pair(h, type)];
    slot(hs.buildings, [&] { return houses_probe_key("buildings", h); }) += 1;
    slot(ts.buildings, [&] { return houses_probe_key("buildings", h, type); }) += 1;
    if (b.state == kBuildingComplete) slot(ts.built, [&] { return houses_probe_key("built", h, type); }) += 1;
    if (!has_grid || b.width <= 0 || b.height <= 0) continue;
    const bool wall = w.building_is_wall(b);
    bool bad = false;
    for (const Cellxy& c : foundation_cells(b.cell_x, b.cell_y, b.width, b.height)) {
      if (!w.on_map(c.x, c.y)) continue;
      const std::size_t k = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(w.grid_w_) +
                            static_cast<std::size_t>(c.x);
      if (k >= buildable.size() || buildable[k] == 0 || (!wall && ore.has_ore(c.x, c.y))) {
        bad = true;
        break;
      }
    }
    if (bad) slot(hs.bad_place, [&] { return houses_probe_key("bad_place", h); }) += 1;
  }

  // The selected building.
  const int sel_building = input_.selected_building_;
  nums["selected_building"] = sel_building >= 0 ? sel_building : -1;
  std::string sel_type;
  if (w.valid_building(sel_building)) {
    const BuildingTypeDef* t = building_type_of(w, buildings[static_cast<std::size_t>(sel_building)]);
    if (t != nullptr) sel_type = t->name;
  }
  texts["selected_building_type"] = sel_type;
}

}  // namespace qv7engine
