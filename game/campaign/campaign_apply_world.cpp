// Trigger effects on the map itself: reveals by flood, the playfield, weapon and lightning
// strikes, bridges and structures raised at a waypoint.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "assets/ini_text.h"
#include "engine/world/building_placement.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

namespace {

// A flood reveal spreads at most this many cells from its start along either axis.
constexpr int kCampaignFloodReach = 64;

// The order of these keys is part of the weapon numbering in qv7_weapon_by_index(), so moving an
// entry can shift the indices that maps refer to.
constexpr const char* kCampaignWeaponKeys[] = {"Primary",    "Secondary",         "ElitePrimary", "EliteSecondary",
                                               "OccupyWeapon", "EliteOccupyWeapon", "DeathWeapon"};

std::string campaign_apply_rules_value(const qv7assets::Ini& ini, const std::string& section, const char* key,
                                       const char* fallback) {
  return camp::trim_comment(ini.get(section, key, fallback));
}

}  // namespace

// Numbers weapons by first appearance in the base rules, section by section and in key order
// within each. If the first section has Primary=A and Secondary=B, and the next Primary=A and
// ElitePrimary=C, then indices 0, 1 and 2 are A, B and C. The list is built on the first call and
// kept; an index outside it gives an empty string.
std::string CampaignRuntime::qv7_weapon_by_index(int index) {
  if (weapon_names_.empty()) {
    for (const std::string& section : base_rules_.section_names()) {
      for (const char* key : kCampaignWeaponKeys) {
        // Upper case makes spellings that differ only in letter case one weapon, which would
        // otherwise take two numbers.
        const std::string id = qv7assets::to_upper(campaign_apply_rules_value(base_rules_, section, key, ""));
        if (!id.empty() && std::find(weapon_names_.begin(), weapon_names_.end(), id) == weapon_names_.end())
          weapon_names_.push_back(id);
      }
    }
  }
  if (index < 0 || static_cast<std::size_t>(index) >= weapon_names_.size()) return {};
  return weapon_names_[static_cast<std::size_t>(index)];
}

// Spreads breadth-first from the waypoint, diagonals included, over cells that are walkable or not
// just as the start is. From a walkable cell it stays on walkable ground; from an unwalkable one
// it covers the connected unwalkable cells.
bool CampaignRuntime::apply_flood_reveal(const TriggerEffect& effect) {
  int sx = -1, sy = -1;
  if (!waypoint_cell(effect.waypoint, sx, sy)) return false;
  World& world = *world_;
  const int side = 2 * kCampaignFloodReach + 1;
  // A square of 129 by 129 flags centred on the start. slot() shifts coordinates into it, so the
  // start itself lands at 64 * 129 + 64 = 8320.
  std::vector<std::uint8_t> reached(static_cast<std::size_t>(side) * side, 0);
  const auto slot = [&](int x, int y) {
    return static_cast<std::size_t>(y - sy + kCampaignFloodReach) * side + (x - sx + kCampaignFloodReach);
  };
  const bool start_walkable = world.walkable(sx, sy);
  const auto reachable = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= world.grid_w_ || y >= world.grid_h_) return false;
    // This test and the one above must come before slot(), which would otherwise index outside the
    // flags.
    if (std::abs(x - sx) > kCampaignFloodReach || std::abs(y - sy) > kCampaignFloodReach) return false;
    return reached[slot(x, y)] == 0 && world.walkable(x, y) == start_walkable;
  };
  std::deque<std::pair<int, int>> queue;
  if (sx >= 0 && sy >= 0 && sx < world.grid_w_ && sy < world.grid_h_) {
    reached[slot(sx, sy)] = 1;
    queue.emplace_back(sx, sy);
  }
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    // One cell in three along a row reveals, for example (4, 5) with sum 9 but not (5, 5). The
    // radius of 2 bridges the cells between, which saves most of the reveal calls.
    if ((x + y) % 3 == 0) world.reveal_source(0, x, y, 2);
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        if (!reachable(nx, ny)) continue;
        // Marked when queued rather than when taken out, so a cell with several reached neighbours
        // enters the queue once.
        reached[slot(nx, ny)] = 1;
        queue.emplace_back(nx, ny);
      }
    }
  }
  return true;
}

// Replaces the visible part of the map with the rectangle in params while keeping the full width
// read from the map. A map without a local size is refused. The new rectangle is remembered, and
// apply_storm() then centres on it.
bool CampaignRuntime::apply_resize_view(const TriggerEffect& effect) {
  const MapLocalSize size = parse_map_local_size(map_ini_);
  if (!size.has_local) return false;
  const auto& p = effect.params;
  local_size_ = size;
  local_size_.local_x = p[0];
  local_size_.local_y = p[1];
  local_size_.local_width = p[2];
  local_size_.local_height = p[3];
  local_size_set_ = true;
  playfield_changes_ += 1;
  world_->set_playfield(true, true, size.width, p[0], p[1], p[2], p[3]);
  team_note_ = "[local " + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
               std::to_string(p[3]) + "]";
  return true;
}

// Damages the unit and the building on the waypoint's cell, if present, and queues a visual naming
// the weapon's warhead. A weapon with no positive damage still gets its visual and returns true.
bool CampaignRuntime::apply_weapon_strike(const TriggerEffect& effect) {
  int x = -1, y = -1;
  if (!waypoint_cell(effect.waypoint, x, y)) return false;
  const std::string weapon = qv7_weapon_by_index(effect.value);
  if (weapon.empty()) return false;
  World& world = *world_;
  // atoi() gives 0 for text that does not start with a number, so such a Damage value hurts
  // nothing.
  const int damage = std::atoi(campaign_apply_rules_value(base_rules_, weapon, "Damage", "0").c_str());
  if (damage > 0) {
    const int unit = world.unit_at_cell(x, y);
    if (unit >= 0) world.ability_damage_unit(unit, damage, -1);
    const int building = world.building_at_cell(x, y);
    if (building >= 0) world.ability_damage_building(building, damage);
  }
  VisualRequest request;
  request.action = 42;
  request.value = damage;
  request.waypoint = effect.waypoint;
  request.house = -1;
  request.text = campaign_apply_rules_value(base_rules_, weapon, "Warhead", "");
  visuals_.push_back(request);
  return true;
}

bool CampaignRuntime::apply_storm(const TriggerEffect& /*effect*/) {
  // Aims at the middle of the current local rectangle, or of the whole grid if the map has none.
  // With a local rectangle at 10, 12 of size 60 by 50 the storm starts at 40, 37.
  const MapLocalSize size = local_size_set_ ? local_size_ : parse_map_local_size(map_ini_);
  const int x = size.has_local ? size.local_x + size.local_width / 2 : world_->grid_w_ / 2;
  const int y = size.has_local ? size.local_y + size.local_height / 2 : world_->grid_h_ / 2;
  return world_->trigger_lightning_storm(0, x, y);
}

// Deals 100 damage to the unit and the building on the cell, then tries to break the bridge there.
// True if bridge cells broke or if there was something to damage.
bool CampaignRuntime::apply_bridge_break(const TriggerEffect& effect) {
  int x = -1, y = -1;
  if (!waypoint_cell(effect.waypoint, x, y)) return false;
  World& world = *world_;
  const int unit = world.unit_at_cell(x, y);
  if (unit >= 0) world.ability_damage_unit(unit, 100, -1);
  const int building = world.building_at_cell(x, y);
  if (building >= 0) world.ability_damage_building(building, 100);
  int broken = 0;
  // Makes up to four attempts and stops at the first result other than 0.
  for (int attempt = 0; attempt < 4 && broken == 0; ++attempt) broken = world.force_bridge_break(x, y);
  if (broken > 0) {
    team_note_ = "[bridge cells broken=" + std::to_string(broken) + "]";
    return true;
  }
  return unit >= 0 || building >= 0;
}

bool CampaignRuntime::apply_create_building(const TriggerEffect& effect) {
  if (!types_ || building_assets_ == nullptr) return false;
  // May append the type to the building tables, and it stays there even if the house, the waypoint
  // or the placement is refused below.
  const int type = types_->building(*building_assets_, effect.text);
  const int h = engine_house_of(effect.house);
  if (type < 0 || h < 0) return false;
  int x = -1, y = -1;
  if (!waypoint_cell(effect.waypoint, x, y)) return false;
  World& world = *world_;
  // Taken only after building() has returned, because appending a type can move the vector's
  // elements.
  const BuildingTypeDef& def = building_assets_->types[static_cast<std::size_t>(type)];
  const PlacementArea area{&world.passable_, world.grid_w_, world.grid_h_};
  if (!placement_check(x, y, def.foundation_w, def.foundation_h, h, def.adjacent, area, world.occ_, world.buildings_,
                       true, nullptr, nullptr, nullptr)
           .ok)
    return false;
  // The World has to receive the table before add_building(), since the index may belong to a type
  // appended just now.
  world.refresh_building_types(building_assets_->types);
  world.add_building(type, x, y, def.foundation_w, def.foundation_h, h, def.strength, def.armor, 0.0, true, def.sight,
                     def.spy_sat);
  return true;
}

}  // namespace qv7engine
